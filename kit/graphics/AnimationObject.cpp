/*
 * Animation elements for a timeline. Each element either holds its image or fetches it by name
 * from a weakly held source, and may carry a frame grid and up to six motions. getStateAt combines
 * all of these into one AnimationState for a given time. Every motion is built by makeMotion,
 * which rejects unknown types, and is evaluated by Motion::valueAt. getImage holds mutex_ while it
 * reads and fills its two cache fields, so only one caller fetches from the source at a time.
 */
#include "kit/graphics/AnimationObject.h"

#include <cmath>
#include <stdexcept>

#include "kit/graphics/Image.h"
#include "kit/graphics/ImageSource.h"

namespace kit {

std::shared_ptr<AnimationObject> AnimationObject::createAnimationImage(std::shared_ptr<Image> image, int x,
                                                                       int y) {
    // The constructor is private, so a plain new is used where std::make_shared could not reach
    // it.
    std::shared_ptr<AnimationObject> object(new AnimationObject());
    object->image_ = std::move(image);
    object->x_ = x;
    object->y_ = y;
    return object;
}

std::shared_ptr<AnimationObject> AnimationObject::createAnimationImage(const std::string& imageName,
                                                                       std::weak_ptr<ImageSource> source,
                                                                       int x, int y) {
    std::shared_ptr<AnimationObject> object(new AnimationObject());
    object->imageName_ = imageName;
    object->source_ = std::move(source);
    object->x_ = x;
    object->y_ = y;
    return object;
}

// Nothing is checked here; getStateAt uses a strip only when the delay is at least 0 and both
// frame sizes exceed 0, and the initial delay of -1 means no strip.
void AnimationObject::defineFrames(int frameWidth, int frameHeight, int frameDelay) {
    frameWidth_ = frameWidth;
    frameHeight_ = frameHeight;
    frameDelay_ = frameDelay;
}

AnimationObject::Motion AnimationObject::makeMotion(int motionType, int startTime, int duration, int source,
                                                    int destination) {
    // The type is checked before anything is assigned, so a define call that throws leaves the
    // earlier motion in place.
    if (motionType != MOTION_TYPE_LINEAR && motionType != MOTION_TYPE_SPLINE) {
        throw std::invalid_argument("Motion type: " + std::to_string(motionType));
    }
    return Motion{true, motionType, startTime, duration, source, destination};
}

void AnimationObject::defineMotionX(int motionType, int startTime, int duration, int sourceX, int destX) {
    motionX_ = makeMotion(motionType, startTime, duration, sourceX, destX);
}

void AnimationObject::defineMotionY(int motionType, int startTime, int duration, int sourceY, int destY) {
    motionY_ = makeMotion(motionType, startTime, duration, sourceY, destY);
}

void AnimationObject::defineWidth(int motionType, int startTime, int duration, int sourceWidth,
                                  int destWidth) {
    width_ = makeMotion(motionType, startTime, duration, sourceWidth, destWidth);
}

void AnimationObject::defineHeight(int motionType, int startTime, int duration, int sourceHeight,
                                   int destHeight) {
    height_ = makeMotion(motionType, startTime, duration, sourceHeight, destHeight);
}

void AnimationObject::defineOpacity(int motionType, int startTime, int duration, int sourceOpacity,
                                    int destOpacity) {
    opacity_ = makeMotion(motionType, startTime, duration, sourceOpacity, destOpacity);
}

void AnimationObject::defineOrientation(int motionType, int startTime, int duration, int sourceAngle,
                                        int destAngle) {
    orientation_ = makeMotion(motionType, startTime, duration, sourceAngle, destAngle);
}

int AnimationObject::Motion::valueAt(int time) const {
    // 64-bit and floating point: start + duration and the value range may exceed 32 bits in stored data.
    const std::int64_t elapsed = static_cast<std::int64_t>(time) - startTime;
    // Before the start the source holds. At exactly the start, a zero duration gives the
    // destination at once: start 100, duration 0 gives destination at time 100 but source at time
    // 99.
    if (elapsed <= 0) return elapsed < 0 || duration > 0 ? source : destination;
    if (elapsed >= duration) return destination;
    // For start 0, duration 1000 and values 0 to 100, time 250 gives s 0.25: linear yields 25,
    // while the spline gives 0.0625 * 2.5 = 0.15625, so 15.625 rounds to 16.
    double s = static_cast<double>(elapsed) / duration;
    if (type == MOTION_TYPE_SPLINE) s = s * s * (3.0 - 2.0 * s);
    // Destination is widened to double before the subtraction, so a range wider than int cannot
    // overflow.
    double value = source + (static_cast<double>(destination) - source) * s;
    return static_cast<int>(std::lround(value));
}

std::shared_ptr<Image> AnimationObject::getImage() {
    std::lock_guard<std::mutex> guard(mutex_);
    // The strong cache is checked first and then the weak timeline; only when both are empty is
    // the source asked.
    if (image_) return image_;
    if (auto fetched = fetchedAnimation_.lock()) return fetched;
    auto source = source_.lock();
    if (!source) return nullptr;
    std::shared_ptr<Image> image = source->getImage(imageName_);
    // A fetched timeline is held weakly: it may be the timeline holding this element, or hold it.
    if (image && image->isAnimation()) {
        fetchedAnimation_ = image;
    } else {
        image_ = image;
    }
    // A null result is cached in neither field, so the next call asks the source again.
    return image;
}

AnimationState AnimationObject::getStateAt(int time) {
    AnimationState state;
    state.image = getImage();
    if (!state.image) return state;
    state.visible = time >= startTime_ && time <= endTime_;
    state.x = motionX_.defined ? motionX_.valueAt(time) : x_;
    state.y = motionY_.defined ? motionY_.valueAt(time) : y_;
    const int imageWidth = state.image->getWidth();
    const int imageHeight = state.image->getHeight();
    state.sourceWidth = imageWidth;
    state.sourceHeight = imageHeight;
    if (frameDelay_ >= 0 && frameWidth_ > 0 && frameHeight_ > 0) {
        state.sourceWidth = frameWidth_;
        state.sourceHeight = frameHeight_;
        // Integer division drops partial frames at the right and bottom. A 100x40 image with 30x20
        // frames has 3 columns, 2 rows and 6 frames; with delay 100 and elapsed 750, the frame is
        // 7 % 6 = 1, at source (30, 0).
        const int columns = imageWidth / frameWidth_;
        const int rows = imageHeight / frameHeight_;
        const std::int64_t frames = static_cast<std::int64_t>(columns) * rows;
        const std::int64_t elapsed = static_cast<std::int64_t>(time) - startTime_;
        // When the frame is larger than the image, frames is 0 and the frame stays 0, so there is
        // no modulo by zero.
        if (frames > 0 && frameDelay_ > 0 && elapsed > 0) {
            state.frame = static_cast<int>((elapsed / frameDelay_) % frames);
        }
        // This guard keeps the column division from dividing by zero when a frame is wider than
        // the image.
        if (columns > 0) {
            state.sourceX = (state.frame % columns) * frameWidth_;
            state.sourceY = (state.frame / columns) * frameHeight_;
        }
    }
    state.width = width_.defined ? width_.valueAt(time) : state.sourceWidth;
    state.height = height_.defined ? height_.valueAt(time) : state.sourceHeight;
    state.opacity = opacity_.defined ? opacity_.valueAt(time) : 255;
    // Opacity motions may run past the 0 to 255 range, so the result is clamped.
    if (state.opacity < 0) state.opacity = 0;
    if (state.opacity > 255) state.opacity = 255;
    state.orientation = orientation_.defined ? orientation_.valueAt(time) : 0;
    return state;
}

}  // namespace kit
