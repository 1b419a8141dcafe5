/*
 * Tests the plain result records. FrequencyOutput reads absent texts, and frequency or tone texts
 * that are exactly "0", as empty, while its remark keeps "0". FindChannelOutput and
 * FindSubchannelOutput return their fields as given. MarineFrequency's remark defaults to empty.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "model/FindChannelOutput.h"
#include "model/FindSubchannelOutput.h"
#include "model/FrequencyOutput.h"
#include "model/MarineFrequency.h"

namespace {

using bandora::FindChannelOutput;
using bandora::FindSubchannelOutput;
using bandora::FrequencyOutput;
using bandora::MarineFrequency;

TEST(FrequencyOutput, AbsentTextsReadAsEmpty) {
    // The four-argument constructor leaves the remark empty.
    const FrequencyOutput four("156.050", "160.650", "", "67.0");
    EXPECT_EQ(four.getShip(), "156.050");
    EXPECT_EQ(four.getShore(), "160.650");
    EXPECT_EQ(four.getSingleFrequency(), "");
    EXPECT_EQ(four.getTonecode(), "67.0");
    EXPECT_EQ(four.getRemarks(), "");

    // Passing std::nullopt in every slot makes each getter return an empty string.
    const FrequencyOutput absent(std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt);
    EXPECT_EQ(absent.getShip(), "");
    EXPECT_EQ(absent.getShore(), "");
    EXPECT_EQ(absent.getSingleFrequency(), "");
    EXPECT_EQ(absent.getTonecode(), "");
    EXPECT_EQ(absent.getRemarks(), "");
}

TEST(FrequencyOutput, ZeroMeansNoFrequencyButIsAValidRemark) {
    // Only the ship, shore, single and tone fields treat "0" as "no frequency". The remark is a
    // free text, so "0" stays.
    const FrequencyOutput zeros("0", "0", "0", "0", "0");
    EXPECT_EQ(zeros.getShip(), "");
    EXPECT_EQ(zeros.getShore(), "");
    EXPECT_EQ(zeros.getSingleFrequency(), "");
    EXPECT_EQ(zeros.getTonecode(), "");
    EXPECT_EQ(zeros.getRemarks(), "0");

    // Only the exact text "0" is blanked. "0.0", "00" and texts padded with a space come back
    // verbatim.
    const FrequencyOutput lookalikes("0.0", "00", " 0", "0 ", "remark");
    EXPECT_EQ(lookalikes.getShip(), "0.0");
    EXPECT_EQ(lookalikes.getShore(), "00");
    EXPECT_EQ(lookalikes.getSingleFrequency(), " 0");
    EXPECT_EQ(lookalikes.getTonecode(), "0 ");
    EXPECT_EQ(lookalikes.getRemarks(), "remark");
}

TEST(FindChannelOutput, GettersReturnFieldsUnchanged) {
    const FindChannelOutput hit("Marine VHF", "0", "160.600", "Shore", true);
    EXPECT_EQ(hit.getTypeName(), "Marine VHF");
    EXPECT_EQ(hit.getChannel(), "0");
    EXPECT_EQ(hit.getFrequency(), "160.600");
    EXPECT_EQ(hit.getLabel(), "Shore");
    EXPECT_TRUE(hit.isExact());

    // Unlike FrequencyOutput, this record keeps a frequency of "0" as it is.
    const FindChannelOutput zero("PMR", "0", "0", "", false);
    EXPECT_EQ(zero.getFrequency(), "0");
    EXPECT_EQ(zero.getLabel(), "");
    EXPECT_FALSE(zero.isExact());
}

TEST(FindSubchannelOutput, GettersReturnFieldsUnchanged) {
    const FindSubchannelOutput hit(12, "100.0", true);
    EXPECT_EQ(hit.getSubchannel(), 12);
    EXPECT_EQ(hit.getFrequency(), "100.0");
    EXPECT_TRUE(hit.isExact());
    // Subchannel 0 with an empty text is stored as given, with no special meaning.
    const FindSubchannelOutput none(0, "", false);
    EXPECT_EQ(none.getSubchannel(), 0);
    EXPECT_EQ(none.getFrequency(), "");
    EXPECT_FALSE(none.isExact());
}

TEST(MarineFrequency, RemarkIsOptional) {
    // The three-argument constructor leaves the remark empty.
    const MarineFrequency plain(16, 156.8, 156.8);
    EXPECT_EQ(plain.getChannel(), 16);
    EXPECT_EQ(plain.getShipFrequency(), 156.8);
    EXPECT_EQ(plain.getShoreFrequency(), 156.8);
    EXPECT_EQ(plain.getRemarks(), "");
    const MarineFrequency remarked(31, 157.55, 162.15, "Marina channel.");
    EXPECT_EQ(remarked.getRemarks(), "Marina channel.");
}

}  // namespace
