#include "kit/port/FrameHandover.h"

#include <cstring>
#include <utility>

namespace kit {

void FrameHandover::handOver(const std::uint8_t* data, int width, int height, int stride) {
    Frame frame;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // A frame not taken yet is replaced by this one, so its buffer serves as well as a returned one.
        frame = std::move(waiting_);
        waiting_ = Frame();
        fresh_ = false;
    }
    const std::size_t bytes = static_cast<std::size_t>(stride) * static_cast<std::size_t>(height);
    // Only a buffer of exactly this frame's size is reused: a larger one would keep the memory of a size
    // the window has left.
    if (frame.pixels.size() != bytes) frame.pixels = std::vector<std::uint8_t>(bytes);
    if (bytes > 0) std::memcpy(frame.pixels.data(), data, bytes);
    frame.width = width;
    frame.height = height;
    frame.stride = stride;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        waiting_ = std::move(frame);
        fresh_ = true;
    }
}

bool FrameHandover::take() {
    Frame stale;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!fresh_) return false;
        fresh_ = false;
        std::swap(current_, waiting_);
        // Given back for the next frame when it has the size of the frames now painted; else freed below,
        // unlocked.
        if (waiting_.pixels.size() != current_.pixels.size()) stale = std::exchange(waiting_, Frame());
    }
    return true;
}

}  // namespace kit
