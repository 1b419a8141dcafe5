#include "kit/port/FrameHandover.h"

#include <gtest/gtest.h>

#include <vector>

using kit::FrameHandover;

namespace {

FrameHandover::Frame frameOf(int width, int height) {
    const std::vector<std::uint8_t> image(static_cast<std::size_t>(width) * 4 * height, 0x5a);
    return FrameHandover::copy(image.data(), width, height, width * 4);
}

}  // namespace

// The showing thread gets the very buffer the painting thread filled (nothing copies it while the other
// thread waits), only the newest of several, and each frame brings exactly its own memory: after a frame
// of the largest window, one of a small window holds no more than its own pixels.
TEST(FrameHandover, AFrameChangesHandsWithItsOwnBuffer) {
    FrameHandover handover;
    EXPECT_FALSE(handover.take());
    EXPECT_TRUE(handover.current().pixels.empty());

    FrameHandover::Frame large = frameOf(2048, 1024);
    const std::uint8_t* filled = large.pixels.data();
    handover.handOver(std::move(large));
    ASSERT_TRUE(handover.take());
    EXPECT_EQ(handover.current().pixels.data(), filled);
    EXPECT_FALSE(handover.take());

    handover.handOver(frameOf(10, 10));
    FrameHandover::Frame small = frameOf(40, 72);
    filled = small.pixels.data();
    handover.handOver(std::move(small));
    ASSERT_TRUE(handover.take());
    const FrameHandover::Frame& shown = handover.current();
    EXPECT_EQ(shown.pixels.data(), filled);
    EXPECT_EQ(shown.width, 40);
    EXPECT_EQ(shown.height, 72);
    EXPECT_EQ(shown.stride, 160);
    EXPECT_EQ(shown.pixels.capacity(), 160u * 72);
}
