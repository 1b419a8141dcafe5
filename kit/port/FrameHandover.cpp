#include "kit/port/FrameHandover.h"

#include <cstring>
#include <utility>

namespace kit {

namespace {

void copyRows(std::uint8_t* to, const std::uint8_t* from, int stride, const ScreenRect& area) {
    const std::size_t offset = static_cast<std::size_t>(area.x) * 4;
    const std::size_t bytes = static_cast<std::size_t>(area.width) * 4;
    for (int y = area.y; y < area.y + area.height; ++y) {
        const std::size_t row = static_cast<std::size_t>(y) * static_cast<std::size_t>(stride);
        std::memcpy(to + row + offset, from + row + offset, bytes);
    }
}

}  // namespace

void FrameHandover::handOver(const std::uint8_t* data, int width, int height, int stride,
                             const ScreenRect& changed) {
    const ScreenRect whole{0, 0, width, height};
    const ScreenRect change = changed.intersected(whole);
    Frame frame;
    ScreenRect missing;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // A frame not taken yet is replaced by this one, so its buffer serves as well as a returned one.
        frame = std::move(waiting_);
        waiting_ = Frame();
        fresh_ = false;
        missing = waitingMissing_;
    }
    const std::size_t bytes = static_cast<std::size_t>(stride) * static_cast<std::size_t>(height);
    const bool sameShape = frame.pixels.size() == bytes && frame.width == width && frame.height == height &&
                           frame.stride == stride;
    // Only a buffer of exactly this frame's size is reused: a larger one would keep the memory of a size
    // the window has left.
    if (frame.pixels.size() != bytes) frame.pixels = std::vector<std::uint8_t>(bytes);
    if (!sameShape) {
        if (bytes > 0) std::memcpy(frame.pixels.data(), data, bytes);
    } else {
        copyRows(frame.pixels.data(), data, stride, missing.united(change).intersected(whole));
    }
    frame.width = width;
    frame.height = height;
    frame.stride = stride;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        const bool sameAsShown =
            current_.width == width && current_.height == height && current_.stride == stride;
        waiting_ = std::move(frame);
        fresh_ = true;
        waitingMissing_ = ScreenRect();
        currentMissing_ = currentMissing_.united(change);
        untaken_ = sameAsShown ? untaken_.united(change) : whole;
    }
}

bool FrameHandover::take() {
    Frame stale;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!fresh_) return false;
        fresh_ = false;
        std::swap(current_, waiting_);
        std::swap(currentMissing_, waitingMissing_);
        current_.changed = std::exchange(untaken_, ScreenRect());
        // Given back for the next frame when it has the size of the frames now painted; else freed below,
        // unlocked.
        if (waiting_.pixels.size() != current_.pixels.size()) stale = std::exchange(waiting_, Frame());
    }
    return true;
}

}  // namespace kit
