#pragma once
#include <cstdint>
#include <mutex>
#include <vector>

#include "kit/graphics/ScreenRect.h"

namespace kit {

/// Finished frames handed from the thread that paints them to the thread that shows them. Two buffers
/// take turns while the size stays the same: the painting thread copies its image into the one the
/// showing thread gave back with its last take, so a steady window allocates nothing per frame. Under the
/// lock only the buffers' owners change, so neither thread waits while the other copies or converts a
/// frame. A buffer of another size than the newest frame is freed instead of given back, so a window
/// back at a small size keeps no buffer of its largest size.
///
/// Frames come with the part that changed since the one before. A buffer is brought up to date by
/// copying only what it misses: the change of this frame and of every frame handed over in the other
/// buffer since it was filled last. The showing thread learns with each frame it takes what changed
/// since the one it took before, over all the frames replaced meanwhile.
class FrameHandover {
public:
    /// 32-bit pixels 0xXXRRGGBB in rows of stride bytes.
    struct Frame {
        std::vector<std::uint8_t> pixels;
        int width = 0;
        int height = 0;
        int stride = 0;
        /// What differs from the frame taken before this one (all of it for the first, and after a
        /// size change); set when the frame is taken.
        ScreenRect changed;
    };

    /// Painting thread: copies a finished image (height rows of stride bytes) into a buffer of the
    /// handover's, while nothing is locked, and hands it over in place of one not taken yet. changed is
    /// the part of the image that differs from the image handed over before.
    void handOver(const std::uint8_t* data, int width, int height, int stride, const ScreenRect& changed);

    /// Showing thread: makes the frame handed over last the current one, when one came since; answers
    /// whether one did. The previous current frame's buffer goes back to the painting thread.
    bool take();
    /// Showing thread: the frame taken last (empty before the first).
    const Frame& current() const { return current_; }

private:
    std::mutex mutex_;
    // The buffer between the threads, under mutex_: the frame handed over and not taken yet when fresh_,
    // else the one the showing thread gave back (or none while the painting thread fills it).
    Frame waiting_;
    bool fresh_ = false;
    // Under mutex_: the parts of the painted image that the buffer in waiting_ (or the painting thread's
    // hands) and the one in current_ do not hold yet, and what changed since the frame taken last.
    ScreenRect waitingMissing_;
    ScreenRect currentMissing_;
    ScreenRect untaken_;
    // The showing thread's alone, but for its missing part above.
    Frame current_;
};

}  // namespace kit
