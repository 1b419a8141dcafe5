#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/graphics/ScreenRect.h"
#include "kit/port/CairoGraphics.h"

namespace kit {

class Form;
class HeadlessPort;

/// Paints whole screens into an offscreen image with the Cairo painter, keeping converted images and
/// glyphs between frames. The desktop window presents its image; the headless port writes it to PNG.
/// The image belongs to the thread that renders (the EDT): another thread gets a copy of a finished
/// frame, never a view into the image.
class ScreenRenderer {
public:
    ScreenRenderer();
    ~ScreenRenderer();
    ScreenRenderer(const ScreenRenderer&) = delete;
    ScreenRenderer& operator=(const ScreenRenderer&) = delete;

    /// Paints form (with a dialog's dimmed form under it and an open chooser over it) on a screen of
    /// width x height. Answers whether an animated image shows. With damage, only that part of the
    /// image is painted again and the rest kept from the frame before; the whole image is painted
    /// without it, at a new size and after a frame that failed.
    bool render(Form& form, int width, int height, const std::optional<ScreenRect>& damage = std::nullopt);
    /// The part of the image the last render painted.
    const ScreenRect& getPainted() const { return painted_; }

    int getWidth() const { return width_; }
    int getHeight() const { return height_; }
    /// The image: rows of getStride() bytes, 32-bit pixels 0xFFRRGGBB in native byte order.
    const std::uint8_t* getData() const;
    int getStride() const;
    /// The pixels as 0xAARRGGBB values, row by row.
    std::vector<std::uint32_t> copyPixels() const;
    /// Writes the image as PNG; throws std::runtime_error when the file cannot be written.
    void writePng(const std::string& path) const;
    /// The offscreen Cairo surface (null before the first render).
    cairo_surface_t* getSurface() const { return surface_; }
    CairoSurfaceCache& getCache() { return cache_; }

private:
    CairoSurfaceCache cache_;
    cairo_surface_t* surface_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    ScreenRect painted_;
    // Whether the image holds a whole frame, and whether an animated image showed in it when it was
    // last painted whole: a partial frame keeps what it does not paint.
    bool complete_ = false;
    bool animated_ = false;
};

/// Renders the headless port's current screen at its size; answers the pixels (0xAARRGGBB, row by row).
/// Throws std::logic_error when no form is shown.
std::vector<std::uint32_t> renderScreen(HeadlessPort& port);

/// Renders the headless port's current screen to a PNG file.
void renderScreenToPng(HeadlessPort& port, const std::string& path);

}  // namespace kit
