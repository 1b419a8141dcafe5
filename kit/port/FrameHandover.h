#pragma once
#include <cstdint>
#include <mutex>
#include <vector>

namespace kit {

/// Finished frames handed from the thread that paints them to the thread that shows them. A frame
/// changes hands by moving its buffer: under the lock only the buffers' owners change, so neither
/// thread waits while the other copies or converts a frame, and a frame's memory goes with it (a window
/// back at a small size keeps no buffer of its largest size).
class FrameHandover {
public:
    /// 32-bit pixels 0xXXRRGGBB in rows of stride bytes.
    struct Frame {
        std::vector<std::uint8_t> pixels;
        int width = 0;
        int height = 0;
        int stride = 0;
    };

    /// Painting thread: a frame of its image, copied while nothing is locked.
    static Frame copy(const std::uint8_t* data, int width, int height, int stride);
    /// Painting thread: hands frame over in place of one not taken yet (which is freed, unlocked).
    void handOver(Frame frame);

    /// Showing thread: makes the frame handed over last the current one, when one came since; answers
    /// whether one did. The previous current frame is freed, unlocked.
    bool take();
    /// Showing thread: the frame taken last (empty before the first).
    const Frame& current() const { return current_; }

private:
    std::mutex mutex_;
    Frame waiting_;
    bool fresh_ = false;
    // The showing thread's alone.
    Frame current_;
};

}  // namespace kit
