#include "kit/port/FrameHandover.h"

#include <gtest/gtest.h>
#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <set>
#include <vector>

using kit::FrameHandover;

// The blocks of a frame's size that this program holds and has ever taken, counted by its own allocation
// functions: whether a frame costs an allocation is then a count, not a guess from reused addresses
// (malloc often hands a freed block of the same size back at the same address).
namespace {

constexpr std::size_t kFrameSized = 1 << 20;
std::atomic<long> frameSizedAllocations{0};
std::atomic<long> frameSizedHeld{0};

void release(void* block) noexcept {
    if (block != nullptr && malloc_usable_size(block) >= kFrameSized) --frameSizedHeld;
    std::free(block);
}

}  // namespace

void* operator new(std::size_t size) {
    void* block = std::malloc(size == 0 ? 1 : size);
    if (block == nullptr) throw std::bad_alloc();
    if (size >= kFrameSized) {
        ++frameSizedAllocations;
        ++frameSizedHeld;
    }
    return block;
}

void operator delete(void* block) noexcept {
    release(block);
}

void operator delete(void* block, std::size_t) noexcept {
    release(block);
}

namespace {

// A painted image of width x height, every byte value.
std::vector<std::uint8_t> imageOf(int width, int height, std::uint8_t value) {
    return std::vector<std::uint8_t>(static_cast<std::size_t>(width) * 4 * height, value);
}

void handOver(FrameHandover& handover, const std::vector<std::uint8_t>& image, int width, int height) {
    handover.handOver(image.data(), width, height, width * 4);
}

}  // namespace

// The showing thread gets the newest of several frames, each with exactly its own pixels and size.
TEST(FrameHandover, TheNewestFrameChangesHands) {
    FrameHandover handover;
    EXPECT_FALSE(handover.take());
    EXPECT_TRUE(handover.current().pixels.empty());

    handOver(handover, imageOf(10, 10, 1), 10, 10);
    handOver(handover, imageOf(40, 72, 2), 40, 72);
    ASSERT_TRUE(handover.take());
    EXPECT_FALSE(handover.take());
    const FrameHandover::Frame& shown = handover.current();
    EXPECT_EQ(shown.width, 40);
    EXPECT_EQ(shown.height, 72);
    EXPECT_EQ(shown.stride, 160);
    EXPECT_EQ(shown.pixels, imageOf(40, 72, 2));
}

// At a steady size no frame allocates: the painting thread fills the buffer the showing thread gave
// back, whether the showing thread takes every frame or only some of them.
TEST(FrameHandover, AtASteadySizeFramesReuseTheirBuffers) {
    constexpr int kWidth = 1024;
    constexpr int kHeight = 768;
    const auto image = imageOf(kWidth, kHeight, 0x5a);
    FrameHandover handover;
    // Two frames bring the two buffers that take turns.
    for (int i = 0; i < 2; ++i) {
        handOver(handover, image, kWidth, kHeight);
        ASSERT_TRUE(handover.take());
    }
    const long before = frameSizedAllocations;
    std::set<const std::uint8_t*> shown;
    for (int i = 0; i < 12; ++i) {
        handOver(handover, image, kWidth, kHeight);
        if (i % 3 == 0) handOver(handover, image, kWidth, kHeight);
        ASSERT_TRUE(handover.take());
        shown.insert(handover.current().pixels.data());
    }
    EXPECT_EQ(frameSizedAllocations - before, 0);
    EXPECT_EQ(shown.size(), 2u);
    EXPECT_EQ(handover.current().pixels, image);
}

// After frames of a large window, once a frame of a small one has been shown, no buffer of the large size
// is held by either side.
TEST(FrameHandover, TheBuffersFollowTheSizeBackDown) {
    const auto large = imageOf(2048, 1024, 1);
    const auto small = imageOf(40, 72, 2);
    const long before = frameSizedHeld;
    {
        FrameHandover handover;
        for (int i = 0; i < 3; ++i) {
            handOver(handover, large, 2048, 1024);
            ASSERT_TRUE(handover.take());
        }
        EXPECT_GT(frameSizedHeld - before, 0);
        handOver(handover, small, 40, 72);
        ASSERT_TRUE(handover.take());
        EXPECT_EQ(frameSizedHeld - before, 0);
        EXPECT_EQ(handover.current().pixels.capacity(), 160u * 72);
        handOver(handover, small, 40, 72);
        EXPECT_EQ(frameSizedHeld - before, 0);
    }
}
