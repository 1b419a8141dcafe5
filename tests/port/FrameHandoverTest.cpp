#include "kit/port/FrameHandover.h"

#include <gtest/gtest.h>
#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>
#include <random>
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
    handover.handOver(image.data(), width, height, width * 4, kit::ScreenRect{0, 0, width, height});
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

// Frames that change only in part: each buffer gets what it missed while the other one was handed over,
// and the showing thread learns what changed since the frame it took before, however many frames it
// skipped, across a size change too.
TEST(FrameHandover, PartialFramesGiveEachBufferTheWholePicture) {
    FrameHandover handover;
    std::mt19937 random(7);
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    int width = 16;
    int height = 12;
    std::vector<std::uint8_t> image = imageOf(width, height, 0);
    // What the showing thread shows, brought up to date only where frames say they changed.
    std::vector<std::uint8_t> shown;
    handover.handOver(image.data(), width, height, width * 4, kit::ScreenRect{0, 0, width, height});
    for (int frame = 1; frame < 400; ++frame) {
        if (frame == 200) {
            width = 9;
            height = 20;
            image = imageOf(width, height, static_cast<std::uint8_t>(frame));
            handover.handOver(image.data(), width, height, width * 4, kit::ScreenRect{0, 0, width, height});
        } else {
            const kit::ScreenRect changed{pick(width), pick(height), 1 + pick(6), 1 + pick(6)};
            const kit::ScreenRect inside = changed.intersected({0, 0, width, height});
            for (int y = inside.y; y < inside.y + inside.height; ++y) {
                for (int x = inside.x; x < inside.x + inside.width; ++x) {
                    for (int b = 0; b < 4; ++b)
                        image[static_cast<std::size_t>(y) * width * 4 + x * 4 + b] =
                            static_cast<std::uint8_t>(frame);
                }
            }
            handover.handOver(image.data(), width, height, width * 4, changed);
        }
        if (pick(3) == 0) continue;
        ASSERT_TRUE(handover.take());
        const FrameHandover::Frame& current = handover.current();
        ASSERT_EQ(current.pixels, image) << "frame " << frame;
        if (shown.size() != current.pixels.size()) {
            EXPECT_EQ(current.changed, (kit::ScreenRect{0, 0, width, height})) << "frame " << frame;
            shown.assign(current.pixels.size(), 0xee);
        }
        const kit::ScreenRect& area = current.changed;
        for (int y = area.y; y < area.y + area.height; ++y) {
            const std::size_t row = static_cast<std::size_t>(y) * current.stride + area.x * 4;
            std::copy_n(current.pixels.begin() + row, area.width * 4, shown.begin() + row);
        }
        ASSERT_EQ(shown, image) << "frame " << frame;
    }
}
