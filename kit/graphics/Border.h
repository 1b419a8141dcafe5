#pragma once
#include <array>
#include <memory>
#include <vector>

namespace kit {

class Image;

/// The edge the kit paints around a component. Borders are shared values made by the factories below
/// and held through std::shared_ptr; apart from the pressed and focused instances they never change.
///
/// Colours are 0xAARRGGBB values. Factories without colours make borders whose colours come from the
/// component's style when painted (hasThemeColors() is then true).
///
/// Image borders keep their images in nine slots (see ImageSlot); the three-image form fills TOP,
/// TOP_LEFT and CENTER only and painters mirror and turn those for the other sides and corners.
class Border : public std::enable_shared_from_this<Border> {
public:
    enum class Type {
        Empty,
        Line,
        Round,
        EtchedLowered,
        EtchedRaised,
        BevelLowered,
        BevelRaised,
        Image,            ///< nine slots filled (or eight with no centre)
        ImageThree,       ///< TOP, TOP_LEFT, CENTER filled
        ImageHorizontal,  ///< LEFT (left cap), RIGHT (right cap), CENTER
        ImageVertical,    ///< TOP (top cap), BOTTOM (bottom cap), CENTER
        ImageScaled,      ///< as Image, but the side images are scaled instead of tiled
    };

    enum ImageSlot { TOP, BOTTOM, LEFT, RIGHT, TOP_LEFT, TOP_RIGHT, BOTTOM_LEFT, BOTTOM_RIGHT, CENTER };

    /// The one shared border that paints nothing.
    static std::shared_ptr<Border> getEmpty();
    /// The one shared default border: a one-pixel line in the style's colour.
    static std::shared_ptr<Border> getDefaultBorder();

    /// A line of thickness pixels in the style's foreground colour.
    static std::shared_ptr<Border> createLineBorder(int thickness);
    static std::shared_ptr<Border> createLineBorder(int thickness, int color);
    /// A line with rounded corners of arcWidth x arcHeight pixels.
    static std::shared_ptr<Border> createRoundBorder(int arcWidth, int arcHeight);
    static std::shared_ptr<Border> createRoundBorder(int arcWidth, int arcHeight, int color);
    static std::shared_ptr<Border> createEtchedLowered();
    static std::shared_ptr<Border> createEtchedLowered(int highlight, int shadow);
    static std::shared_ptr<Border> createEtchedRaised();
    static std::shared_ptr<Border> createEtchedRaised(int highlight, int shadow);
    static std::shared_ptr<Border> createBevelRaised();
    static std::shared_ptr<Border> createBevelRaised(int highlightOuter, int highlightInner, int shadowOuter,
                                                     int shadowInner);
    static std::shared_ptr<Border> createBevelLowered();
    static std::shared_ptr<Border> createBevelLowered(int highlightOuter, int highlightInner, int shadowOuter,
                                                      int shadowInner);

    /// Three-image border: the top side, the top-left corner and the centre (which may be null); the
    /// other sides and corners are the same images turned.
    static std::shared_ptr<Border> createImageBorder(std::shared_ptr<Image> top,
                                                     std::shared_ptr<Image> topLeft,
                                                     std::shared_ptr<Image> center);
    /// Nine-image border; center may be null (nothing drawn inside).
    static std::shared_ptr<Border> createImageBorder(
        std::shared_ptr<Image> top, std::shared_ptr<Image> bottom, std::shared_ptr<Image> left,
        std::shared_ptr<Image> right, std::shared_ptr<Image> topLeft, std::shared_ptr<Image> topRight,
        std::shared_ptr<Image> bottomLeft, std::shared_ptr<Image> bottomRight, std::shared_ptr<Image> center);
    /// Left cap, right cap and a centre tiled between them (for components of one line's height).
    static std::shared_ptr<Border> createHorizonalImageBorder(std::shared_ptr<Image> left,
                                                              std::shared_ptr<Image> right,
                                                              std::shared_ptr<Image> center);
    /// Top cap, bottom cap and a centre tiled between them.
    static std::shared_ptr<Border> createVerticalImageBorder(std::shared_ptr<Image> top,
                                                             std::shared_ptr<Image> bottom,
                                                             std::shared_ptr<Image> center);
    /// Nine-image border whose sides and centre are scaled to fit instead of tiled.
    static std::shared_ptr<Border> createImageScaledBorder(
        std::shared_ptr<Image> top, std::shared_ptr<Image> bottom, std::shared_ptr<Image> left,
        std::shared_ptr<Image> right, std::shared_ptr<Image> topLeft, std::shared_ptr<Image> topRight,
        std::shared_ptr<Image> bottomLeft, std::shared_ptr<Image> bottomRight, std::shared_ptr<Image> center);

    /// A separate border equal to this one (kind, colours, images, pressed and focused instances). Use it
    /// before attaching pressed or focused instances to a border that may be shared, such as getEmpty().
    std::shared_ptr<Border> copy() const;

    /// The border painted while the component is pressed; null clears it.
    void setPressedInstance(std::shared_ptr<Border> pressed);
    /// The border painted while the component has the focus; null clears it.
    void setFocusedInstance(std::shared_ptr<Border> focused);
    std::shared_ptr<Border> getPressedInstance() const { return pressed_; }
    std::shared_ptr<Border> getFocusedInstance() const { return focused_; }

    /// The border to paint for the pressed state: the pressed instance when one is set; otherwise, for
    /// etched and bevel borders, the opposite kind (raised <-> lowered) with the same colours; otherwise
    /// this border.
    std::shared_ptr<Border> createPressedVersion();

    Type getType() const { return type_; }
    bool isEmpty() const { return type_ == Type::Empty; }
    bool isImageBorder() const;
    /// True when the colours come from the component's style.
    bool hasThemeColors() const { return themeColors_; }
    /// Line thickness in pixels (line borders; 0 for the others).
    int getThickness() const { return thickness_; }
    /// Colour of line and round borders.
    int getColor() const { return colors_[0]; }
    int getArcWidth() const { return arcWidth_; }
    int getArcHeight() const { return arcHeight_; }
    /// Etched borders: highlight and shadow.
    int getHighlightColor() const { return colors_[0]; }
    int getShadowColor() const { return colors_[1]; }
    /// Bevel borders: the four colours in factory order.
    int getHighlightOuterColor() const { return colors_[0]; }
    int getHighlightInnerColor() const { return colors_[1]; }
    int getShadowOuterColor() const { return colors_[2]; }
    int getShadowInnerColor() const { return colors_[3]; }
    /// Image of a slot, or null.
    std::shared_ptr<Image> getImage(ImageSlot slot) const { return images_[slot]; }

private:
    explicit Border(Type type);

    Type type_;
    bool themeColors_ = true;
    int thickness_ = 0;
    int arcWidth_ = 0;
    int arcHeight_ = 0;
    std::array<int, 4> colors_{};
    std::array<std::shared_ptr<Image>, 9> images_{};
    std::shared_ptr<Border> pressed_;
    std::shared_ptr<Border> focused_;
};

}  // namespace kit
