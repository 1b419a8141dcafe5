#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "kit/graphics/Font.h"

namespace kit {

/// One FreeType face at one pixel size, shared process-wide by every font that names the same source,
/// weight, slant and size. Safe to use from several threads (FreeType calls are serialised).
class FontFace {
public:
    /// The face fontconfig picks for pattern (a family name or fontconfig pattern) with bold / italic.
    static std::shared_ptr<FontFace> forPattern(const std::string& pattern, bool bold, bool italic,
                                                float pixelSize);
    /// The face of a TrueType file of the resource bundle; the name must already be checked. Throws
    /// IOException when the file is missing, larger than MAX_FONT_FILE_BYTES or not a font.
    static std::shared_ptr<FontFace> forTrueTypeFile(const std::string& fileName, bool bold, bool italic,
                                                     float pixelSize);

    static constexpr std::size_t MAX_FONT_FILE_BYTES = 32u * 1024 * 1024;

    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    int getHeight() const { return height_; }
    int getAscent() const { return ascent_; }
    int getDescent() const { return descent_; }
    /// Pen advance of c in pixels.
    int advance(char32_t c);
    GlyphBitmap glyph(char32_t c);
    /// True when no font file could be loaded and metrics are fixed proportions of the size.
    bool isFallback() const { return face_ == nullptr; }
    /// Path of the font file, or "bundle:" + name for TrueType files; empty for the fallback.
    const std::string& getFile() const { return file_; }

private:
    struct Loader;

    FontFace() = default;

    void* face_ = nullptr;
    std::shared_ptr<const std::vector<std::uint8_t>> memory_;
    bool emboldenSynthetic_ = false;
    bool slantSynthetic_ = false;
    float pixelSize_ = 0;
    int height_ = 0;
    int ascent_ = 0;
    int descent_ = 0;
    std::string file_;
    std::unordered_map<char32_t, int> advances_;
};

}  // namespace kit
