#include "kit/port/FrameHandover.h"

#include <utility>

namespace kit {

FrameHandover::Frame FrameHandover::copy(const std::uint8_t* data, int width, int height, int stride) {
    Frame frame;
    frame.width = width;
    frame.height = height;
    frame.stride = stride;
    frame.pixels.assign(data, data + static_cast<std::ptrdiff_t>(stride) * height);
    return frame;
}

void FrameHandover::handOver(Frame frame) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        std::swap(waiting_, frame);
        fresh_ = true;
    }
    // frame now holds the one never taken, freed here.
}

bool FrameHandover::take() {
    Frame previous;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!fresh_) return false;
        fresh_ = false;
        previous = std::exchange(current_, std::move(waiting_));
        waiting_ = Frame();
    }
    return true;
}

}  // namespace kit
