#pragma once
#include <cstdint>
#include <mutex>
#include <vector>

namespace kit {

/// Finished frames handed from the thread that paints them to the thread that shows them. Two buffers
/// take turns while the size stays the same: the painting thread copies its image into the one the
/// showing thread gave back with its last take, so a steady window allocates nothing per frame. Under the
/// lock only the buffers' owners change, so neither thread waits while the other copies or converts a
/// frame. A buffer of another size than the newest frame is freed instead of given back, so a window
/// back at a small size keeps no buffer of its largest size.
class FrameHandover {
public:
    /// 32-bit pixels 0xXXRRGGBB in rows of stride bytes.
    struct Frame {
        std::vector<std::uint8_t> pixels;
        int width = 0;
        int height = 0;
        int stride = 0;
    };

    /// Painting thread: copies a finished image (height rows of stride bytes) into a buffer of the
    /// handover's, while nothing is locked, and hands it over in place of one not taken yet.
    void handOver(const std::uint8_t* data, int width, int height, int stride);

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
    // The showing thread's alone.
    Frame current_;
};

}  // namespace kit
