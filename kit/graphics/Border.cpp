/*
 * Each factory builds a Border of one Type and fills only the fields that type reads: a thickness,
 * arc sizes, up to four colours or some image slots. The colour overloads clear themeColors_ and
 * store their colours in colors_ in the order the getters read them. getEmpty and getDefaultBorder
 * each hand out one function-local static instance, created on first call. createPressedVersion
 * swaps etched and bevel borders to their opposite kind. copy gives a separate border to attach
 * pressed or focused instances to.
 */
#include "kit/graphics/Border.h"

namespace kit {

Border::Border(Type type) : type_(type) {}

std::shared_ptr<Border> Border::getEmpty() {
    // The constructor is private, which std::make_shared cannot reach, so every factory uses new
    // inside a member; the static is initialised once, even under concurrent first calls.
    static const std::shared_ptr<Border> empty(new Border(Type::Empty));
    return empty;
}

std::shared_ptr<Border> Border::getDefaultBorder() {
    // Every caller gets this same object, so setPressedInstance or setFocusedInstance on it would
    // affect all of them.
    static const std::shared_ptr<Border> border = createLineBorder(1);
    return border;
}

std::shared_ptr<Border> Border::createLineBorder(int thickness) {
    std::shared_ptr<Border> border(new Border(Type::Line));
    border->thickness_ = thickness;
    return border;
}

std::shared_ptr<Border> Border::createLineBorder(int thickness, int color) {
    std::shared_ptr<Border> border = createLineBorder(thickness);
    // Only colors_[0] is set; the other three stay 0 from value-initialisation.
    border->themeColors_ = false;
    border->colors_[0] = color;
    return border;
}

std::shared_ptr<Border> Border::createRoundBorder(int arcWidth, int arcHeight) {
    std::shared_ptr<Border> border(new Border(Type::Round));
    border->arcWidth_ = arcWidth;
    border->arcHeight_ = arcHeight;
    return border;
}

std::shared_ptr<Border> Border::createRoundBorder(int arcWidth, int arcHeight, int color) {
    std::shared_ptr<Border> border = createRoundBorder(arcWidth, arcHeight);
    border->themeColors_ = false;
    border->colors_[0] = color;
    return border;
}

std::shared_ptr<Border> Border::createEtchedLowered() {
    return std::shared_ptr<Border>(new Border(Type::EtchedLowered));
}

std::shared_ptr<Border> Border::createEtchedLowered(int highlight, int shadow) {
    std::shared_ptr<Border> border = createEtchedLowered();
    border->themeColors_ = false;
    // Etched borders use two colour slots; the last two are zeroed.
    border->colors_ = {highlight, shadow, 0, 0};
    return border;
}

std::shared_ptr<Border> Border::createEtchedRaised() {
    return std::shared_ptr<Border>(new Border(Type::EtchedRaised));
}

std::shared_ptr<Border> Border::createEtchedRaised(int highlight, int shadow) {
    std::shared_ptr<Border> border = createEtchedRaised();
    border->themeColors_ = false;
    border->colors_ = {highlight, shadow, 0, 0};
    return border;
}

std::shared_ptr<Border> Border::createBevelRaised() {
    return std::shared_ptr<Border>(new Border(Type::BevelRaised));
}

std::shared_ptr<Border> Border::createBevelRaised(int highlightOuter, int highlightInner, int shadowOuter,
                                                  int shadowInner) {
    std::shared_ptr<Border> border = createBevelRaised();
    border->themeColors_ = false;
    // Stored in factory order, which the four bevel getters read by index 0 to 3.
    border->colors_ = {highlightOuter, highlightInner, shadowOuter, shadowInner};
    return border;
}

std::shared_ptr<Border> Border::createBevelLowered() {
    return std::shared_ptr<Border>(new Border(Type::BevelLowered));
}

std::shared_ptr<Border> Border::createBevelLowered(int highlightOuter, int highlightInner, int shadowOuter,
                                                   int shadowInner) {
    std::shared_ptr<Border> border = createBevelLowered();
    border->themeColors_ = false;
    border->colors_ = {highlightOuter, highlightInner, shadowOuter, shadowInner};
    return border;
}

std::shared_ptr<Border> Border::createImageBorder(std::shared_ptr<Image> top, std::shared_ptr<Image> topLeft,
                                                  std::shared_ptr<Image> center) {
    std::shared_ptr<Border> border(new Border(Type::ImageThree));
    // The remaining six slots stay null; the three given images stand for the other sides and
    // corners.
    border->images_[TOP] = std::move(top);
    border->images_[TOP_LEFT] = std::move(topLeft);
    border->images_[CENTER] = std::move(center);
    return border;
}

std::shared_ptr<Border> Border::createImageBorder(
    std::shared_ptr<Image> top, std::shared_ptr<Image> bottom, std::shared_ptr<Image> left,
    std::shared_ptr<Image> right, std::shared_ptr<Image> topLeft, std::shared_ptr<Image> topRight,
    std::shared_ptr<Image> bottomLeft, std::shared_ptr<Image> bottomRight, std::shared_ptr<Image> center) {
    std::shared_ptr<Border> border(new Border(Type::Image));
    // The assignment is positional, so the argument order must match the ImageSlot enum from TOP
    // to CENTER.
    border->images_ = {std::move(top),        std::move(bottom),      std::move(left),
                       std::move(right),      std::move(topLeft),     std::move(topRight),
                       std::move(bottomLeft), std::move(bottomRight), std::move(center)};
    return border;
}

std::shared_ptr<Border> Border::createHorizonalImageBorder(std::shared_ptr<Image> left,
                                                           std::shared_ptr<Image> right,
                                                           std::shared_ptr<Image> center) {
    std::shared_ptr<Border> border(new Border(Type::ImageHorizontal));
    border->images_[LEFT] = std::move(left);
    border->images_[RIGHT] = std::move(right);
    border->images_[CENTER] = std::move(center);
    return border;
}

std::shared_ptr<Border> Border::createVerticalImageBorder(std::shared_ptr<Image> top,
                                                          std::shared_ptr<Image> bottom,
                                                          std::shared_ptr<Image> center) {
    std::shared_ptr<Border> border(new Border(Type::ImageVertical));
    border->images_[TOP] = std::move(top);
    border->images_[BOTTOM] = std::move(bottom);
    border->images_[CENTER] = std::move(center);
    return border;
}

std::shared_ptr<Border> Border::createImageScaledBorder(
    std::shared_ptr<Image> top, std::shared_ptr<Image> bottom, std::shared_ptr<Image> left,
    std::shared_ptr<Image> right, std::shared_ptr<Image> topLeft, std::shared_ptr<Image> topRight,
    std::shared_ptr<Image> bottomLeft, std::shared_ptr<Image> bottomRight, std::shared_ptr<Image> center) {
    // Builds the nine-image border and changes only its type, so the two kinds differ in nothing
    // else.
    std::shared_ptr<Border> border = createImageBorder(
        std::move(top), std::move(bottom), std::move(left), std::move(right), std::move(topLeft),
        std::move(topRight), std::move(bottomLeft), std::move(bottomRight), std::move(center));
    border->type_ = Type::ImageScaled;
    return border;
}

std::shared_ptr<Border> Border::copy() const {
    // The images and the pressed and focused instances are shared_ptr copies, so the new border
    // points to the same Image and Border objects.
    std::shared_ptr<Border> border(new Border(type_));
    border->themeColors_ = themeColors_;
    border->thickness_ = thickness_;
    border->arcWidth_ = arcWidth_;
    border->arcHeight_ = arcHeight_;
    border->colors_ = colors_;
    border->images_ = images_;
    border->pressed_ = pressed_;
    border->focused_ = focused_;
    return border;
}

void Border::setPressedInstance(std::shared_ptr<Border> pressed) {
    pressed_ = std::move(pressed);
}

void Border::setFocusedInstance(std::shared_ptr<Border> focused) {
    focused_ = std::move(focused);
}

std::shared_ptr<Border> Border::createPressedVersion() {
    // An explicitly set pressed instance takes priority over the derived opposite kind.
    if (pressed_) return pressed_;
    Type opposite = type_;
    switch (type_) {
        case Type::EtchedLowered:
            opposite = Type::EtchedRaised;
            break;
        case Type::EtchedRaised:
            opposite = Type::EtchedLowered;
            break;
        case Type::BevelLowered:
            opposite = Type::BevelRaised;
            break;
        case Type::BevelRaised:
            opposite = Type::BevelLowered;
            break;
        default:
            // For Line, Round, Empty and image kinds the border itself is returned; this needs it
            // to be owned by a shared_ptr, as every factory ensures.
            return shared_from_this();
    }
    // Example: a pressed createBevelRaised(a, b, c, d) gives a new BevelLowered border with
    // colours a, b, c, d in the same slots. Each call makes a new object, and only the theme flag
    // and colours are carried over.
    std::shared_ptr<Border> border(new Border(opposite));
    border->themeColors_ = themeColors_;
    border->colors_ = colors_;
    return border;
}

// ImageScaled counts as an image border too, so painters that test this also handle scaled
// borders.
bool Border::isImageBorder() const {
    switch (type_) {
        case Type::Image:
        case Type::ImageThree:
        case Type::ImageHorizontal:
        case Type::ImageVertical:
        case Type::ImageScaled:
            return true;
        default:
            return false;
    }
}

}  // namespace kit
