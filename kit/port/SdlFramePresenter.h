#pragma once
#include "kit/port/FrameHandover.h"

struct SDL_Window;

namespace kit {

/// Shows finished frames in an SDL window through its software surface, which belongs to the main
/// thread alone: SDL frees and replaces it at a resize, so nothing else may hold on to its pixels. A frame
/// painted for another size than the window's covers what both sizes share until the next one comes.
/// A frame the display refuses to show is reported once, and not tried again until the window's size
/// changes.
class SdlFramePresenter {
public:
    /// The most the window may measure on either side: a frame of that size already takes 256 MB in
    /// each of its three copies (painted, handed over, shown), and it holds a window across an 8K screen.
    static constexpr int kMaxWindowSide = 8192;

    /// Copies frame into window's surface and shows it; answers whether it is on the screen. Does nothing
    /// for an empty frame or a window beyond the largest size.
    bool present(SDL_Window* window, const FrameHandover::Frame& frame);

private:
    void failed(int width, int height);

    // The window size at which the last present failed.
    int failedWidth_ = 0;
    int failedHeight_ = 0;
};

}  // namespace kit
