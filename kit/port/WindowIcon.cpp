/*
 * Loads a PNG into a Cairo image and converts its premultiplied pixels to straight 32-bit ARGB in
 * a vector. It then wraps that vector in an SDL surface without copying and sets the surface as
 * the window's icon. A missing file is skipped silently; a file that cannot be read is reported on
 * stderr.
 */
#include "kit/port/WindowIcon.h"

#include <SDL.h>
#include <cairo.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <vector>

namespace kit {

void WindowIcon::apply(SDL_Window* window, const std::string& path) {
    // A missing file is no error: the build tree may have none.
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return;
    cairo_surface_t* image = cairo_image_surface_create_from_png(path.c_str());
    if (cairo_surface_status(image) != CAIRO_STATUS_SUCCESS) {
        std::cerr << "bandora-free: cannot read the window icon " << path << ": "
                  << cairo_status_to_string(cairo_surface_status(image)) << "\n";
        cairo_surface_destroy(image);
        return;
    }
    // The flush comes before the data pointer is read, so the image's pixels are all in memory.
    cairo_surface_flush(image);
    const int width = cairo_image_surface_get_width(image);
    const int height = cairo_image_surface_get_height(image);
    const int stride = cairo_image_surface_get_stride(image);
    const bool alpha = cairo_image_surface_get_format(image) == CAIRO_FORMAT_ARGB32;
    const std::uint8_t* data = cairo_image_surface_get_data(image);
    // Cairo keeps colours multiplied by alpha; the icon wants them straight.
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        const auto* row =
            reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < width; ++x) {
            std::uint32_t p = row[x];
            // When the format is not ARGB32, the pixel is treated as opaque and skips the
            // division.
            const std::uint32_t a = alpha ? p >> 24 : 0xffu;
            if (a != 0 && a != 0xffu) {
                auto channel = [&](int shift) {
                    // Rounded division undoes the premultiplication. For example, a channel of 64
                    // at alpha 128 gives (64*255+64)/128 = 128; min keeps a rounded result from
                    // passing 255.
                    return std::min(255u, (((p >> shift) & 0xffu) * 255 + a / 2) / a);
                };
                p = (a << 24) | (channel(16) << 16) | (channel(8) << 8) | channel(0);
            }
            // Pixels without alpha get an opaque top byte, since RGB24 leaves that byte unused.
            pixels[static_cast<std::size_t>(y) * width + x] = alpha ? p : (p | 0xff000000u);
        }
    }
    cairo_surface_destroy(image);
    // The surface borrows the vector's memory, which stays alive until after the surface is freed
    // below.
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), width, height, 32, width * 4,
                                                           SDL_PIXELFORMAT_ARGB8888);
    if (icon == nullptr) return;
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
}

}  // namespace kit
