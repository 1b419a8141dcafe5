/*
 * Copies frames into the SDL window's surface. It converts only the area changed since the last
 * shown frame when the surface is the same one and the frame matches its size; otherwise it
 * converts the whole overlap of frame and window. whole_, the pending_ union that taken feeds, and
 * the remembered surface pointer and size decide between the two. A size that failed is
 * remembered, and present skips it until the window measures differently.
 */
#include "kit/port/SdlFramePresenter.h"

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <iostream>
#include <utility>

namespace kit {

bool SdlFramePresenter::present(SDL_Window* window, const FrameHandover::Frame& frame) {
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window, &width, &height);
    // Too large a window is on its way back within the limit; a size that failed once fails again.
    // Whatever is not shown now is shown whole next time.
    const bool whole = std::exchange(whole_, true);
    if (width > kMaxWindowSide || height > kMaxWindowSide) return false;
    if (width == failedWidth_ && height == failedHeight_) return false;
    // After a resize this makes a new surface and frees the old one.
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (surface == nullptr) {
        failed(width, height);
        return false;
    }
    if (frame.pixels.empty()) return false;
    const int w = std::min(frame.width, surface->w);
    const int h = std::min(frame.height, surface->h);
    // The same pointer and size mean the surface still holds the last shown pixels, so a partial
    // update can build on them.
    const bool sameSurface =
        surface == shownSurface_ && surface->w == shownWidth_ && surface->h == shownHeight_;
    shownSurface_ = surface;
    shownWidth_ = surface->w;
    shownHeight_ = surface->h;
    const bool partial = !whole && sameSurface && frame.width == surface->w && frame.height == surface->h;
    // Example: pending {100,100,300,300} on a 200 x 150 frame gives the area {100,100,100,50}.
    // pending_ is cleared in every case, since this present covers it.
    const ScreenRect area = partial ? pending_.intersected(ScreenRect{0, 0, w, h}) : ScreenRect{0, 0, w, h};
    pending_ = ScreenRect();
    if (area.isEmpty()) {
        // With nothing to convert, a partial present is done. A whole one leaves whole_ set, so
        // the next present tries the whole frame again.
        whole_ = !partial;
        return true;
    }
    if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
    const int bytesPerPixel = surface->format->BytesPerPixel;
    // The source offset steps 4 bytes per RGB888 pixel and the destination by the surface's own
    // bytes per pixel; each row moves by its own stride or pitch.
    SDL_ConvertPixels(area.width, area.height, SDL_PIXELFORMAT_RGB888,
                      frame.pixels.data() + static_cast<std::ptrdiff_t>(area.y) * frame.stride + area.x * 4,
                      frame.stride, surface->format->format,
                      static_cast<std::uint8_t*>(surface->pixels) +
                          static_cast<std::ptrdiff_t>(area.y) * surface->pitch + area.x * bytesPerPixel,
                      surface->pitch);
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    const SDL_Rect rect{area.x, area.y, area.width, area.height};
    const int status =
        partial ? SDL_UpdateWindowSurfaceRects(window, &rect, 1) : SDL_UpdateWindowSurface(window);
    if (status != 0) {
        failed(width, height);
        return false;
    }
    whole_ = false;
    return true;
}

void SdlFramePresenter::failed(int width, int height) {
    failedWidth_ = width;
    failedHeight_ = height;
    std::cerr << "bandora-free: cannot show the window's content at " << width << " x " << height << ": "
              << SDL_GetError() << "; trying again at the next size\n";
}

}  // namespace kit
