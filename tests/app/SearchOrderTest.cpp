/*
 * Checks two static helpers on lists of channel hits. One counts hits that carry a label. The
 * other returns a reordered copy with unlabelled hits first and labelled hits after, keeping each
 * group's given order. The names() helper turns a list into "Type" or "Type/Label" strings so
 * whole orders can be compared at once.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Bandora.h"
#include "model/FindChannelOutput.h"

using bandora::Bandora;
using bandora::FindChannelOutput;

namespace {

// Only the type and the label vary; channel, frequency and the last flag are the same in every
// hit.
FindChannelOutput hit(const std::string& type, const std::string& label) {
    return FindChannelOutput(type, "1", "156.050", label, false);
}

std::vector<std::string> names(const std::vector<FindChannelOutput>& hits) {
    std::vector<std::string> out;
    for (const auto& h : hits)
        out.push_back(h.getTypeName() + (h.getLabel().empty() ? "" : "/" + h.getLabel()));
    return out;
}

TEST(SearchOrder, CountsOnlyPresentLabels) {
    EXPECT_EQ(Bandora::getRadioLabelCount({}), 0);
    EXPECT_EQ(Bandora::getRadioLabelCount({hit("PMR", ""), hit("LPD", "")}), 0);
    EXPECT_EQ(Bandora::getRadioLabelCount(
                  {hit("A", "Ship"), hit("B", ""), hit("C", "Shore"), hit("D", "Ship/shore")}),
              3);
}

TEST(SearchOrder, UnlabelledFirstEachGroupInGivenOrder) {
    std::vector<FindChannelOutput> mixed{hit("M1", "Ship"),       hit("A", ""),
                                         hit("M2", "Shore"),      hit("B", ""),
                                         hit("M3", "Ship/shore"), hit("C", "")};
    // The three labelled hits go behind the three unlabelled ones, and within each group the given
    // order stays: A, B, C, then M1, M2, M3.
    auto sorted = Bandora::sortChannelOutputListOnLabel(mixed);
    EXPECT_EQ(names(sorted),
              (std::vector<std::string>{"A", "B", "C", "M1/Ship", "M2/Shore", "M3/Ship/shore"}));
    // The given list is left as it was.
    EXPECT_EQ(names(mixed)[0], "M1/Ship");
    EXPECT_EQ(mixed.size(), 6u);
}

TEST(SearchOrder, KeepsListsWithoutMixUnchanged) {
    std::vector<FindChannelOutput> plain{hit("C", ""), hit("A", ""), hit("B", "")};
    // With no mix of labelled and unlabelled hits, the order stays as given, even when it is
    // unsorted, as with C, A, B.
    EXPECT_EQ(names(Bandora::sortChannelOutputListOnLabel(plain)), names(plain));
    std::vector<FindChannelOutput> labelled{hit("Z", "Shore"), hit("Y", "Ship")};
    EXPECT_EQ(names(Bandora::sortChannelOutputListOnLabel(labelled)), names(labelled));
    EXPECT_TRUE(Bandora::sortChannelOutputListOnLabel({}).empty());
}

}  // namespace
