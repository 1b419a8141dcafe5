/*
 * Holds a component's paint attributes and checks their ranges: each setter validates where it has
 * a rule, stores the value and ORs its *_MODIFIED bit into modifiedFlag_, so the bits pile up
 * until resetModifiedFlag. Margins and paddings are kept per side in arrays indexed by TOP, LEFT,
 * BOTTOM and RIGHT, each side with a unit code. The *Pixels getters pass the stored value and its
 * unit through toPixels, which asks the Display singleton for the screen size or for the
 * millimetre conversion.
 */
#include "kit/graphics/Style.h"

#include <stdexcept>
#include <string>

#include "kit/graphics/Font.h"
#include "kit/platform/Display.h"

namespace kit {

namespace {

// Sides index four-element arrays, so anything outside TOP..RIGHT (0..3) is refused with
// std::out_of_range before any read or write.
void checkSide(int side) {
    if (side < Style::TOP || side > Style::RIGHT)
        throw std::out_of_range("no such side: " + std::to_string(side));
}

}  // namespace

// The font starts as the kit default rather than null, and modifiedFlag_ starts at 0, so
// construction counts as no change.
Style::Style() : font_(Font::getDefaultFont()) {}

void Style::setFgColor(int rgb) {
    fgColor_ = rgb;
    modifiedFlag_ |= FG_COLOR_MODIFIED;
}

void Style::setBgColor(int rgb) {
    bgColor_ = rgb;
    modifiedFlag_ |= BG_COLOR_MODIFIED;
}

void Style::setBgTransparency(int transparency) {
    if (transparency < 0 || transparency > 255) throw std::invalid_argument("valid values are between 0-255");
    bgTransparency_ = transparency;
    modifiedFlag_ |= TRANSPARENCY_MODIFIED;
}

void Style::setMargin(int top, int bottom, int left, int right) {
    if (top < 0 || bottom < 0 || left < 0 || right < 0)
        throw std::invalid_argument("margin cannot be negative");
    // Arguments come in text order but are stored in side-index order: setMargin(1, 2, 3, 4) gives
    // margin_ = {1, 3, 2, 4}, so margin_[LEFT] is 3.
    margin_ = {top, left, bottom, right};
    modifiedFlag_ |= MARGIN_MODIFIED;
}

void Style::setMargin(int side, int value) {
    checkSide(side);
    if (value < 0) throw std::invalid_argument("margin cannot be negative");
    // Validation comes before the write, so a rejected call leaves both the value and the flag
    // unchanged.
    margin_[side] = value;
    modifiedFlag_ |= MARGIN_MODIFIED;
}

int Style::getMargin(int side) const {
    checkSide(side);
    return margin_[side];
}

int Style::getMarginPixels(int side) const {
    checkSide(side);
    return toPixels(margin_[side], marginUnit_[side], side);
}

void Style::setMarginUnit(const std::optional<Units>& units) {
    // An empty optional resets all four sides to code 0, UNIT_TYPE_PIXELS.
    marginUnit_ = units.value_or(Units{});
    modifiedFlag_ |= MARGIN_UNIT_MODIFIED;
}

void Style::setPadding(int top, int bottom, int left, int right) {
    if (top < 0 || bottom < 0 || left < 0 || right < 0)
        throw std::invalid_argument("padding cannot be negative");
    // Reordered to side-index order exactly as in setMargin.
    padding_ = {top, left, bottom, right};
    modifiedFlag_ |= PADDING_MODIFIED;
}

void Style::setPadding(int side, int value) {
    checkSide(side);
    if (value < 0) throw std::invalid_argument("padding cannot be negative");
    padding_[side] = value;
    modifiedFlag_ |= PADDING_MODIFIED;
}

int Style::getPadding(int side) const {
    checkSide(side);
    return padding_[side];
}

int Style::getPaddingPixels(int side) const {
    checkSide(side);
    return toPixels(padding_[side], paddingUnit_[side], side);
}

void Style::setPaddingUnit(const std::optional<Units>& units) {
    paddingUnit_ = units.value_or(Units{});
    modifiedFlag_ |= PADDING_UNIT_MODIFIED;
}

int Style::toPixels(int value, std::int8_t unit, int side) const {
    // LEFT and RIGHT are measured along the width, TOP and BOTTOM along the height.
    const bool horizontal = side == LEFT || side == RIGHT;
    switch (unit) {
        case UNIT_TYPE_SCREEN_PERCENTAGE: {
            const Display& display = Display::getInstance();
            // Widened so extent * value cannot overflow before the division: on a 480-pixel-wide
            // display, 10 percent on LEFT gives 4800 / 100 = 48, truncated toward zero.
            const long long extent = horizontal ? display.getDisplayWidth() : display.getDisplayHeight();
            return static_cast<int>(extent * value / 100);
        }
        case UNIT_TYPE_DIPS:
            return Display::getInstance().convertToPixels(value, horizontal);
        default:
            // Unknown unit codes come only from damaged themes; pixels is the harmless reading.
            return value;
    }
}

void Style::setAlignment(int alignment) {
    alignment_ = alignment;
    modifiedFlag_ |= ALIGNMENT_MODIFIED;
}

void Style::setTextDecoration(int decoration) {
    textDecoration_ = decoration;
    modifiedFlag_ |= TEXT_DECORATION_MODIFIED;
}

void Style::setBackgroundType(std::int8_t type) {
    backgroundType_ = type;
    modifiedFlag_ |= BACKGROUND_TYPE_MODIFIED;
}

void Style::setBackgroundGradient(const BackgroundGradient& gradient) {
    backgroundGradient_ = gradient;
    modifiedFlag_ |= BACKGROUND_GRADIENT_MODIFIED;
}

void Style::setBgImage(std::shared_ptr<Image> image) {
    bgImage_ = std::move(image);
    modifiedFlag_ |= BG_IMAGE_MODIFIED;
}

void Style::setFont(std::shared_ptr<Font> font) {
    font_ = std::move(font);
    modifiedFlag_ |= FONT_MODIFIED;
}

void Style::setBorder(std::shared_ptr<Border> border) {
    border_ = std::move(border);
    modifiedFlag_ |= BORDER_MODIFIED;
}

}  // namespace kit
