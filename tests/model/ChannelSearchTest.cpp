/*
 * Tests the closest-channel search reached through getClosestChannel. The search accepts
 * frequencies in a window: the first to last channel frequency, widened by the maximum deviation
 * on both sides. The tests check that window, the hits the real plans give, and that every printed
 * channel text is found exactly. TableService gives the search a hand-made table and records which
 * channels it asks about, so ties, one-sided and two-sided rows, rows without text and the stop on
 * the first exact match can be reached. A last test checks the index bounds of tone texts through
 * getFrequencies.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "model/FrequencyText.h"
#include "model/RadioTypeFunctions.h"
#include "model/RadioTypeList.h"

namespace {

using bandora::FindChannelOutput;
using bandora::FrequencyOutput;
using bandora::parseReal;
using bandora::RadioTypeFunctions;
using bandora::RadioTypeList;
using bandora::RadioTypes;

// Throws instead of returning null so callers can hold a reference, and an unknown name fails the
// test with that name in the message.
const RadioTypes& service(const std::string& name) {
    RadioTypeList::getRadioTypeList();
    const RadioTypes* type = RadioTypeList::getTypeByString(name);
    if (type == nullptr) throw std::logic_error("no service " + name);
    return *type;
}

// The window is computed in doubles from the first and last channel's texts; for some services
// the result lies a hair inside the rounded decimal printed for it, so the bounds are tested at
// the computed values and only compared loosely with the printed ones.
TEST(ChannelSearch, WindowBoundsBelongToTheWindow) {
    const struct {
        const char* service;
        double printedLow;
        double printedHigh;
    } cases[] = {
        {"CB", 26.665, 27.705},          {"CB UK", 27.40125, 28.19125}, {"FRS", 462.3625, 467.9125},
        {"FRS/GMRS", 462.2625, 463.025}, {"KDR", 444.3, 445.275},       {"LPD", 432.675, 435.175},
        {"LPD8", 432.575, 434.3},        {"Marine VHF", 155.7, 162.45}, {"PMR", 445.80625, 446.29375},
        {"PRS", 476.125, 477.7},         {"UHF", 476.125, 477.7125},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.service);
        const RadioTypes& type = service(c.service);
        const auto span = type.getMinAndMaxFrequency();
        // For CB the printed bounds give 26.965 - 0.3 = 26.665 and 27.405 + 0.3 = 27.705, so CB's
        // deviation is 0.3 MHz.
        const double low = span[0] - type.getMaxDeviation();
        const double high = span[1] + type.getMaxDeviation();
        EXPECT_NEAR(low, c.printedLow, 1e-9);
        EXPECT_NEAR(high, c.printedHigh, 1e-9);

        EXPECT_TRUE(type.getClosestChannel(low).has_value());
        EXPECT_TRUE(type.getClosestChannel(high).has_value());
        // nextafter gives the next representable double outward, so the edge is pinned exactly:
        // the bound itself is accepted and one step beyond it is rejected.
        EXPECT_FALSE(type.getClosestChannel(std::nextafter(low, -1e9)).has_value());
        EXPECT_FALSE(type.getClosestChannel(std::nextafter(high, 1e9)).has_value());
        // NaN fails every comparison and must give no hit rather than an arbitrary channel.
        EXPECT_FALSE(type.getClosestChannel(std::numeric_limits<double>::quiet_NaN()).has_value());
    }
}

// Expected hit: channel and frequency as the texts the search returns. The label is empty for
// single-frequency services and names the side for Marine VHF.
struct Hit {
    const char* channel;
    const char* frequency;
    const char* label;
    bool exact;
};

// FRS at 465.0: channel 7 at 462.7125 is 2.2875 away and channel 8 at 467.5625 is 2.5625 away, so
// 7 wins and is not exact. Marine at 158.0: channel 31's ship frequency 157.550 is 0.45 away,
// nearer than channel 28's 157.400. CB at 26.6 lies below the window start 26.665.
TEST(ChannelSearch, ServicesFindTheirClosestChannel) {
    const struct {
        const char* service;
        double frequency;
        std::optional<Hit> hit;
    } cases[] = {
        {"FRS", 467.6375, Hit{"11", "467.6375", "", true}},
        // Channels 8 to 14 lie beyond the last channel, outside the FRS/GMRS window.
        {"FRS/GMRS", 467.6375, std::nullopt},
        {"FRS", 462.6375, Hit{"4", "462.6375", "", true}},
        {"FRS/GMRS", 462.6375, Hit{"4", "462.6375", "", true}},
        {"FRS/GMRS", 462.55, Hit{"15", "462.5500", "", true}},
        // The FRS window spans the gap between its two blocks.
        {"FRS", 465.0, Hit{"7", "462.7125", "", false}},
        {"LPD", 433.1, Hit{"2", "433.1", "", true}},
        {"LPD8", 433.1, Hit{"2", "433.100", "", true}},
        {"UHF", 476.4375, Hit{"41", "476.4375", "", true}},
        {"PRS", 476.45, Hit{"2", "476.450", "", true}},
        {"CB", 26.6, std::nullopt},
        {"CB", 26.7, Hit{"1", "26.965", "", false}},
        {"CB", 27.255, Hit{"23", "27.255", "", true}},
        {"PMR", 446.00625, Hit{"1", "446.00625", "", true}},
        {"CB UK", 27.6, Hit{"1", "27.60125", "", false}},
        {"Marine VHF", 156.8, Hit{"16", "156.800", "Ship/shore", true}},
        {"Marine VHF", 156.3, Hit{"6", "156.300", "Ship/shore", true}},
        {"Marine VHF", 157.55, Hit{"31", "157.550", "Ship", true}},
        {"Marine VHF", 162.15, Hit{"31", "162.150", "Shore", true}},
        {"Marine VHF", 160.6, Hit{"0", "160.600", "Shore", true}},
        {"Marine VHF", 156.0, Hit{"0", "156.000", "Ship", true}},
        {"Marine VHF", 156.025, Hit{"60", "156.025", "Ship", true}},
        {"Marine VHF", 158.0, Hit{"31", "157.550", "Ship", false}},
        {"Marine VHF", 155.6, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.service) + " at " + std::to_string(c.frequency));
        const std::optional<FindChannelOutput> found = service(c.service).getClosestChannel(c.frequency);
        // An assertion, so that a missing or unexpected hit stops before c.hit is read.
        ASSERT_EQ(found.has_value(), c.hit.has_value());
        if (!found) continue;
        EXPECT_EQ(found->getTypeName(), c.service);
        EXPECT_EQ(found->getChannel(), c.hit->channel);
        EXPECT_EQ(found->getFrequency(), c.hit->frequency);
        EXPECT_EQ(found->getLabel(), c.hit->label);
        EXPECT_EQ(found->isExact(), c.hit->exact);
    }
}

// Every frequency text of every service, searched for exactly, comes back as an exact hit on a
// channel with that very text (the first such channel ends the search).
TEST(ChannelSearch, EveryChannelTextIsFoundExactly) {
    // Covers every service in the catalogue, including Marine VHF with both of its texts.
    for (const auto& type : RadioTypeList::getRadioTypeList()) {
        SCOPED_TRACE(type->toString());
        const auto span = type->getMinAndMaxFrequency();
        for (const std::int32_t channel : type->getChannels()) {
            const FrequencyOutput out = type->getFrequencies(channel);
            for (const std::string& text : {out.getSingleFrequency(), out.getShip(), out.getShore()}) {
                if (text.empty()) continue;
                const double f = parseReal(text);
                // Texts outside the window are passed over, such as FRS/GMRS channels 8 to 14 near
                // 467 MHz, beyond that service's window top of 463.025.
                if (f < span[0] - type->getMaxDeviation() || f > span[1] + type->getMaxDeviation()) {
                    continue;
                }
                const auto hit = type->getClosestChannel(f);
                ASSERT_TRUE(hit.has_value()) << text;
                EXPECT_TRUE(hit->isExact()) << text;
                // Only the numbers are compared, since the hit may be an earlier channel with the
                // same value.
                EXPECT_EQ(parseReal(hit->getFrequency()), f) << text;
            }
        }
    }
}

// A service with a hand-made channel table, for the branches of the search that the real plans
// cannot reach (midway ties, one-sided marine rows, channels in non-rising order, no frequency).
class TableService : public RadioTypeFunctions {
public:
    // A channel's texts: ship and shore for two-sided rows, single for one-frequency rows; an
    // empty text means the side is absent.
    struct Row {
        std::int32_t channel;
        std::string ship;
        std::string shore;
        std::string single;
    };

    // The rows' order becomes the channel order of getChannels, so tests choose the order the
    // search walks.
    explicit TableService(std::vector<Row> rows) : rows(std::move(rows)) {}

    using RadioTypeFunctions::getFrequencies;

    std::string toString() const override { return "Table"; }
    std::int32_t getNumberOfChannels() const override { return static_cast<std::int32_t>(rows.size()); }
    double getMaxDeviation() const override { return 0.5; }
    // A fixed span independent of the rows. With the deviation of 0.5 the window is 99.5 to 102.5,
    // so every searched value in these tests lies inside it.
    std::array<double, 2> getMinAndMaxFrequency() const override { return {100.0, 102.0}; }
    std::vector<std::int32_t> getChannels() const override {
        std::vector<std::int32_t> channels;
        for (const Row& row : rows) channels.push_back(row.channel);
        return channels;
    }
    // Returns no text; the hits these tests expect come from the row texts given by
    // getFrequencies.
    std::string getFrequency(std::int32_t) const override { return {}; }
    FrequencyOutput getFrequencies(std::int32_t channel, std::int32_t) const override {
        // Records each channel asked for, in order. The field is mutable because this override is
        // const.
        visited.push_back(channel);
        for (const Row& row : rows) {
            if (row.channel == channel) return FrequencyOutput(row.ship, row.shore, row.single, "");
        }
        // A channel without a row is described with every text empty.
        return FrequencyOutput("", "", "", "");
    }

    std::vector<Row> rows;
    mutable std::vector<std::int32_t> visited;
};

// 100.5 is 0.5 away from both 101.0 (channel 7, listed first) and 100.0 (channel 3). The first
// listed row wins, even though its number is higher.
TEST(ChannelSearch, TiesGoToTheChannelListedFirst) {
    TableService service({{7, "", "", "101.0"}, {3, "", "", "100.0"}});
    const auto hit = service.getClosestChannel(100.5);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->getChannel(), "7");
    EXPECT_EQ(hit->getFrequency(), "101.0");
    EXPECT_FALSE(hit->isExact());
}

TEST(ChannelSearch, FirstExactChannelEndsTheSearch) {
    TableService service(
        {{1, "", "", "100.5"}, {2, "", "", "101.0"}, {3, "", "", "101.0"}, {4, "", "", "101.5"}});
    const auto hit = service.getClosestChannel(101.0);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->getChannel(), "2");
    EXPECT_TRUE(hit->isExact());
    // Channels 3 and 4 are never asked for once channel 2 matched exactly.
    EXPECT_EQ(service.visited, (std::vector<std::int32_t>{1, 2}));
}

// Row 5 has ship 100.000 and shore 101.000. 100.2 is nearer the ship side, 100.8 nearer the shore
// side, and 100.5, halfway between, goes to shore.
TEST(ChannelSearch, TwoSidedRowsTakeTheNearerSideAndShoreOnATie) {
    const struct {
        double frequency;
        const char* text;
        const char* label;
    } cases[] = {
        {100.2, "100.000", "Ship"},
        {100.8, "101.000", "Shore"},
        {100.5, "101.000", "Shore"},
    };
    for (const auto& c : cases) {
        TableService service({{5, "100.000", "101.000", ""}});
        const auto hit = service.getClosestChannel(c.frequency);
        ASSERT_TRUE(hit.has_value());
        EXPECT_EQ(hit->getFrequency(), c.text) << c.frequency;
        EXPECT_EQ(hit->getLabel(), c.label) << c.frequency;
    }
}

TEST(ChannelSearch, OneSidedRowsAreLabelledBySide) {
    TableService shipOnly({{1, "100.000", "", ""}});
    // A row with only one side is labelled by that side, not "Ship/shore".
    EXPECT_EQ(shipOnly.getClosestChannel(100.0)->getLabel(), "Ship");
    TableService shoreOnly({{1, "", "100.000", ""}});
    EXPECT_EQ(shoreOnly.getClosestChannel(100.0)->getLabel(), "Shore");
}

TEST(ChannelSearch, ChannelsWithoutAnyTextAreSkipped) {
    // At 101.9, channel 1 is 1.9 away and channel 3 is 0.1 away. Channel 2 has no text and is
    // passed over instead of counting as frequency zero.
    TableService service({{1, "", "", "100.0"}, {2, "", "", ""}, {3, "", "", "102.0"}});
    const auto hit = service.getClosestChannel(101.9);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->getChannel(), "3");

    // With no usable text, including texts of "0", the search still returns a value: channel "0",
    // no frequency, no label and not exact.
    TableService empty({{1, "", "", ""}, {2, "0", "0", "0"}});
    const auto none = empty.getClosestChannel(101.0);
    ASSERT_TRUE(none.has_value());
    EXPECT_EQ(none->getChannel(), "0");
    EXPECT_EQ(none->getFrequency(), "");
    EXPECT_EQ(none->getLabel(), "");
    EXPECT_FALSE(none->isExact());
}

TEST(ChannelSearch, UhfChannelsWithoutFrequencyAreSkipped) {
    // Channels 61 to 63 would lie at these frequencies by the formula of channels 41 to 80, but
    // have none, so a search there ends on a neighbour that is not exact.
    for (const double f : {476.9375, 476.9625, 476.9875}) {
        const auto hit = service("UHF").getClosestChannel(f);
        ASSERT_TRUE(hit.has_value());
        // The channel comes back as text and is parsed to test the range.
        const std::int32_t channel = bandora::parseInteger(hit->getChannel());
        EXPECT_TRUE(channel < 61 || channel > 63) << f;
        EXPECT_FALSE(hit->isExact()) << f;
    }
}

// Only indexes 1 to 38 give tone text; 0, -1 and 39 give none, while 1 is "67.0" and 38 is
// "250.3".
TEST(ChannelDescription, ToneTextOnlyForIndexesOneToThirtyEight) {
    for (const char* name : {"PMR", "UHF", "Marine VHF"}) {
        const RadioTypes& type = service(name);
        const std::int32_t channel = type.getChannels().front();
        EXPECT_EQ(type.getFrequencies(channel).getTonecode(), "") << name;
        EXPECT_EQ(type.getFrequencies(channel, -1).getTonecode(), "") << name;
        EXPECT_EQ(type.getFrequencies(channel, 0).getTonecode(), "") << name;
        EXPECT_EQ(type.getFrequencies(channel, 39).getTonecode(), "") << name;
        EXPECT_EQ(type.getFrequencies(channel, 1).getTonecode(), "67.0") << name;
        EXPECT_EQ(type.getFrequencies(channel, 38).getTonecode(), "250.3") << name;
        // A channel the service lacks still carries the tone.
        const FrequencyOutput missing = type.getFrequencies(-1, 12);
        EXPECT_EQ(missing.getTonecode(), "100.0") << name;
        EXPECT_EQ(missing.getSingleFrequency(), "") << name;
        EXPECT_EQ(missing.getShip(), "") << name;
        EXPECT_EQ(missing.getShore(), "") << name;
        EXPECT_EQ(missing.getRemarks(), "") << name;
    }
}

}  // namespace
