#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kit {

class Image;

/// Coverage of one rendered glyph, for painters: width x height bytes (0 transparent, 255 full), placed
/// left pixels right of the pen and top pixels above the baseline; advance is the pen's move in pixels.
struct GlyphBitmap {
    int width = 0;
    int height = 0;
    int left = 0;
    int top = 0;
    int advance = 0;
    std::vector<std::uint8_t> coverage;
};

/// A font: system fonts (fontconfig + FreeType), fonts found by a platform lookup text, TrueType files
/// of the resource bundle, and bitmap fonts cut from an image strip. Fonts are shared values; texts are
/// UTF-8 (invalid bytes count as U+FFFD).
///
/// System and TrueType fonts are cheap to create: the FreeType face is loaded on the first measurement or
/// drawing and shared by every font of the same face, style and pixel size. When no usable font file
/// exists on the machine, measurements fall back to fixed proportions of the pixel size (height 1.2,
/// ascent 0.95, every visible character 0.6) so that layouts still work.
class Font : public std::enable_shared_from_this<Font> {
public:
    static constexpr int FACE_SYSTEM = 0;
    static constexpr int FACE_MONOSPACE = 32;
    static constexpr int FACE_PROPORTIONAL = 64;
    static constexpr int STYLE_PLAIN = 0;
    static constexpr int STYLE_BOLD = 1;
    static constexpr int STYLE_ITALIC = 2;
    static constexpr int STYLE_UNDERLINED = 4;
    static constexpr int SIZE_MEDIUM = 0;
    static constexpr int SIZE_SMALL = 8;
    static constexpr int SIZE_LARGE = 16;

    enum class Kind { System, Lookup, TrueType, Bitmap };

    virtual ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    /// A system font. face: FACE_SYSTEM, FACE_MONOSPACE or FACE_PROPORTIONAL, which are fontconfig's
    /// generic families "sans-serif", "monospace" and "serif", as the user's configuration resolves them;
    /// other face values count as FACE_SYSTEM. style: STYLE_* bits (bold and italic pick the font file,
    /// underlined is for the painter). size: SIZE_*; any other value counts as SIZE_MEDIUM. The pixel size
    /// follows the display's density (see systemPixelSize).
    static std::shared_ptr<Font> createSystemFont(int face, int style, int size);

    /// The kit's default font: system face, plain, medium.
    static std::shared_ptr<Font> getDefaultFont();

    /// Pixel size of a system font of the given size code on the current display (medium density when no
    /// port is installed).
    static float systemPixelSize(int size);

    /// Whether the machine has a font file for the system face: false when fontconfig knows no font at all
    /// (or none FreeType can load), in which case every text measures by fixed proportions and draws as
    /// nothing. The kit only reports it; whether to go on without text is the caller's decision.
    static bool isSystemFontAvailable();

    /// Whether fonts may be made from a platform lookup text (asks the installed port).
    static bool isCreationByStringSupported();

    /// A font found by a lookup text: when creation by string is supported, the text is a fontconfig
    /// pattern such as "DejaVu Sans:bold:pixelsize=14" (a leading "native:" is dropped; a text that is not
    /// a pattern is taken as a family name). Answers null when creation by string is not supported.
    static std::shared_ptr<Font> create(const std::string& lookup);

    /// TrueType files from the resource bundle are supported: always true.
    static bool isTrueTypeFileSupported();

    /// A TrueType font read from the bundle file fileName at the medium system size (derive() sets the
    /// size and style the theme asks for). Throws std::invalid_argument when fileName contains a slash or
    /// a backslash or does not end in ".ttf", and IOException when the file is missing, too large or not a
    /// font. The file's bytes are read once per process and kept as long as any font uses them.
    static std::shared_ptr<Font> createTrueTypeFont(const std::string& fontName, const std::string& fileName);

    /// A bitmap font whose glyphs are cut from strip: glyph i is charWidths[i] pixels wide at x =
    /// cutOffsets[i] and stands for the i-th character of charset. Registers the font under id (replacing
    /// an earlier registration) for getBitmapFont. Throws std::invalid_argument when strip is null, the
    /// three lists differ in length or an offset or width is negative.
    static std::shared_ptr<Font> createBitmapFont(const std::string& id, std::shared_ptr<Image> strip,
                                                  std::vector<int> cutOffsets, std::vector<int> charWidths,
                                                  const std::string& charset);

    /// The bitmap font registered under id, or null.
    static std::shared_ptr<Font> getBitmapFont(const std::string& id);

    /// Whether bitmap fonts are used; true unless switched off.
    static bool isBitmapFontEnabled();
    static void setBitmapFontEnabled(bool enabled);

    Kind getKind() const { return kind_; }
    int getFace() const { return face_; }
    int getStyle() const { return style_; }
    /// The SIZE_* code the font was made with; fonts made by pixel size answer SIZE_MEDIUM.
    int getSize() const { return size_; }
    /// Size in pixels asked of FreeType (a bitmap font answers its strip's height).
    virtual float getPixelSize() const = 0;
    /// Name of the font: family, lookup text, TrueType font name or bitmap font id.
    const std::string& getFontName() const { return name_; }

    /// Line height in pixels.
    virtual int getHeight() const = 0;
    /// Distance from the top of a line to the baseline.
    virtual int getAscent() const = 0;
    /// Distance from the baseline to the bottom of a line.
    virtual int getDescent() const = 0;
    virtual int charWidth(char32_t c) const = 0;
    virtual int stringWidth(const std::string& text) const;

    /// A font like this one at sizePixels with style bits style. Bitmap fonts cannot change and answer
    /// themselves. A TrueType file without a bold or italic face is emboldened or slanted when drawn.
    virtual std::shared_ptr<Font> derive(float sizePixels, int style) = 0;

    /// Raises the contrast of a bitmap font's glyphs by value (every partly visible pixel's alpha grows
    /// by value, up to 255). No effect on other fonts.
    virtual void addContrast(int value);

    /// Coverage of the glyph of c, for painters of system, lookup and TrueType fonts (empty for a bitmap
    /// font, whose painter draws from its strip).
    virtual GlyphBitmap getGlyph(char32_t c) const;

    /// Decodes UTF-8 to code points; invalid or truncated sequences give U+FFFD.
    static std::u32string decodeUtf8(const std::string& text);

protected:
    Font(Kind kind, int face, int style, int size, std::string name);

private:
    Kind kind_;
    int face_;
    int style_;
    int size_;
    std::string name_;
};

}  // namespace kit
