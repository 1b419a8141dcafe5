/*
 * Connects a Font to its shared FontFace: the face is fetched from FontFace's process-wide cache
 * once, on the first call that measures or draws, and every metric, width and glyph is then
 * delegated to it.
 */
#include "kit/graphics/FreeTypeFont.h"

#include <cmath>
#include <stdexcept>

#include "kit/graphics/FontFace.h"

namespace kit {

FreeTypeFont::FreeTypeFont(Kind kind, int face, int style, int size, std::string name, Source source,
                           float pixelSize)
    : Font(kind, face, style, size, std::move(name)), source_(std::move(source)), pixelSize_(pixelSize) {}

std::shared_ptr<FontFace> FreeTypeFont::getFontFace() const {
    // If the face factory throws, call_once leaves the flag unset, so the exception reaches the
    // caller and the next call tries again.
    std::call_once(faceOnce_, [this] {
        const bool bold = (getStyle() & STYLE_BOLD) != 0;
        const bool italic = (getStyle() & STYLE_ITALIC) != 0;
        face_ = source_.fileName.empty()
                    ? FontFace::forPattern(source_.pattern, bold, italic, pixelSize_)
                    : FontFace::forTrueTypeFile(source_.fileName, bold, italic, pixelSize_);
        // Set inside the once block so that isFaceLoaded can be asked without triggering a load.
        faceLoaded_.store(true);
    });
    return face_;
}

bool FreeTypeFont::isFaceLoaded() const {
    return faceLoaded_.load();
}

int FreeTypeFont::getHeight() const {
    return getFontFace()->getHeight();
}

int FreeTypeFont::getAscent() const {
    return getFontFace()->getAscent();
}

int FreeTypeFont::getDescent() const {
    return getFontFace()->getDescent();
}

int FreeTypeFont::charWidth(char32_t c) const {
    return getFontFace()->advance(c);
}

int FreeTypeFont::stringWidth(const std::string& text) const {
    std::shared_ptr<FontFace> face = getFontFace();
    int width = 0;
    // Sums per-code-point advances with no kerning; invalid UTF-8 bytes are measured as U+FFFD.
    for (char32_t c : decodeUtf8(text)) width += face->advance(c);
    return width;
}

std::shared_ptr<Font> FreeTypeFont::derive(float sizePixels, int style) {
    // The negated test also rejects NaN. A derived font keeps the source and name, takes the new
    // style bits whole and reports SIZE_MEDIUM.
    if (!(sizePixels > 0) || sizePixels > 4096) {
        throw std::invalid_argument("Font::derive: unusable size " + std::to_string(sizePixels));
    }
    return std::make_shared<FreeTypeFont>(getKind(), getFace(), style, SIZE_MEDIUM, getFontName(), source_,
                                          sizePixels);
}

GlyphBitmap FreeTypeFont::getGlyph(char32_t c) const {
    return getFontFace()->glyph(c);
}

}  // namespace kit
