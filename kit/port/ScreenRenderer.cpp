/*
 * Paints a form into a Cairo RGB24 image kept between frames, which is made again only when the
 * size changes, and repaints only a damage rectangle when the frame before it finished whole.
 * render clears complete_ while it paints, so a frame that throws leaves the next call painting
 * the whole screen. copyPixels, getData and writePng read the finished image afterwards.
 * renderScreen and renderScreenToPng make a new renderer on the EDT for the current form, render
 * once at the port's size and hand the result out before that renderer is destroyed.
 */
#include "kit/port/ScreenRenderer.h"

#include <cairo.h>

#include <cstring>
#include <stdexcept>

#include "kit/platform/Display.h"
#include "kit/port/HeadlessPort.h"
#include "kit/ui/ComponentPainter.h"
#include "kit/ui/Form.h"

namespace kit {

ScreenRenderer::ScreenRenderer() = default;

ScreenRenderer::~ScreenRenderer() {
    if (surface_) cairo_surface_destroy(surface_);
}

bool ScreenRenderer::render(Form& form, int width, int height, const std::optional<ScreenRect>& damage) {
    // A zero or negative size is raised to 1, so a window that has no area still gets a 1 x 1
    // image to paint into.
    width = std::max(1, width);
    height = std::max(1, height);
    // After a size change the new image holds no frame yet, so complete_ is cleared and this paint
    // covers the whole screen, whatever damage says.
    if (!surface_ || width != width_ || height != height_) {
        if (surface_) cairo_surface_destroy(surface_);
        surface_ = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
        // On failure the renderer goes back to how it was before its first render (no surface, 0 x
        // 0), so the next call tries to make the image again.
        if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS) {
            cairo_surface_destroy(surface_);
            surface_ = nullptr;
            width_ = height_ = 0;
            throw std::runtime_error("ScreenRenderer: cannot make a " + std::to_string(width) + " x " +
                                     std::to_string(height) + " image");
        }
        width_ = width;
        height_ = height;
        complete_ = false;
    }
    const ScreenRect screen{0, 0, width, height};
    // Damage counts only over a complete earlier frame. For example, damage {10,10,50,50} on a 40
    // x 40 screen clips to {10,10,30,30}, while a first frame, or one after a resize, paints all
    // 40 x 40.
    const bool partial = complete_ && damage.has_value();
    painted_ = partial ? damage->intersected(screen) : screen;
    // Until this frame is done the image is neither the old one nor the new one.
    complete_ = false;
    bool animated = false;
    // When the damage lies wholly off the screen nothing is drawn, yet the image still counts as a
    // complete frame.
    if (!painted_.isEmpty()) {
        cairo_t* cr = cairo_create(surface_);
        // The whole screen painted under the clip keeps what lies over what (a dialog over its dimmed
        // form, a chooser over both) as a whole frame has it.
        cairo_rectangle(cr, painted_.x, painted_.y, painted_.width, painted_.height);
        cairo_clip(cr);
        {
            // The inner block ends g's lifetime before cr is destroyed.
            CairoGraphics g(cr, cache_);
            animated = painter::paintScreen(g, form, width, height);
        }
        cairo_destroy(cr);
        // The flush makes the pixels read through getData match what Cairo drew.
        cairo_surface_flush(surface_);
    }
    complete_ = true;
    // An animated image outside the damage is not drawn in a partial frame, yet still shows.
    if (partial) return animated || animated_;
    // Only a whole frame records whether animation shows, because only a whole frame saw every
    // animated image.
    animated_ = animated;
    return animated;
}

const std::uint8_t* ScreenRenderer::getData() const {
    return surface_ ? cairo_image_surface_get_data(surface_) : nullptr;
}

int ScreenRenderer::getStride() const {
    return surface_ ? cairo_image_surface_get_stride(surface_) : 0;
}

std::vector<std::uint32_t> ScreenRenderer::copyPixels() const {
    // Rows are read by stride, since Cairo may pad them. Each pixel gets its top byte set to 0xFF,
    // because RGB24 leaves that byte unused.
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width_) * height_);
    const std::uint8_t* data = getData();
    const int stride = getStride();
    for (int y = 0; y < height_; ++y) {
        const auto* row =
            reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < width_; ++x)
            pixels[static_cast<std::size_t>(y) * width_ + x] = row[x] | 0xff000000u;
    }
    return pixels;
}

void ScreenRenderer::writePng(const std::string& path) const {
    if (!surface_) throw std::runtime_error("ScreenRenderer: nothing rendered yet");
    cairo_status_t status = cairo_surface_write_to_png(surface_, path.c_str());
    if (status != CAIRO_STATUS_SUCCESS) {
        throw std::runtime_error("cannot write " + path + ": " + cairo_status_to_string(status));
    }
}

namespace {

template <typename Use>
void renderCurrent(HeadlessPort& port, const Use& use) {
    // The form and the renderer are used only on the EDT while the caller waits. use has to copy
    // out what it needs before the renderer is destroyed at the end of the lambda.
    port.runOnEdtAndWait([&] {
        auto form = Display::getInstance().getCurrent();
        if (!form) throw std::logic_error("renderScreen: no form is shown");
        ScreenRenderer renderer;
        renderer.render(*form, port.getWidth(), port.getHeight());
        use(renderer);
    });
}

}  // namespace

std::vector<std::uint32_t> renderScreen(HeadlessPort& port) {
    std::vector<std::uint32_t> pixels;
    renderCurrent(port, [&](const ScreenRenderer& renderer) { pixels = renderer.copyPixels(); });
    return pixels;
}

void renderScreenToPng(HeadlessPort& port, const std::string& path) {
    renderCurrent(port, [&](const ScreenRenderer& renderer) { renderer.writePng(path); });
}

}  // namespace kit
