#pragma once
#include "kit/port/FrameHandover.h"

struct SDL_Window;

namespace kit {

/// Shows finished frames in an SDL window through its software surface, which belongs to the main
/// thread alone: SDL frees and replaces it at a resize, so nothing else may hold on to its pixels. A frame
/// painted for another size than the window's covers what both sizes share until the next one comes.
/// A frame the display refuses to show is reported once, and not tried again until the window's size
/// changes.
///
/// Only what changed since the frame the window shows is converted and sent to the display, over all the
/// frames taken meanwhile; the whole frame after the window's surface changed, the window was exposed or
/// restored, or a present failed or was skipped.
class SdlFramePresenter {
public:
    /// The most the window may measure on either side: a frame of that size already takes 256 MB in
    /// each of its three copies (painted, handed over, shown), and it holds a window across an 8K screen.
    static constexpr int kMaxWindowSide = 8192;

    /// Copies frame into window's surface and shows it; answers whether it is on the screen. Does nothing
    /// for an empty frame or a window beyond the largest size.
    bool present(SDL_Window* window, const FrameHandover::Frame& frame);
    /// A frame was taken from the handover: what it changed is shown with the next present.
    void taken(const FrameHandover::Frame& frame) { pending_ = pending_.united(frame.changed); }
    /// The window's content is lost (exposed, restored): the next present shows the whole frame.
    void invalidate() { whole_ = true; }

private:
    void failed(int width, int height);

    // The window size at which the last present failed.
    int failedWidth_ = 0;
    int failedHeight_ = 0;
    // What the window surface lacks of the frame taken last, and the surface it was shown in.
    bool whole_ = true;
    ScreenRect pending_;
    const void* shownSurface_ = nullptr;
    int shownWidth_ = 0;
    int shownHeight_ = 0;
};

}  // namespace kit
