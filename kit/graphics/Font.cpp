/*
 * Font factories choose an implementation. System, lookup-string and TrueType fonts become
 * FreeTypeFont objects with a computed pixel size. Bitmap fonts become BitmapFont objects and are
 * also stored in a process-wide registry keyed by id, where getBitmapFont finds them. System pixel
 * sizes scale one of three base sizes by the display's density. The base class supplies defaults
 * that subclasses can rely on: string width as the sum of character widths over UTF-8 decoded
 * text, a contrast call that does nothing, and an empty glyph.
 */
#include "kit/graphics/Font.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <map>
#include <mutex>
#include <stdexcept>

#include <fontconfig/fontconfig.h>

#include "kit/graphics/BitmapFont.h"
#include "kit/graphics/FontFace.h"
#include "kit/graphics/FreeTypeFont.h"
#include "kit/graphics/Image.h"
#include "kit/platform/DensityScale.h"
#include "kit/platform/Display.h"

namespace kit {

namespace {

struct BitmapRegistry {
    std::mutex mutex;
    std::map<std::string, std::shared_ptr<Font>> fonts;
};

BitmapRegistry& bitmapRegistry() {
    // Allocated with new and never freed, so the registry stays valid even for calls made while
    // other statics are being destroyed.
    static BitmapRegistry* registry = new BitmapRegistry();
    return *registry;
}

// Atomic, so any thread may read or set the flag without locking.
std::atomic<bool> bitmapFontsEnabled{true};

// The generic families, so that whatever the user's font configuration makes of them applies.
const char* familyOf(int face) {
    switch (face) {
        case Font::FACE_MONOSPACE:
            return "monospace";
        case Font::FACE_PROPORTIONAL:
            return "serif";
        default:
            return "sans-serif";
    }
}

}  // namespace

Font::Font(Kind kind, int face, int style, int size, std::string name)
    : kind_(kind), face_(face), style_(style), size_(size), name_(std::move(name)) {}

Font::~Font() = default;

float Font::systemPixelSize(int size) {
    Display& display = Display::getInstance();
    // Without a display port, medium density is assumed. Example: SIZE_LARGE with a factor of 1.5
    // gives round(28.5) = 29 pixels.
    const int density = display.hasPort() ? display.getDeviceDensity() : Display::DENSITY_MEDIUM;
    float base = 15.0f;
    if (size == SIZE_SMALL) base = 12.0f;
    if (size == SIZE_LARGE) base = 19.0f;
    return std::round(base * static_cast<float>(DensityScale::factorFor(density)));
}

std::shared_ptr<Font> Font::createSystemFont(int face, int style, int size) {
    // Unknown face and size values fall back to the defaults; style is passed through unchecked.
    if (face != FACE_MONOSPACE && face != FACE_PROPORTIONAL) face = FACE_SYSTEM;
    if (size != SIZE_SMALL && size != SIZE_LARGE) size = SIZE_MEDIUM;
    const char* family = familyOf(face);
    return std::make_shared<FreeTypeFont>(Kind::System, face, style, size, family,
                                          FreeTypeFont::Source{family, {}}, systemPixelSize(size));
}

std::shared_ptr<Font> Font::getDefaultFont() {
    return createSystemFont(FACE_SYSTEM, STYLE_PLAIN, SIZE_MEDIUM);
}

bool Font::isSystemFontAvailable() {
    // Available means the sans-serif family at medium size matches a real face rather than the
    // fallback.
    return !FontFace::forPattern(familyOf(FACE_SYSTEM), false, false, systemPixelSize(SIZE_MEDIUM))
                ->isFallback();
}

bool Font::isCreationByStringSupported() {
    Display& display = Display::getInstance();
    return display.hasPort() && display.getPort().isCreationByStringSupported();
}

std::shared_ptr<Font> Font::create(const std::string& lookup) {
    if (!isCreationByStringSupported()) return nullptr;
    std::string pattern = lookup;
    // Drops the seven-character "native:" prefix, so "native:Sans-12" becomes "Sans-12"; an empty
    // result falls back to sans-serif.
    if (pattern.rfind("native:", 0) == 0) pattern = pattern.substr(7);
    if (pattern.empty()) pattern = familyOf(FACE_SYSTEM);
    float pixelSize = systemPixelSize(SIZE_MEDIUM);
    int style = STYLE_PLAIN;
    // The pattern's own size, weight and slant decide the font's; fontconfig parses, FreeType loads later.
    if (FcPattern* parsed = FcNameParse(reinterpret_cast<const FcChar8*>(pattern.c_str()))) {
        double size = 0;
        // Only pixel sizes strictly between 0 and 1000 are taken; otherwise the medium system size
        // stays.
        if (FcPatternGetDouble(parsed, FC_PIXEL_SIZE, 0, &size) == FcResultMatch && size > 0 && size < 1000) {
            pixelSize = static_cast<float>(size);
        }
        int weight = 0;
        if (FcPatternGetInteger(parsed, FC_WEIGHT, 0, &weight) == FcResultMatch &&
            weight >= FC_WEIGHT_DEMIBOLD) {
            style |= STYLE_BOLD;
        }
        int slant = 0;
        if (FcPatternGetInteger(parsed, FC_SLANT, 0, &slant) == FcResultMatch && slant != FC_SLANT_ROMAN) {
            style |= STYLE_ITALIC;
        }
        FcPatternDestroy(parsed);
    }
    // The font's name is the lookup string as given, prefix included, while the source gets the
    // stripped pattern.
    return std::make_shared<FreeTypeFont>(Kind::Lookup, FACE_SYSTEM, style, SIZE_MEDIUM, lookup,
                                          FreeTypeFont::Source{pattern, {}}, pixelSize);
}

bool Font::isTrueTypeFileSupported() {
    return true;
}

std::shared_ptr<Font> Font::createTrueTypeFont(const std::string& fontName, const std::string& fileName) {
    const std::string suffix = ".ttf";
    // Example: "font.ttf" passes, while "dir/font.ttf", ".ttf" (no name before the suffix) and
    // "font.TTF" (the match is case-sensitive) throw.
    if (fileName.find('/') != std::string::npos || fileName.find('\\') != std::string::npos ||
        fileName.size() <= suffix.size() ||
        fileName.compare(fileName.size() - suffix.size(), suffix.size(), suffix) != 0) {
        throw std::invalid_argument("TrueType font file name must be a plain name ending in .ttf: " +
                                    fileName);
    }
    const float pixelSize = systemPixelSize(SIZE_MEDIUM);
    // Loading here, not on first use, makes a missing or broken file fail where the theme names it.
    FontFace::forTrueTypeFile(fileName, false, false, pixelSize);
    return std::make_shared<FreeTypeFont>(Kind::TrueType, FACE_SYSTEM, STYLE_PLAIN, SIZE_MEDIUM, fontName,
                                          FreeTypeFont::Source{{}, fileName}, pixelSize);
}

std::shared_ptr<Font> Font::createBitmapFont(const std::string& id, std::shared_ptr<Image> strip,
                                             std::vector<int> cutOffsets, std::vector<int> charWidths,
                                             const std::string& charset) {
    auto font = std::make_shared<BitmapFont>(id, std::move(strip), std::move(cutOffsets),
                                             std::move(charWidths), decodeUtf8(charset));
    BitmapRegistry& registry = bitmapRegistry();
    std::lock_guard<std::mutex> guard(registry.mutex);
    // A later font with the same id replaces the earlier one here; fonts already handed out stay
    // usable. The BitmapFont constructor throws on bad input before this point, so nothing is
    // registered then.
    registry.fonts[id] = font;
    return font;
}

std::shared_ptr<Font> Font::getBitmapFont(const std::string& id) {
    BitmapRegistry& registry = bitmapRegistry();
    std::lock_guard<std::mutex> guard(registry.mutex);
    auto found = registry.fonts.find(id);
    return found == registry.fonts.end() ? nullptr : found->second;
}

bool Font::isBitmapFontEnabled() {
    return bitmapFontsEnabled.load();
}

void Font::setBitmapFontEnabled(bool enabled) {
    bitmapFontsEnabled.store(enabled);
}

int Font::stringWidth(const std::string& text) const {
    int width = 0;
    // A character the font lacks adds whatever charWidth returns for it; for BitmapFont that is 0.
    for (char32_t c : decodeUtf8(text)) width += charWidth(c);
    return width;
}

void Font::addContrast(int) {}

GlyphBitmap Font::getGlyph(char32_t) const {
    return {};
}

// Each input byte yields at most one code point, so reserving text.size() is enough for the
// output.
std::u32string Font::decodeUtf8(const std::string& text) {
    std::u32string out;
    out.reserve(text.size());
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n) {
        const unsigned char b = p[i];
        int length = 0;
        char32_t c = 0;
        char32_t min = 0;
        if (b < 0x80) {
            out.push_back(b);
            ++i;
            continue;
        } else if ((b & 0xE0) == 0xC0) {
            // Example: "é" is C3 A9; the lead byte gives c = 0x03, then (0x03 << 6) | 0x29 = 0xE9.
            length = 2;
            c = b & 0x1F;
            min = 0x80;
        } else if ((b & 0xF0) == 0xE0) {
            length = 3;
            c = b & 0x0F;
            min = 0x800;
        } else if ((b & 0xF8) == 0xF0) {
            length = 4;
            c = b & 0x07;
            min = 0x10000;
        } else {
            // A stray continuation byte, or a lead byte of 0xF8 or above, becomes one U+FFFD and
            // moves on by one byte.
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        int k = 1;
        for (; k < length && i + k < n && (p[i + k] & 0xC0) == 0x80; ++k) c = (c << 6) | (p[i + k] & 0x3F);
        // A cut-short sequence gives one U+FFFD for the lead byte and the continuations read so
        // far. i advances by k only, so the byte that broke the sequence is read again as a new
        // lead: E2 82 41 yields U+FFFD then 'A'.
        if (k < length) {
            out.push_back(0xFFFD);
            i += k;
            continue;
        }
        // Rejects overlong forms (C0 80 decodes to 0, below min 0x80), values past U+10FFFF (F4 90
        // 80 80 gives 0x110000) and surrogates (ED A0 80 gives 0xD800).
        const bool valid = c >= min && c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF);
        out.push_back(valid ? c : 0xFFFD);
        i += length;
    }
    return out;
}

}  // namespace kit
