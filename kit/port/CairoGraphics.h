#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "kit/graphics/Graphics.h"

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;
typedef struct _cairo_pattern cairo_pattern_t;

namespace kit {

class BitmapFont;

/// Cairo surfaces made from kit images and glyphs, kept between frames so that an image is converted
/// (and scaled to a drawn size) once rather than on every paint. Entries follow their image or font:
/// an image that was scaled in place, or freed, is converted again. Used on the painting thread only.
class CairoSurfaceCache {
public:
    CairoSurfaceCache();
    ~CairoSurfaceCache();
    CairoSurfaceCache(const CairoSurfaceCache&) = delete;
    CairoSurfaceCache& operator=(const CairoSurfaceCache&) = delete;

    /// The image at its own size, or at width x height when both are given (pre-scaled once); null when
    /// the image cannot give pixels. Animated images are converted afresh each time (not kept).
    /// The surface belongs to the cache, or to the caller through the owned flag for animations.
    cairo_surface_t* imageSurface(const std::shared_ptr<Image>& image, int width, int height, bool& owned);

    struct Glyph {
        cairo_surface_t* mask = nullptr;  // A8 coverage; null for blank glyphs
        int left = 0;
        int top = 0;
        int advance = 0;
    };
    const Glyph& glyph(const std::shared_ptr<Font>& font, char32_t c);

    /// Drops entries whose image or font is gone.
    void purge();
    std::size_t imageEntryCount() const { return images_.size(); }

private:
    struct ImageEntry {
        std::weak_ptr<Image> image;
        int sourceWidth = 0;
        int sourceHeight = 0;
        cairo_surface_t* surface = nullptr;
    };
    struct FontEntry {
        std::weak_ptr<Font> font;
        std::unordered_map<char32_t, Glyph> glyphs;
    };
    using ImageKey = std::tuple<const Image*, int, int>;

    cairo_surface_t* baseSurface(const std::shared_ptr<Image>& image);
    static void release(ImageEntry& entry);
    static void release(FontEntry& entry);

    std::map<ImageKey, ImageEntry> images_;
    std::unordered_map<const Font*, FontEntry> fonts_;
};

/// The kit's painter over a Cairo context: the desktop window's offscreen surface and the headless
/// port's image surface both paint through it.
class CairoGraphics : public Graphics {
public:
    /// Paints on cr (not owned) with surfaces from cache (not owned); both outlive this painter.
    CairoGraphics(cairo_t* cr, CairoSurfaceCache& cache);
    ~CairoGraphics() override;

    void save() override;
    void restore() override;
    void translate(int x, int y) override;
    void clipRect(int x, int y, int width, int height) override;
    void getClipBounds(int& x, int& y, int& width, int& height) const override;

    void setColor(int rgb) override { state_.color = rgb & 0xffffff; }
    int getColor() const override { return state_.color; }
    void setAlpha(int alpha) override;
    int getAlpha() const override { return state_.alpha; }
    void setFont(std::shared_ptr<Font> font) override;
    const std::shared_ptr<Font>& getFont() const override { return state_.font; }

    void fillRect(int x, int y, int width, int height) override;
    void drawRect(int x, int y, int width, int height, int thickness = 1) override;
    void drawLine(int x1, int y1, int x2, int y2) override;
    void fillRoundRect(int x, int y, int width, int height, int arcWidth, int arcHeight) override;
    void drawRoundRect(int x, int y, int width, int height, int arcWidth, int arcHeight,
                       int thickness = 1) override;
    void fillArc(int x, int y, int width, int height) override;
    void fillLinearGradient(int startColor, int endColor, int x, int y, int width, int height,
                            bool horizontal) override;
    void fillRadialGradient(int startColor, int endColor, int x, int y, int width, int height,
                            float relativeX, float relativeY, float relativeSize) override;
    void drawString(const std::string& text, int x, int y) override;
    void drawImage(const std::shared_ptr<Image>& image, int x, int y) override;
    void drawImage(const std::shared_ptr<Image>& image, int x, int y, int width, int height) override;
    void drawImageRegion(const std::shared_ptr<Image>& image, int sx, int sy, int sw, int sh, int dx, int dy,
                         int dw, int dh) override;
    void tileImage(const std::shared_ptr<Image>& image, int x, int y, int width, int height) override;
    void drawImageRotated(const std::shared_ptr<Image>& image, int x, int y, int width, int height,
                          int degrees) override;

private:
    struct State {
        int color = 0;
        int alpha = 255;
        std::shared_ptr<Font> font;
    };

    void applyColor();
    void roundRectPath(double x, double y, double width, double height, double arcWidth, double arcHeight);
    void drawBitmapString(BitmapFont& font, const std::string& text, int x, int y);
    /// Fills the rectangle with a gradient from startColor to endColor, then releases the pattern.
    void fillTwoColourPattern(cairo_pattern_t* pattern, int startColor, int endColor, int x, int y, int width,
                              int height);
    /// Paints the source set on the context with the current alpha.
    void paintSource();

    cairo_t* cr_;
    CairoSurfaceCache& cache_;
    State state_;
    std::vector<State> saved_;
};

}  // namespace kit
