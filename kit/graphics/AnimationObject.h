#pragma once
#include <memory>
#include <mutex>
#include <string>

namespace kit {

class Image;
class ImageSource;

/// Where and how one animation element is drawn at a moment (see AnimationObject::getStateAt).
struct AnimationState {
    /// Whether the element is drawn at all: from its start time to its end time, both included.
    bool visible = false;
    int x = 0;
    int y = 0;
    /// Drawn size in pixels (the frame or image size unless a width or height motion says otherwise).
    int width = 0;
    int height = 0;
    /// 0 (transparent) to 255 (opaque).
    int opacity = 255;
    /// Rotation in degrees, clockwise, about the element's centre.
    int orientation = 0;
    /// Part of the image to draw: the current frame of a frame strip, else the whole image.
    int sourceX = 0;
    int sourceY = 0;
    int sourceWidth = 0;
    int sourceHeight = 0;
    /// Index of the current frame (0 when the image is not a strip).
    int frame = 0;
    /// The element's image; null when it could not be found (nothing is drawn then).
    std::shared_ptr<Image> image;
};

/// One element of a Timeline: an image shown between a start and an end time, optionally cycling through
/// frames of a strip and moving, resizing, fading or turning over time.
///
/// Motions run from their start time for their duration: before it they hold their source value, after
/// it their destination. Type 1 is linear; type 2 is a spline that eases in and out (the cubic
/// 3s^2 - 2s^3 of the elapsed fraction s). Values are rounded to the nearest integer.
class AnimationObject {
public:
    static constexpr int MOTION_TYPE_LINEAR = 1;
    static constexpr int MOTION_TYPE_SPLINE = 2;

    /// An element showing image at (x, y).
    static std::shared_ptr<AnimationObject> createAnimationImage(std::shared_ptr<Image> image, int x, int y);

    /// An element that asks source for the image named imageName the first time its image is needed
    /// (drawing or computing a state), and again while the source answers null; the image found is kept.
    /// The source is held weakly, since it usually owns the timeline: once it is gone, an element whose
    /// image was never fetched shows nothing. A fetched image that is itself a timeline is held weakly
    /// too (it may hold this element), so it stays only as long as someone else holds it.
    static std::shared_ptr<AnimationObject> createAnimationImage(const std::string& imageName,
                                                                 std::weak_ptr<ImageSource> source, int x,
                                                                 int y);

    void setStartTime(int startTime) { startTime_ = startTime; }
    void setEndTime(int endTime) { endTime_ = endTime; }
    int getStartTime() const { return startTime_; }
    int getEndTime() const { return endTime_; }
    int getX() const { return x_; }
    int getY() const { return y_; }
    const std::string& getImageName() const { return imageName_; }

    /// The image is a grid of frames of frameWidth x frameHeight, read left to right then top to bottom;
    /// the frame changes every frameDelay milliseconds from the start time and the frames repeat. A delay
    /// of 0 (or a frame size below 1) keeps the first frame.
    void defineFrames(int frameWidth, int frameHeight, int frameDelay);

    /// Motions; each throws std::invalid_argument("Motion type: " + type) for a type other than 1 or 2.
    void defineMotionX(int motionType, int startTime, int duration, int sourceX, int destX);
    void defineMotionY(int motionType, int startTime, int duration, int sourceY, int destY);
    void defineWidth(int motionType, int startTime, int duration, int sourceWidth, int destWidth);
    void defineHeight(int motionType, int startTime, int duration, int sourceHeight, int destHeight);
    void defineOpacity(int motionType, int startTime, int duration, int sourceOpacity, int destOpacity);
    void defineOrientation(int motionType, int startTime, int duration, int sourceAngle, int destAngle);

    /// The image shown, fetched from the source on first need; null when none could be found.
    std::shared_ptr<Image> getImage();

    /// The element's state at time milliseconds. Measuring the image may decode it (and throw its
    /// IOException); an element without an image is invisible.
    AnimationState getStateAt(int time);

    /// A motion: value at a time. Exposed for painters that animate values of their own.
    struct Motion {
        bool defined = false;
        int type = MOTION_TYPE_LINEAR;
        int startTime = 0;
        int duration = 0;
        int source = 0;
        int destination = 0;
        int valueAt(int time) const;
    };

private:
    AnimationObject() = default;
    static Motion makeMotion(int motionType, int startTime, int duration, int source, int destination);

    std::mutex mutex_;
    std::shared_ptr<Image> image_;
    std::weak_ptr<Image> fetchedAnimation_;
    std::string imageName_;
    std::weak_ptr<ImageSource> source_;
    int x_ = 0;
    int y_ = 0;
    int startTime_ = 0;
    int endTime_ = 0;
    int frameWidth_ = 0;
    int frameHeight_ = 0;
    int frameDelay_ = -1;
    Motion motionX_;
    Motion motionY_;
    Motion width_;
    Motion height_;
    Motion opacity_;
    Motion orientation_;
};

}  // namespace kit
