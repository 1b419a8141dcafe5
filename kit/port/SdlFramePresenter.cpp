#include "kit/port/SdlFramePresenter.h"

#include <SDL.h>

#include <algorithm>
#include <iostream>

namespace kit {

bool SdlFramePresenter::present(SDL_Window* window, const FrameHandover::Frame& frame) {
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window, &width, &height);
    // Too large a window is on its way back within the limit; a size that failed once fails again.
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
    if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
    SDL_ConvertPixels(w, h, SDL_PIXELFORMAT_RGB888, frame.pixels.data(), frame.stride,
                      surface->format->format, surface->pixels, surface->pitch);
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    if (SDL_UpdateWindowSurface(window) != 0) {
        failed(width, height);
        return false;
    }
    return true;
}

void SdlFramePresenter::failed(int width, int height) {
    failedWidth_ = width;
    failedHeight_ = height;
    std::cerr << "bandora-free: cannot show the window's content at " << width << " x " << height << ": "
              << SDL_GetError() << "; trying again at the next size\n";
}

}  // namespace kit
