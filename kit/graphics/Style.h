#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <optional>

namespace kit {

class Border;
class Font;
class Image;

/// Start and end colours (0xRRGGBB) of a gradient background and, for the radial form, its centre
/// and size relative to the component (0.5, 0.5 is the middle; 1.0 spans the component).
struct BackgroundGradient {
    int startColor = 0xffffff;
    int endColor = 0;
    float relativeX = 0.5f;
    float relativeY = 0.5f;
    float relativeSize = 1.0f;

    bool operator==(const BackgroundGradient&) const = default;
};

/// How a component paints itself: colours, background, spacing, font, border and alignment.
/// A style is a plain value: copying it copies every attribute and shares the font, border and
/// image objects. Setters record what they changed (getModifiedFlag) so the theme can tell the
/// application's own changes from the ones it made while building the style.
class Style {
public:
    /// Sides, as indexes of margins, paddings and their units.
    static constexpr int TOP = 0;
    static constexpr int LEFT = 1;
    static constexpr int BOTTOM = 2;
    static constexpr int RIGHT = 3;
    /// Alignments (left and right share the side codes).
    static constexpr int CENTER = 4;

    /// Units of a margin or padding side.
    static constexpr std::int8_t UNIT_TYPE_PIXELS = 0;
    static constexpr std::int8_t UNIT_TYPE_SCREEN_PERCENTAGE = 1;
    static constexpr std::int8_t UNIT_TYPE_DIPS = 2;  // millimetres
    using Units = std::array<std::int8_t, 4>;

    /// Text decoration bits.
    static constexpr int TEXT_DECORATION_NONE = 0;
    static constexpr int TEXT_DECORATION_UNDERLINE = 1;
    static constexpr int TEXT_DECORATION_STRIKETHRU = 2;
    static constexpr int TEXT_DECORATION_OVERLINE = 4;

    /// Background types: the complete table the painter draws. Every type paints the background
    /// colour first when the transparency is not 0, then draws its image or gradient over it.
    ///  0 colour only;
    ///  1 image stretched to the bounds;
    ///  2 image repeated in both directions;
    ///  3 one row of tiles, vertically centred;
    ///  4 one column of tiles, horizontally centred;
    ///  5 image at its own size, centred;
    ///  6 linear gradient from the start colour at the top to the end colour at the bottom;
    ///  7 linear gradient from the start colour at the left to the end colour at the right;
    ///  8 radial gradient from the start colour at the relative centre to the end colour at the
    ///    relative size.
    static constexpr std::int8_t BACKGROUND_NONE = 0;
    static constexpr std::int8_t BACKGROUND_IMAGE_SCALED = 1;
    static constexpr std::int8_t BACKGROUND_IMAGE_TILE_BOTH = 2;
    static constexpr std::int8_t BACKGROUND_IMAGE_TILE_HORIZONTAL = 3;
    static constexpr std::int8_t BACKGROUND_IMAGE_TILE_VERTICAL = 4;
    static constexpr std::int8_t BACKGROUND_IMAGE_ALIGNED_CENTER = 5;
    static constexpr std::int8_t BACKGROUND_GRADIENT_LINEAR_VERTICAL = 6;
    static constexpr std::int8_t BACKGROUND_GRADIENT_LINEAR_HORIZONTAL = 7;
    static constexpr std::int8_t BACKGROUND_GRADIENT_RADIAL = 8;

    /// Older background types (0xF1 to 0xF8 stored as signed bytes) that older themes carry.
    /// Images:
    static constexpr std::int8_t BACKGROUND_LEGACY_IMAGE_SCALED = -15;  // 0xF1
    static constexpr std::int8_t BACKGROUND_LEGACY_IMAGE_TILED = -12;   // 0xF4
    /// Images with an alignment (the alignment byte is kept under "bgAlign", which styles do not
    /// carry, so these draw centred):
    static constexpr std::int8_t BACKGROUND_LEGACY_IMAGE_TILE_HORIZONTAL = -14;  // 0xF2
    static constexpr std::int8_t BACKGROUND_LEGACY_IMAGE_TILE_VERTICAL = -13;    // 0xF3
    static constexpr std::int8_t BACKGROUND_LEGACY_IMAGE_ALIGNED = -11;          // 0xF5
    /// Two-colour gradients:
    static constexpr std::int8_t BACKGROUND_LEGACY_GRADIENT_VERTICAL = -10;   // 0xF6
    static constexpr std::int8_t BACKGROUND_LEGACY_GRADIENT_HORIZONTAL = -9;  // 0xF7
    /// The radial gradient with its centre and size:
    static constexpr std::int8_t BACKGROUND_LEGACY_GRADIENT_RADIAL = -8;  // 0xF8

    /// The current type a stored type is drawn as: older types map onto their current
    /// equivalents, unknown types onto BACKGROUND_NONE.
    static constexpr std::int8_t drawnBackgroundType(std::int8_t type) {
        switch (type) {
            case BACKGROUND_LEGACY_IMAGE_SCALED:
                return BACKGROUND_IMAGE_SCALED;
            case BACKGROUND_LEGACY_IMAGE_TILED:
                return BACKGROUND_IMAGE_TILE_BOTH;
            case BACKGROUND_LEGACY_IMAGE_TILE_HORIZONTAL:
                return BACKGROUND_IMAGE_TILE_HORIZONTAL;
            case BACKGROUND_LEGACY_IMAGE_TILE_VERTICAL:
                return BACKGROUND_IMAGE_TILE_VERTICAL;
            case BACKGROUND_LEGACY_IMAGE_ALIGNED:
                return BACKGROUND_IMAGE_ALIGNED_CENTER;
            case BACKGROUND_LEGACY_GRADIENT_VERTICAL:
                return BACKGROUND_GRADIENT_LINEAR_VERTICAL;
            case BACKGROUND_LEGACY_GRADIENT_HORIZONTAL:
                return BACKGROUND_GRADIENT_LINEAR_HORIZONTAL;
            case BACKGROUND_LEGACY_GRADIENT_RADIAL:
                return BACKGROUND_GRADIENT_RADIAL;
            default:
                return type >= BACKGROUND_NONE && type <= BACKGROUND_GRADIENT_RADIAL ? type : BACKGROUND_NONE;
        }
    }

    /// Bits of getModifiedFlag, one per attribute.
    static constexpr int FG_COLOR_MODIFIED = 1 << 0;
    static constexpr int BG_COLOR_MODIFIED = 1 << 1;
    static constexpr int TRANSPARENCY_MODIFIED = 1 << 2;
    static constexpr int MARGIN_MODIFIED = 1 << 3;
    static constexpr int PADDING_MODIFIED = 1 << 4;
    static constexpr int MARGIN_UNIT_MODIFIED = 1 << 5;
    static constexpr int PADDING_UNIT_MODIFIED = 1 << 6;
    static constexpr int ALIGNMENT_MODIFIED = 1 << 7;
    static constexpr int TEXT_DECORATION_MODIFIED = 1 << 8;
    static constexpr int BACKGROUND_TYPE_MODIFIED = 1 << 9;
    static constexpr int BACKGROUND_GRADIENT_MODIFIED = 1 << 10;
    static constexpr int BG_IMAGE_MODIFIED = 1 << 11;
    static constexpr int FONT_MODIFIED = 1 << 12;
    static constexpr int BORDER_MODIFIED = 1 << 13;

    /// The kit's defaults: black text on opaque white, 2 pixels of margin and padding on every
    /// side, left aligned, no decoration, colour-only background, the default font, no border.
    Style();
    Style(const Style&) = default;
    Style& operator=(const Style&) = default;
    Style(Style&&) noexcept = default;
    Style& operator=(Style&&) noexcept = default;

    int getFgColor() const { return fgColor_; }
    void setFgColor(int rgb);
    int getBgColor() const { return bgColor_; }
    void setBgColor(int rgb);

    /// Background opacity: 0 transparent to 255 opaque.
    int getBgTransparency() const { return bgTransparency_; }
    /// Throws std::invalid_argument "valid values are between 0-255" outside that range.
    void setBgTransparency(int transparency);

    /// Margins in text order top, bottom, left, right; each value is in its side's unit.
    /// Throws std::invalid_argument "margin cannot be negative" for a negative value.
    void setMargin(int top, int bottom, int left, int right);
    /// One side (TOP, LEFT, BOTTOM, RIGHT); same rejection.
    void setMargin(int side, int value);
    /// The stored value of a side, in that side's unit.
    int getMargin(int side) const;
    /// The side's margin converted to pixels on the current display.
    int getMarginPixels(int side) const;
    const Units& getMarginUnit() const { return marginUnit_; }
    /// Units by side (TOP, LEFT, BOTTOM, RIGHT); none means pixels on every side.
    void setMarginUnit(const std::optional<Units>& units);

    /// As the margin operations; rejection "padding cannot be negative".
    void setPadding(int top, int bottom, int left, int right);
    void setPadding(int side, int value);
    int getPadding(int side) const;
    int getPaddingPixels(int side) const;
    const Units& getPaddingUnit() const { return paddingUnit_; }
    void setPaddingUnit(const std::optional<Units>& units);

    /// LEFT, RIGHT or CENTER.
    int getAlignment() const { return alignment_; }
    void setAlignment(int alignment);

    int getTextDecoration() const { return textDecoration_; }
    void setTextDecoration(int decoration);
    bool isUnderline() const { return (textDecoration_ & TEXT_DECORATION_UNDERLINE) != 0; }
    bool isStrikeThru() const { return (textDecoration_ & TEXT_DECORATION_STRIKETHRU) != 0; }
    bool isOverline() const { return (textDecoration_ & TEXT_DECORATION_OVERLINE) != 0; }

    /// The stored type (possibly an older code); drawnBackgroundType says how to paint it.
    std::int8_t getBackgroundType() const { return backgroundType_; }
    void setBackgroundType(std::int8_t type);

    const BackgroundGradient& getBackgroundGradient() const { return backgroundGradient_; }
    void setBackgroundGradient(const BackgroundGradient& gradient);

    /// Shared with every other holder of the same image; may be null.
    const std::shared_ptr<Image>& getBgImage() const { return bgImage_; }
    void setBgImage(std::shared_ptr<Image> image);

    /// May be null when a theme named a font that does not exist; painters then use the default font.
    const std::shared_ptr<Font>& getFont() const { return font_; }
    void setFont(std::shared_ptr<Font> font);

    /// Null means no border.
    const std::shared_ptr<Border>& getBorder() const { return border_; }
    void setBorder(std::shared_ptr<Border> border);

    /// Which attributes setters changed since construction or the last reset (the *_MODIFIED bits).
    int getModifiedFlag() const { return modifiedFlag_; }
    void resetModifiedFlag() { modifiedFlag_ = 0; }

private:
    int toPixels(int value, std::int8_t unit, int side) const;

    int fgColor_ = 0x000000;
    int bgColor_ = 0xffffff;
    int bgTransparency_ = 255;
    std::array<int, 4> margin_{2, 2, 2, 2};   // by side
    std::array<int, 4> padding_{2, 2, 2, 2};  // by side
    Units marginUnit_{};
    Units paddingUnit_{};
    int alignment_ = LEFT;
    int textDecoration_ = TEXT_DECORATION_NONE;
    std::int8_t backgroundType_ = BACKGROUND_NONE;
    BackgroundGradient backgroundGradient_;
    std::shared_ptr<Image> bgImage_;
    std::shared_ptr<Font> font_;
    std::shared_ptr<Border> border_;
    int modifiedFlag_ = 0;
};

}  // namespace kit
