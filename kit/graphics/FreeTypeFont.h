#pragma once
#include <atomic>
#include <memory>
#include <mutex>
#include <string>

#include "kit/graphics/Font.h"

namespace kit {

class FontFace;

/// A font drawn by FreeType: system fonts, lookup fonts and TrueType files (see Font). Holds only what
/// names its face; the face itself comes from the process-wide face cache on first use.
class FreeTypeFont : public Font {
public:
    /// Where the face comes from: a fontconfig pattern (system and lookup fonts) or a bundle TrueType file.
    struct Source {
        std::string pattern;
        std::string fileName;
    };

    FreeTypeFont(Kind kind, int face, int style, int size, std::string name, Source source, float pixelSize);

    float getPixelSize() const override { return pixelSize_; }
    int getHeight() const override;
    int getAscent() const override;
    int getDescent() const override;
    int charWidth(char32_t c) const override;
    int stringWidth(const std::string& text) const override;
    std::shared_ptr<Font> derive(float sizePixels, int style) override;
    GlyphBitmap getGlyph(char32_t c) const override;

    /// Whether the face has been loaded (measuring or drawing loads it).
    bool isFaceLoaded() const;
    /// The shared face (loads it); the same object for every font of the same face, style and size.
    std::shared_ptr<FontFace> getFontFace() const;

private:
    Source source_;
    float pixelSize_;
    mutable std::once_flag faceOnce_;
    mutable std::shared_ptr<FontFace> face_;
    mutable std::atomic<bool> faceLoaded_{false};
};

}  // namespace kit
