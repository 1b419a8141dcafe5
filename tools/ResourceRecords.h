#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace restool {

using Bytes = std::vector<std::uint8_t>;

/// Compressed image bytes. In a versioned file the kind is 0xF1 (or 0xF2), and width, height and opacity
/// are written when the file's minor version is above 3 (size is then required).
struct EncodedImageRecord {
    Bytes data;
    int kind = 0xF1;
    struct Size {
        std::int32_t width = 0;
        std::int32_t height = 0;
        bool opaque = false;
    };
    std::optional<Size> size;
};

/// A palette image: ARGB palette (1 to 256 colours) and one index byte per pixel.
struct IndexedImageRecord {
    std::vector<std::int32_t> palette;
    std::int16_t width = 0;
    std::int16_t height = 0;
    Bytes pixels;
};

/// Density variants of one image, in stored order.
struct MultiImageRecord {
    struct Variant {
        std::int32_t density = 0;
        Bytes data;
    };
    std::vector<Variant> variants;
};

/// An SVG document with a compressed fallback image.
struct SvgImageRecord {
    Bytes svg;
    std::string baseUrl;
    bool animated = false;
    float ratioX = 1;
    float ratioY = 1;
    Bytes fallback;
};

/// An SVG document with density variants as its fallback.
struct SvgMultiImageRecord {
    Bytes svg;
    std::string baseUrl;
    bool animated = false;
    MultiImageRecord fallback;
};

struct TimelineElementRecord {
    std::string imageId;
    std::int32_t start = 0;
    std::int32_t length = 0;
    std::int32_t x = 0;
    std::int32_t y = 0;
    /// Below 0: the whole image; 0 or more: frames of frameWidth x frameHeight changing every delay ms.
    std::int32_t frameDelay = -1;
    std::int32_t frameWidth = 0;
    std::int32_t frameHeight = 0;
    /// Motion type and destination.
    std::optional<std::pair<std::int32_t, std::int32_t>> motionX;
    std::optional<std::pair<std::int32_t, std::int32_t>> motionY;
    /// Motion type, from and to.
    std::optional<std::array<std::int32_t, 3>> width;
    std::optional<std::array<std::int32_t, 3>> height;
    std::optional<std::array<std::int32_t, 3>> opacity;
    std::optional<std::array<std::int32_t, 3>> orientation;
};

struct TimelineRecord {
    std::int32_t duration = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::vector<TimelineElementRecord> elements;
};

/// One image record. Unversioned files can only hold EncodedImageRecord (length and bytes).
using ImageRecord = std::variant<EncodedImageRecord, IndexedImageRecord, MultiImageRecord, SvgImageRecord,
                                 SvgMultiImageRecord, TimelineRecord>;

/// The glyphs of a bitmap font: offsets and widths per character of charset.
struct GlyphTable {
    std::vector<std::int16_t> offsets;
    std::vector<std::int8_t> widths;
    std::string charset;
};

/// The font record of an unversioned file: a strip (an image record, or the palette layout for the
/// older indexed-font entry) and its glyph table.
struct UnversionedFontRecord {
    std::variant<ImageRecord, IndexedImageRecord> strip;
    GlyphTable glyphs;
};

struct BitmapFontRecord {
    ImageRecord strip;
    GlyphTable glyphs;
    std::int8_t renderingHint = 0;
};

/// The font record of a versioned file.
struct VersionedFontRecord {
    /// Face (0x60), style (0x07) and size (0x18) bits of the system font to fall back on.
    std::uint8_t fallback = 0;
    bool trueType = false;
    std::optional<std::string> lookup;
    std::optional<BitmapFontRecord> bitmap;
};

using FontRecord = std::variant<UnversionedFontRecord, VersionedFontRecord>;

/// Plain and image borders. Colours absent means the border takes the style's colours.
struct EmptyBorder {};
struct LineBorder {
    std::int8_t thickness = 1;
    std::optional<std::int32_t> color;
};
struct RoundBorder {
    std::int8_t arcWidth = 0;
    std::int8_t arcHeight = 0;
    std::optional<std::int32_t> color;
};
struct EtchedBorder {
    bool raised = false;
    std::optional<std::array<std::int32_t, 2>> colors;
};
struct BevelBorder {
    bool raised = false;
    std::optional<std::array<std::int32_t, 4>> colors;
};
/// Plain image list (older code 8, or 19 when olderCode19 is set; versioned 0xFF08).
struct ImageListBorder {
    std::vector<std::string> ids;
    bool olderCode19 = false;
};
struct HorizontalImageBorder {
    std::array<std::string, 3> ids;  // left cap, right cap, centre
};
struct VerticalImageBorder {
    std::array<std::string, 3> ids;  // top cap, bottom cap, centre
};
struct ScaledImageBorder {
    std::vector<std::string> ids;
};
/// A bare code with nothing after it (for codes outside the tables).
struct RawBorderCode {
    int code = 0;
};

using BorderRecord =
    std::variant<EmptyBorder, LineBorder, RoundBorder, EtchedBorder, BevelBorder, ImageListBorder,
                 HorizontalImageBorder, VerticalImageBorder, ScaledImageBorder, RawBorderCode>;

/// A border property: in unversioned files of the newer theme kind, the pressed and focused borders
/// follow it behind their flags.
struct BorderProperty {
    BorderRecord border;
    std::optional<BorderRecord> pressed;
    std::optional<BorderRecord> focused;
};

/// A font property: an entry id, or a system font with, from minor version 5, an optional TrueType file.
struct FontProperty {
    std::optional<std::string> id;
    std::int8_t face = 0;
    std::int8_t style = 0;
    std::int8_t size = 0;
    struct TrueType {
        std::string fileName;
        std::string fontName;
        std::int32_t sizeSetting = 0;
        float size = 0;
    };
    std::optional<TrueType> trueType;
};

/// An older background property (key ending in "ackground").
struct BackgroundProperty {
    std::uint8_t type = 0;
    std::string imageId;
    std::int8_t align = 0;
    std::int32_t startColor = 0;
    std::int32_t endColor = 0;
    float relativeX = 0.5f;
    float relativeY = 0.5f;
    float relativeSize = 1.0f;
};

struct GradientProperty {
    std::int32_t startColor = 0;
    std::int32_t endColor = 0;
    float relativeX = 0.5f;
    float relativeY = 0.5f;
    float relativeSize = 1.0f;  // written from minor version 2 on
};

/// The stored layout of one theme value. The reader picks the layout from the key, so the caller must
/// pair each key with the layout its ending asks for; the writer writes what it is given.
using ThemeProperty = std::variant<std::string,   // UTF text: "@" constants, "derive", "bgImage"
                                   std::int32_t,  // "Color": signed 32-bit
                                   std::int16_t,  // "align", "textDecoration": signed 16-bit
                                   std::uint8_t,  // "ransparency": unsigned byte
                                   std::array<std::uint8_t, 4>,  // "adding", "argin": four unsigned bytes
                                   std::array<std::int8_t, 4>,   // "Unit": four signed bytes
                                   BorderProperty,               // "order"
                                   FontProperty,                 // "ont"
                                   BackgroundProperty,           // "ackground"
                                   bool,                         // "scaledImage"
                                   std::int8_t,                  // "bgType", "bgAlign"
                                   GradientProperty>;            // "bgGradient"

struct ThemeRecord {
    std::vector<std::pair<std::string, ThemeProperty>> properties;

    ThemeRecord& add(std::string key, ThemeProperty value) {
        properties.emplace_back(std::move(key), std::move(value));
        return *this;
    }
    ThemeRecord& text(std::string key, std::string value) { return add(std::move(key), std::move(value)); }
    ThemeRecord& color(std::string key, std::int32_t argb) { return add(std::move(key), argb); }
    ThemeRecord& align(std::string key, std::int16_t value) { return add(std::move(key), value); }
    ThemeRecord& transparency(std::string key, std::uint8_t value) { return add(std::move(key), value); }
    /// Padding or margin: four bytes in the order the style reads them back.
    ThemeRecord& spacing(std::string key, std::uint8_t top, std::uint8_t bottom, std::uint8_t left,
                         std::uint8_t right) {
        return add(std::move(key), std::array<std::uint8_t, 4>{top, bottom, left, right});
    }
    ThemeRecord& unit(std::string key, std::array<std::int8_t, 4> units) {
        return add(std::move(key), units);
    }
    ThemeRecord& border(std::string key, BorderProperty value) {
        return add(std::move(key), std::move(value));
    }
    ThemeRecord& font(std::string key, FontProperty value) { return add(std::move(key), std::move(value)); }
    ThemeRecord& background(std::string key, BackgroundProperty value) {
        return add(std::move(key), std::move(value));
    }
    ThemeRecord& flag(std::string key, bool value) { return add(std::move(key), value); }
    ThemeRecord& byteValue(std::string key, std::int8_t value) { return add(std::move(key), value); }
    ThemeRecord& gradient(std::string key, GradientProperty value) { return add(std::move(key), value); }
};

/// A localisation entry: keys, then per language its name and one value per key.
struct L10NRecord {
    std::vector<std::string> keys;
    std::vector<std::pair<std::string, std::vector<std::string>>> languages;
};

}  // namespace restool
