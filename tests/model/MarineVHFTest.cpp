/*
 * Tests the MarineVHF radio type. It checks the channel table with its number and frequency
 * ranges, the empty records returned for channels outside the table, frequency formatting, and
 * that every object reads one shared table.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "model/radiotypes/MarineVHF.h"

namespace {

using bandora::radiotypes::MarineVHF;

TEST(MarineVHF, ChannelsAreTheTableRows) {
    const MarineVHF marine;
    std::vector<std::int32_t> expected;
    // Channels 0–28 (29), 31 (1) and 60–88 (29) add up to the 59 rows checked below.
    for (std::int32_t ch = 0; ch <= 28; ++ch) expected.push_back(ch);
    expected.push_back(31);
    for (std::int32_t ch = 60; ch <= 88; ++ch) expected.push_back(ch);
    EXPECT_EQ(marine.getChannels(), expected);
    EXPECT_EQ(marine.getNumberOfChannels(), 59);
    EXPECT_EQ(marine.getMinAndMaxChannelNumber(), (std::array<std::int32_t, 2>{0, 88}));
    EXPECT_EQ(marine.getMinAndMaxFrequency(), (std::array<double, 2>{156.0, 162.15}));
    EXPECT_EQ(marine.toString(), "Marine VHF");
    EXPECT_EQ(marine.getMaxDeviation(), 0.3);
}

// For a channel outside the table, the row lookup returns nullptr and the record has empty
// frequency and remark texts. A tone index of 1 still gives "67.0", while 0 or the default
// argument gives no tone.
TEST(MarineVHF, ChannelsOutsideTheTableHaveOnlyTheTone) {
    const MarineVHF marine;
    for (const std::int32_t ch : {29, 30, 32, 59, 89, -1}) {
        EXPECT_EQ(marine.getMarineFrequency(ch), nullptr) << ch;
        const auto withTone = marine.getFrequencies(ch, 1);
        EXPECT_EQ(withTone.getShip(), "") << ch;
        EXPECT_EQ(withTone.getShore(), "") << ch;
        EXPECT_EQ(withTone.getSingleFrequency(), "") << ch;
        EXPECT_EQ(withTone.getRemarks(), "") << ch;
        EXPECT_EQ(withTone.getTonecode(), "67.0") << ch;
        EXPECT_EQ(marine.getFrequencies(ch, 0).getTonecode(), "") << ch;
        EXPECT_EQ(marine.getFrequencies(ch).getTonecode(), "") << ch;
    }
}

// Pads to three decimals without rounding, so 156.0125 keeps all four of its decimals.
TEST(MarineVHF, FormatFrequencyPadsWithoutRounding) {
    EXPECT_EQ(MarineVHF::formatFrequency(156.05), "156.050");
    EXPECT_EQ(MarineVHF::formatFrequency(156.0), "156.000");
    EXPECT_EQ(MarineVHF::formatFrequency(160.625), "160.625");
    EXPECT_EQ(MarineVHF::formatFrequency(156.0125), "156.0125");
}

TEST(MarineVHF, TableIsSharedByEveryObject) {
    const MarineVHF first;
    const auto* row = first.getMarineFrequency(16);
    ASSERT_NE(row, nullptr);
    const MarineVHF second;
    // Equal pointers from two separate objects show that the row comes from a single static table.
    EXPECT_EQ(second.getMarineFrequency(16), row);
    EXPECT_EQ(row->getRemarks(), "International Distress, Safety and Calling");
    EXPECT_EQ(MarineVHF::frequencies().size(), 59u);
}

}  // namespace
