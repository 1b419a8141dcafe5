/*
 * Tests the table of 38 tone frequencies, indexed from 1. Any index outside 1–38 reads as 0.0 and
 * an empty text. getClosestChannel returns the nearest tone only within 20 Hz beyond the table's
 * ends, and marks the hit exact only when it is within a very small distance of the tone.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>

#include "model/ToneCodes.h"

namespace {

using bandora::ToneCodes;

TEST(ToneCodes, IndexesOutsideOneToThirtyEightHaveNoTone) {
    EXPECT_EQ(ToneCodes::getNumberOfFrequencies(), 38);
    EXPECT_EQ(ToneCodes::getFrequency(1), 67.0);
    EXPECT_EQ(ToneCodes::getFrequency(38), 250.3);
    for (const std::int32_t index :
         {0, -1, 39, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()}) {
        // The int32 extremes and the neighbours of the range show that no index outside 1–38 wraps
        // or clamps.
        EXPECT_EQ(ToneCodes::getFrequency(index), 0.0) << index;
        EXPECT_EQ(ToneCodes::getFrequencyString(index), "") << index;
    }
}

TEST(ToneCodes, ClosestToneWithinTheWindow) {
    const struct {
        double hz;
        std::optional<std::int32_t> index;
        const char* text;
        bool exact;
    } cases[] = {
        {47.0, 1, "67.0", false},
        {46.99, std::nullopt, "", false},
        {270.3, 38, "250.3", false},
        {270.31, std::nullopt, "", false},
        {100.0, 12, "100.0", true},
        {100.00005, 12, "100.0", true},
        {100.0002, 12, "100.0", false},
        {88.5, 8, "88.5", true},
        {69.45, 1, "67.0", false},
        {69.46, 2, "71.9", false},
        {std::numeric_limits<double>::quiet_NaN(), std::nullopt, "", false},
        {std::numeric_limits<double>::infinity(), std::nullopt, "", false},
    };
    for (const auto& c : cases) {
        const auto hit = ToneCodes::getClosestChannel(c.hz);
        ASSERT_EQ(hit.has_value(), c.index.has_value()) << c.hz;
        if (!hit) continue;
        EXPECT_EQ(hit->getSubchannel(), *c.index) << c.hz;
        EXPECT_EQ(hit->getFrequency(), c.text) << c.hz;
        EXPECT_EQ(hit->isExact(), c.exact) << c.hz;
    }
}

}  // namespace
