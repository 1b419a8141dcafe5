/*
 * Reads font records from a resource file and builds kit fonts from them. Unversioned files store
 * a glyph strip with a per-character offset and width table. Versioned files store a fallback
 * code, an optional lookup name and an optional bitmap record. loadFont reads every field of a
 * record whatever font it returns, so the stream stays aligned for the next record. loadBitmapFont
 * keeps a font that loadFont already found, and loadFont falls back to a system font built from
 * the fallback bits. createTrueTypeFont turns a size setting into pixels and derives the result
 * from a TrueType font or, failing that, from the given system font.
 */
#include <cmath>
#include <limits>

#include "kit/graphics/Font.h"
#include "kit/graphics/Image.h"
#include "kit/platform/Display.h"
#include "resources/ResourceInput.h"
#include "resources/Resources.h"

namespace kit {

namespace {

// Float to 32-bit integer as the format's producers do it: toward zero, saturating, NaN as 0.
int toIntTruncated(float value) {
    // NaN goes first because every comparison with NaN is false and casting it would be undefined.
    if (std::isnan(value)) return 0;
    // The int limits as floats are exactly ±2^31, so these tests catch every value the cast would
    // overflow: 3e9f gives INT_MAX.
    if (value >= static_cast<float>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (value <= static_cast<float>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    // The cast truncates toward zero: -2.7f gives -2.
    return static_cast<int>(value);
}

struct Glyphs {
    std::vector<int> offsets;
    std::vector<int> widths;
};

}  // namespace

// unversioned: strip (palette layout when packed, else image record); n: s16; n x (offset: s16, width: s8);
// charset: UTF. versioned: fallback: u8; TrueType: bool; lookup?: bool + UTF; bitmap?: bool + bitmap record
std::shared_ptr<Font> Resources::loadFont(ResourceInput& input, const std::string& id, bool packed) {
    if (!isVersioned()) {
        std::shared_ptr<Image> strip = packed ? createPackedImage8() : createImage(input);
        std::int16_t n = input.readShort();
        // 3 is the stored bytes per character (s16 offset plus s8 width); 2 * sizeof(int) is what
        // each character costs in the two tables.
        input.checkCount(n, 3, "character count", 2 * sizeof(int));
        Glyphs glyphs{std::vector<int>(static_cast<std::size_t>(n)),
                      std::vector<int>(static_cast<std::size_t>(n))};
        for (int i = 0; i < n; ++i) {
            // Offset and width are interleaved per character here, unlike loadBitmapFont, which
            // reads all offsets and then all widths.
            glyphs.offsets[i] = input.readShort();
            glyphs.widths[i] = input.readByte();
        }
        std::string charset = input.readUTF();
        // A bitmap font already registered under id wins. The strip and table were still read so
        // the stream stays aligned.
        if (std::shared_ptr<Font> registered = Font::getBitmapFont(id)) return registered;
        return Font::createBitmapFont(id, strip, std::move(glyphs.offsets), std::move(glyphs.widths),
                                      charset);
    }
    // Face, style and size share this byte and are passed unshifted: 0x21 gives face 0x20, style
    // 0x01, size 0.
    int fallback = input.readUnsignedByte();
    // The TrueType flag is read and ignored.
    input.readBoolean();
    std::shared_ptr<Font> font;
    if (input.readBoolean()) {
        std::string lookup = input.readUTF();
        // The name is consumed even when creation by string is unsupported.
        if (!font && Font::isCreationByStringSupported()) font = Font::create(lookup);
    }
    // The bitmap record gets the current font and returns it unchanged when it is set.
    if (input.readBoolean()) font = loadBitmapFont(input, id, font);
    if (font) return font;
    return Font::createSystemFont(fallback & 0x60, fallback & 0x07, fallback & 0x18);
}

// strip: image record; n: s16; offsets: n x s16; widths: n x s8; charset: UTF; rendering hint: s8
std::shared_ptr<Font> Resources::loadBitmapFont(ResourceInput& input, const std::string& id,
                                                std::shared_ptr<Font> font) {
    std::shared_ptr<Image> strip = createImage(input);
    std::int16_t n = input.readShort();
    input.checkCount(n, 3, "character count", 2 * sizeof(int));
    Glyphs glyphs{std::vector<int>(static_cast<std::size_t>(n)),
                  std::vector<int>(static_cast<std::size_t>(n))};
    for (auto& o : glyphs.offsets) o = input.readShort();
    for (auto& w : glyphs.widths) w = input.readByte();
    std::string charset = input.readUTF();
    readRenderingHint(input);
    // With bitmap fonts disabled and no font yet, this returns null and loadFont falls back to the
    // system font.
    if (!font && Font::isBitmapFontEnabled()) {
        if (std::shared_ptr<Font> registered = Font::getBitmapFont(id)) return registered;
        return Font::createBitmapFont(id, strip, std::move(glyphs.offsets), std::move(glyphs.widths),
                                      charset);
    }
    return font;
}

// rendering hint: s8 (unused)
void Resources::readRenderingHint(ResourceInput& input) {
    input.readByte();
}

std::shared_ptr<Font> Resources::createTrueTypeFont(const std::shared_ptr<Font>& systemFont,
                                                    const std::string& fontName, const std::string& fileName,
                                                    float size, std::int32_t sizeSetting) {
    float pixels;
    // Settings 0 to 2 take the height of a plain system font. Setting 3 reads size as millimetres.
    // Any other value uses size as pixels.
    switch (sizeSetting) {
        case 0:
            pixels = static_cast<float>(
                Font::createSystemFont(Font::FACE_SYSTEM, Font::STYLE_PLAIN, Font::SIZE_SMALL)->getHeight());
            break;
        case 1:
            pixels = static_cast<float>(
                Font::createSystemFont(Font::FACE_SYSTEM, Font::STYLE_PLAIN, Font::SIZE_MEDIUM)->getHeight());
            break;
        case 2:
            pixels = static_cast<float>(
                Font::createSystemFont(Font::FACE_SYSTEM, Font::STYLE_PLAIN, Font::SIZE_LARGE)->getHeight());
            break;
        case 3:
            // Millimetres, to a tenth of a millimetre.
            pixels = static_cast<float>(
                         Display::getInstance().convertToPixels(toIntTruncated(size * 10.0f), true)) /
                     10.0f;
            break;
        default:
            pixels = size;
            break;
    }
    std::shared_ptr<Font> trueType = Font::createTrueTypeFont(fontName, fileName);
    // A failed TrueType creation derives from the system font instead; the style always comes from
    // systemFont.
    if (!trueType) trueType = systemFont;
    return trueType->derive(pixels, systemFont->getStyle());
}

}  // namespace kit
