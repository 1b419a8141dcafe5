/*
 * Checks every service in the catalogue against an independent oracle. For each entry of plans the
 * test looks the service up by name, requires channels numbered 1 to the plan's count, and
 * compares each channel's frequency text and remark with the value the oracle builds. It then
 * probes channels outside that range, which must give empty results. Marine VHF is checked row by
 * row against marinePlan, both through the shared description call and through its stored
 * MarineFrequency. The 38 tones are checked through ToneCodes and through channel descriptions,
 * and a last table pins printed texts character for character.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "model/FrequencyText.h"
#include "model/RadioTypeFunctions.h"
#include "model/RadioTypeList.h"
#include "model/ToneCodes.h"
#include "model/radiotypes/MarineVHF.h"

// Every channel of every service, every marine row and every tone against the published plans.
// Table plans are transcribed; formula plans are computed here in exact integers (units of
// 0.00001 MHz), never with the doubles the services use.

namespace {

using bandora::RadioTypeFunctions;
using bandora::RadioTypeList;
using bandora::RadioTypes;
using bandora::ToneCodes;

// Shortest decimal text of units / 100000 with at least one decimal, then zero-filled to width.
std::string unitsText(std::int64_t units, std::size_t width) {
    // Adding 100000 always gives six digits, so dropping the first keeps the five fraction digits
    // with their leading zeros. For 46256250 the remainder 56250 becomes "156250", then "56250",
    // trimmed to "5625", and the result is "462.5625". Units are expected to be non-negative;
    // every formula here adds a positive step to a positive base.
    std::string fraction = std::to_string(100000 + units % 100000).substr(1);
    while (fraction.size() > 1 && fraction.back() == '0') fraction.pop_back();
    // The trim loop above keeps at least one digit, so 43400000 gives "434.0". The padding counts
    // every character, so width 7 turns "477.0" into "477.000", while width 0 or a text already as
    // long leaves it unchanged.
    std::string text = std::to_string(units / 100000) + "." + fraction;
    while (text.size() < width) text += '0';
    return text;
}

// Indexed by channel minus one. Channels 23 to 25 read 27.255, 27.235 and 27.245, so CB
// frequencies do not rise with the channel number here.
const std::vector<std::string> cbPlan = {
    "26.965", "26.975", "26.985", "27.005", "27.015", "27.025", "27.035", "27.055", "27.065", "27.075",
    "27.085", "27.105", "27.115", "27.125", "27.135", "27.155", "27.165", "27.175", "27.185", "27.205",
    "27.215", "27.225", "27.255", "27.235", "27.245", "27.265", "27.275", "27.285", "27.295", "27.305",
    "27.315", "27.325", "27.335", "27.345", "27.355", "27.365", "27.375", "27.385", "27.395", "27.405",
};
// Transcribed texts indexed by channel minus one, compared exactly with their three decimals.
const std::vector<std::string> kdrPlan = {"444.600", "444.650", "444.800", "444.825",
                                          "444.850", "444.875", "444.925", "444.975"};
// Also indexed by channel minus one. Channel 2 is "433.100" here, while the LPD formula gives
// "433.1" for the same frequency.
const std::vector<std::string> lpd8Plan = {"433.075", "433.100", "433.200", "433.300",
                                           "433.350", "433.475", "433.625", "433.800"};

// Channels 1 to 7 start from 462.5375 MHz and channels 8 on from 467.3375 MHz, 0.025 MHz apart.
// Channel 7 gives 46271250, that is "462.7125", and channel 8 gives 46756250, that is "467.5625".
std::string frsText(std::int32_t ch, std::size_t width) {
    return unitsText((ch <= 7 ? 46253750 : 46736250) + 2500 * std::int64_t{ch}, width);
}

// The catalogue is filled by its first listing; lookups before that find nothing.
const RadioTypes* service(const std::string& name) {
    RadioTypeList::getRadioTypeList();
    // Returns null for a name the catalogue lacks; the tests assert on that before using it.
    return RadioTypeList::getTypeByString(name);
}

// Expected remark texts, compared character for character with the service's remarks.
const std::string uhfRepeater =
    "Australia: Repeater channel, must be used in duplex mode. If you are not using a repeater "
    "it is recommended to choose another channel";
const std::string uhfRepeaterInput =
    "Australia: Repeater Input channel, must be used in duplex mode. If you are not using a "
    "repeater it is recommended to choose another channel";

// The ranges and single channels do not overlap, so the order of the checks does not change the
// result. Channels that match none of them, such as 9 or 61, must carry an empty remark.
std::string uhfRemark(std::int32_t ch) {
    const auto in = [ch](std::int32_t low, std::int32_t high) { return ch >= low && ch <= high; };
    if (in(1, 4) || in(6, 8) || in(41, 48)) return uhfRepeater;
    if (ch == 5 || ch == 35) return "Australia: Emergency use only. Don't use this channel!!";
    if (ch == 10) return "Australia: 4WD Clubs or Convoys and National Parks";
    if (ch == 11) return "Australia: Call Channel";
    if (ch == 18) return "Australia: Caravanners and Campers Convoy Channel";
    if (ch == 22 || ch == 23) return "Australia: Telemetry & Telecommand Only (no voice & data)";
    if (ch == 29) return "Australia: Pacific Hwy (NSW) & Bruce Hwy (Qld) Road Channel";
    if (in(31, 34) || in(36, 38) || in(71, 78)) return uhfRepeaterInput;
    if (ch == 40) return "Australia: Road safety channel Australia Wide";
    return "";
}

// One service's expected plan. The name must equal the catalogue's text, and the two functions are
// called only with channels 1 to channels.
struct Plan {
    std::string name;
    std::int32_t channels;
    std::function<std::string(std::int32_t)> frequency;
    std::function<std::string(std::int32_t)> remark;
};

// Remark oracle for services whose channels all carry an empty remark.
std::string none(std::int32_t) {
    return "";
}

const std::vector<Plan> plans = {
    {"CB", 40, [](std::int32_t ch) { return cbPlan[static_cast<std::size_t>(ch) - 1]; }, none},
    {"CB UK", 40, [](std::int32_t ch) { return unitsText(2759125 + 1000 * std::int64_t{ch}, 8); },
     [](std::int32_t ch) -> std::string {
         // Only these three CB UK channels carry a remark; all others expect an empty one.
         if (ch == 9) return "UK: Emergency calling channel";
         if (ch == 14) return "UK: Calling channel";
         if (ch == 19) return "UK: Truckers' channel and secondary calling channel";
         return "";
     }},
    {"FRS", 14, [](std::int32_t ch) { return frsText(ch, 0); }, none},
    {"FRS/GMRS", 22,
     [](std::int32_t ch) {
         // The first 14 FRS/GMRS channels repeat the FRS plan, padded to eight characters.
         if (ch <= 14) return frsText(ch, 8);
         // Channels 15 to 22 step 0.025 MHz from 462.175; channel 15 gives 46255000, "462.55"
         // padded to "462.5500", and channel 22 gives "462.7250".
         return unitsText(46217500 + 2500 * std::int64_t{ch}, 8);
     },
     [](std::int32_t ch) -> std::string {
         // Only channels 19 to 21 carry a remark; the rest expect an empty one.
         if (ch == 19 || ch == 21) return "Use not permitted near the Canadian border.";
         if (ch == 20) {
             return "Often used as emergency and road information calling frequency with tone "
                    "squelch of 141.3 Hz.";
         }
         return "";
     }},
    {"KDR", 8, [](std::int32_t ch) { return kdrPlan[static_cast<std::size_t>(ch) - 1]; },
     [](std::int32_t ch) -> std::string {
         // Only channels 6 and 7 carry a remark, and the two texts differ in their last sentence.
         if (ch == 6) {
             return "Recent additions and available for use in Sweden but not in Norway. May not be "
                    "available on older equipment, on these devices 444.975 is likely to be the "
                    "frequency.";
         }
         if (ch == 7) {
             return "Recent additions and available for use in Sweden but not in Norway. May not be "
                    "available on older equipment.";
         }
         return "";
     }},
    {"LPD", 69, [](std::int32_t ch) { return unitsText(43305000 + 2500 * std::int64_t{ch}, 0); }, none},
    {"LPD8", 8, [](std::int32_t ch) { return lpd8Plan[static_cast<std::size_t>(ch) - 1]; }, none},
    {"PMR", 8, [](std::int32_t ch) { return unitsText(44599375 + 1250 * std::int64_t{ch}, 0); }, none},
    {"PRS", 40, [](std::int32_t ch) { return unitsText(47640000 + 2500 * std::int64_t{ch}, 7); }, none},
    {"UHF", 80,
     [](std::int32_t ch) -> std::string {
         // Channels 61 to 63 have no frequency at all and must give an empty text.
         if (ch >= 61 && ch <= 63) return "";
         // The second block sits 0.0125 MHz off the first. Channel 41 gives 47541250 plus 102500,
         // that is "476.4375", between channels 1 and 2 at 476.425 and 476.450.
         return unitsText((ch <= 40 ? 47640000 : 47541250) + 2500 * std::int64_t{ch}, 8);
     },
     uhfRemark},
};

TEST(ChannelPlanOracle, EveryChannelOfEveryChannelPlanService) {
    for (const Plan& plan : plans) {
        SCOPED_TRACE(plan.name);
        const RadioTypes* type = service(plan.name);
        ASSERT_NE(type, nullptr);
        // getFrequency is declared on RadioTypeFunctions, so every listed service must derive from
        // it.
        const auto* functions = dynamic_cast<const RadioTypeFunctions*>(type);
        ASSERT_NE(functions, nullptr);

        std::vector<std::int32_t> expectedChannels;
        for (std::int32_t ch = 1; ch <= plan.channels; ++ch) expectedChannels.push_back(ch);
        // The list must be exactly 1 to the count, in rising order and with no gaps.
        EXPECT_EQ(type->getChannels(), expectedChannels);
        EXPECT_EQ(type->getNumberOfChannels(), plan.channels);
        EXPECT_EQ(type->getMinAndMaxChannelNumber()[0], 1);
        EXPECT_EQ(type->getMinAndMaxChannelNumber()[1], plan.channels);

        for (std::int32_t ch = 1; ch <= plan.channels; ++ch) {
            SCOPED_TRACE(ch);
            const std::string expected = plan.frequency(ch);
            EXPECT_EQ(functions->getFrequency(ch), expected);
            // One-argument calls pass no tone, so the tone text must be empty, as must ship and
            // shore for these single-frequency services.
            const bandora::FrequencyOutput out = type->getFrequencies(ch);
            EXPECT_EQ(out.getSingleFrequency(), expected);
            EXPECT_EQ(out.getShip(), "");
            EXPECT_EQ(out.getShore(), "");
            EXPECT_EQ(out.getTonecode(), "");
            EXPECT_EQ(out.getRemarks(), plan.remark(ch));
        }
        // The lowest int is written as -2147483647 - 1 because 2147483648 does not fit an int
        // literal. Neighbours of the range and both extremes must give empty text and remarks.
        for (const std::int32_t ch : {0, -1, plan.channels + 1, -2147483647 - 1, 2147483647}) {
            EXPECT_EQ(functions->getFrequency(ch), "") << ch;
            const bandora::FrequencyOutput out = type->getFrequencies(ch);
            EXPECT_EQ(out.getSingleFrequency(), "") << ch;
            EXPECT_EQ(out.getRemarks(), "") << ch;
        }
    }
}

// A Marine VHF row: ship and shore texts with three decimals, equal where one frequency serves
// both directions.
struct MarineRow {
    std::int32_t channel;
    const char* ship;
    const char* shore;
    const char* remark;
};

// The order of the rows is the order getChannels must return: channels 0 to 28, then 31, then 60
// to 88, which is 29 + 1 + 29 = 59 rows.
const MarineRow marinePlan[] = {
    {0, "156.000", "160.600", "UK: private / coast guard"},
    {1, "156.050", "160.650", "Public correspondence. Port operations."},
    {2, "156.100", "160.700", "Public correspondence. Port operations."},
    {3, "156.150", "160.750",
     "Public correspondence. Port operations. USA: Illegal for public use! Simplex "
     "channel 3A uses same frequency (156.150)."},
    {4, "156.200", "160.800",
     "Public correspondence. Port operations. Simplex channel 4A uses same frequency "
     "(156.200) and is used for Coast guard on the Pacific coast and Commercial "
     "fishing on the East coast"},
    {5, "156.250", "160.850",
     "Public correspondence. Simplex channel 5A uses the same frequency (156.250) "
     "and is usted for Port operation and VTS in Seattle"},
    {6, "156.300", "156.300", "Inter-ship safety"},
    {7, "156.350", "160.950",
     "Public correspondence. Port operations. Simplex channel 7A uses same frequency "
     "(156.350) and can be used commercial."},
    {8, "156.400", "156.400", "Ship-to-ship"},
    {9, "156.450", "156.450", "Boater calling channel, commercial & non-commercial"},
    {10, "156.500", "156.500", "Commercial, Ship-to-ship Port Operation"},
    {11, "156.550", "156.550", "Commercial, Port operation"},
    {12, "156.600", "156.600", "Port operation"},
    {13, "156.650", "156.650", "Inter-ship Navigation Safety (Bridge-to-bridge"},
    {14, "156.700", "156.700", "Port operation"},
    {15, "156.750", "156.750", "Max 1W. Intraship Ship-to-ship Port Operations"},
    {16, "156.800", "156.800", "International Distress, Safety and Calling"},
    {17, "156.850", "156.850", "Max 1W. Intraship Ship-to-ship Port Operations"},
    {18, "156.900", "161.500",
     "Public correspondence. Port operations. Simplex channel 18A uses same "
     "frequency (156.900) and is used for commercial use in the US."},
    {19, "156.950", "161.550",
     "Public correspondence. Port operations. Simplex channel 19A uses same "
     "frequency (156.950) and is used for commercial use in the US."},
    {20, "157.000", "161.600",
     "Public correspondence. Port operations. Simplex channel 20A uses same "
     "frequency (157.000) and is used for Port operation"},
    {21, "157.050", "161.650",
     "Public correspondence. Port operations. Simplex channel 21A uses same "
     "frequency (157.050) and is in the US used for US Government only and the "
     "Canadian Coast Guard."},
    {22, "157.100", "161.700",
     "Public correspondence. Port operations. Simplex channel 22A uses same "
     "frequency (157.100) and is used in the US and Canadian Coast Guard Liaison and "
     "aritime Safety Information Broadcasts announced on channel 16"},
    {23, "157.150", "161.750",
     "Public correspondence. Port operations. Simplex channel 23A uses same "
     "frequency (157.150) and is in the US used for US Government only"},
    {24, "157.200", "161.800", "Public correspondence. Port operations."},
    {25, "157.250", "161.850", "Public correspondence. Port operations."},
    {26, "157.300", "161.900", "Public correspondence. Port operations."},
    {27, "157.350", "161.950", "Public correspondence. Port operations."},
    {28, "157.400", "162.000", "Public correspondence. Port operations."},
    {31, "157.550", "162.150", "Marina channel."},
    {60, "156.025", "160.625", "Public correspondence. Port operations."},
    {61, "156.075", "160.675",
     "Public correspondence. Port operations. In US illegal for public use. Simplex "
     "channel 61A uses same frequency (156.075) and is used on the Public coast for "
     "Coast guard and East coast for commercial fishing only"},
    {62, "156.125", "160.725",
     "Public correspondence. Port operations. Simplex channel 62A uses same "
     "frequency (156.125) and is used on the Public coast for Coast guard and East "
     "coast for commercial fishing only"},
    {63, "156.175", "160.775",
     "Public correspondence. Port operations. Simplex channel 63A uses same "
     "frequency (156.175) and is used for Port operation and Commercial. VTS in "
     "selected areas"},
    {64, "156.225", "160.825",
     "Public correspondence. Port operations. Simplex channel 64A uses same "
     "frequency (156.225) and is used for Public correspondence (Marine Operator), "
     "Port operation, ship movement"},
    {65, "156.275", "160.875",
     "Public correspondence. Port operations. Simplex channel 65A uses same "
     "frequency (156.275) and is used for Port operation"},
    {66, "156.325", "160.925",
     "Public correspondence. Port operations. Simplex channel 66A uses same "
     "frequency (156.325) and is used for Port operation"},
    {67, "156.375", "156.375", "VTS (Ship-to-ship + Port operations). US: Commercial"},
    {68, "156.425", "156.425", "Port Operations. In US Non-commercial"},
    {69, "156.475", "156.475",
     "Inter-ship, Port operations and Ship movement. US: Non-commercial "
     "(Recreational). Canada: Commercial fishing only."},
    {70, "156.525", "156.525", "Digital selective calling (voice communications not allowed)"},
    {71, "156.575", "156.575", "Port operations and Ship movement. US, Canada: Non-commercial"},
    {72, "156.625", "156.625", "Non-commercial ship-to-ship"},
    {73, "156.675", "156.675", "Inter-ship. Port operation and Ship movement"},
    {74, "156.725", "156.725", "Inter-ship. Port operation and Ship movement"},
    {75, "156.775", "156.775", "Max 1W. Port operation (inter-ship only)"},
    {76, "156.825", "156.825", "Max 1W. Port operation (inter-ship only)"},
    {77, "156.875", "156.875", "Max 1W. Port operation. Ship-to-ship"},
    {78, "156.925", "161.525",
     "Public correspondence. Port operation. Simplex channel 78A uses same frequency "
     "(156.925) and is used for Non-commercial use in the US"},
    {79, "156.975", "161.575",
     "Public correspondence. Port operation. Simplex channel 79A uses same frequency "
     "(156.975) and is used for commercial use in the US"},
    {80, "157.025", "161.625",
     "Port operation, Ship movement. Simplex channel 80A uses same frequency "
     "(157.025) and is used for commercial use"},
    {81, "157.075", "161.675",
     "Port operation, Ship movement. Simplex channel 81A uses same frequency "
     "(157.075) and is used in the US for US Government Only. Environmental "
     "protection operations and in Canada for the Canadian Coast Guard only"},
    {82, "157.125", "161.725",
     "Public correspondence. Port operation. Simplex channel 82A uses same frequency "
     "(157.125) and is used in the US for Government only and in Canada for the "
     "Canadian Coast Guard only"},
    {83, "157.175", "161.775",
     "Public correspondence. Port operation. Simplex channel 83A uses same frequency "
     "(157.175) and is used in the US for Government only and in Canada for the "
     "Canadian Coast Guard only"},
    {84, "157.225", "161.825", "Public correspondence. Port operation"},
    {85, "157.275", "161.875", "Public correspondence. Port operation"},
    {86, "157.325", "161.925", "Public correspondence. Port operation"},
    {87, "157.375", "157.375",
     "Public correspondence. Port operation. Simplex channel 87A uses same frequency "
     "(157.375) and is used for public correspondence"},
    {88, "157.425", "157.425",
     "Commercial. Intership only. Simplex channel 88A uses same frequency (157.425)"},
};

TEST(ChannelPlanOracle, EveryMarineRow) {
    const RadioTypes* type = service("Marine VHF");
    ASSERT_NE(type, nullptr);
    // The cast is needed for getMarineFrequency, which the general interface lacks.
    const auto* marine = dynamic_cast<const bandora::radiotypes::MarineVHF*>(type);
    ASSERT_NE(marine, nullptr);

    std::vector<std::int32_t> expectedChannels;
    for (const MarineRow& row : marinePlan) expectedChannels.push_back(row.channel);
    EXPECT_EQ(type->getChannels(), expectedChannels);
    EXPECT_EQ(type->getNumberOfChannels(), 59);

    for (const MarineRow& row : marinePlan) {
        SCOPED_TRACE(row.channel);
        const bandora::FrequencyOutput out = type->getFrequencies(row.channel);
        EXPECT_EQ(out.getShip(), row.ship);
        EXPECT_EQ(out.getShore(), row.shore);
        // Marine rows are described only by ship and shore, so the single-frequency text and
        // getFrequency stay empty.
        EXPECT_EQ(out.getSingleFrequency(), "");
        EXPECT_EQ(out.getTonecode(), "");
        EXPECT_EQ(out.getRemarks(), row.remark);
        EXPECT_EQ(marine->getFrequency(row.channel), "");

        // Every listed channel must have a stored entry. Its doubles must equal the parsed printed
        // texts exactly, so stored values and printed texts cannot drift apart.
        const bandora::MarineFrequency* stored = marine->getMarineFrequency(row.channel);
        ASSERT_NE(stored, nullptr);
        EXPECT_EQ(stored->getChannel(), row.channel);
        EXPECT_EQ(stored->getShipFrequency(), bandora::parseReal(row.ship));
        EXPECT_EQ(stored->getShoreFrequency(), bandora::parseReal(row.shore));
        EXPECT_EQ(stored->getRemarks(), row.remark);
    }
}

// Tone indexes start at 1, so index minus one selects the expected text.
TEST(ChannelPlanOracle, EveryTone) {
    const char* tones[] = {
        "67.0",  "71.9",  "74.4",  "77.0",  "79.7",  "82.5",  "85.4",  "88.5",  "91.5",  "94.8",
        "97.4",  "100.0", "103.5", "107.2", "110.9", "114.8", "118.8", "123.0", "127.3", "131.8",
        "136.5", "141.3", "146.2", "151.4", "156.7", "162.2", "167.9", "173.8", "179.9", "186.2",
        "192.8", "203.5", "210.7", "218.1", "225.7", "233.6", "241.8", "250.3",
    };
    // Asserted first so that the fixed loop bound of 38 cannot read past the table.
    ASSERT_EQ(ToneCodes::getNumberOfFrequencies(), 38);
    for (std::int32_t index = 1; index <= 38; ++index) {
        const char* text = tones[index - 1];
        EXPECT_EQ(ToneCodes::getFrequencyString(index), text) << index;
        EXPECT_EQ(ToneCodes::getFrequency(index), bandora::parseReal(text)) << index;
        // Searching the parsed value of a tone must land exactly on that tone's index and return
        // the same text.
        const auto hit = ToneCodes::getClosestChannel(bandora::parseReal(text));
        ASSERT_TRUE(hit.has_value());
        EXPECT_EQ(hit->getSubchannel(), index);
        EXPECT_EQ(hit->getFrequency(), text);
        EXPECT_TRUE(hit->isExact());
        // A channel described with a tone carries the tone's text.
        EXPECT_EQ(service("PMR")->getFrequencies(1, index).getTonecode(), text);
        // A two-sided Marine row carries the tone text in the same way as PMR channel 1.
        EXPECT_EQ(service("Marine VHF")->getFrequencies(16, index).getTonecode(), text);
    }
}

// The values printed with the channel plans, character for character.
TEST(ChannelPlanOracle, PrintedValues) {
    // Only the single-frequency text is compared. UHF 61 to 63 expect an empty text, and CB
    // channels 23 to 25 fix the out-of-order part of the CB plan.
    const struct {
        const char* service;
        std::int32_t channel;
        const char* text;
    } cases[] = {
        {"CB", 1, "26.965"},
        {"CB", 40, "27.405"},
        {"CB", 23, "27.255"},
        {"CB", 24, "27.235"},
        {"CB", 25, "27.245"},
        {"CB UK", 1, "27.60125"},
        {"CB UK", 40, "27.99125"},
        {"FRS", 1, "462.5625"},
        {"FRS", 7, "462.7125"},
        {"FRS", 8, "467.5625"},
        {"FRS", 14, "467.7125"},
        {"FRS/GMRS", 1, "462.5625"},
        {"FRS/GMRS", 14, "467.7125"},
        {"FRS/GMRS", 15, "462.5500"},
        {"FRS/GMRS", 22, "462.7250"},
        {"FRS/GMRS", 17, "462.6000"},
        {"KDR", 1, "444.600"},
        {"KDR", 8, "444.975"},
        {"LPD", 1, "433.075"},
        {"LPD", 69, "434.775"},
        {"LPD", 2, "433.1"},
        {"LPD", 38, "434.0"},
        {"LPD8", 1, "433.075"},
        {"LPD8", 8, "433.800"},
        {"PMR", 1, "446.00625"},
        {"PMR", 8, "446.09375"},
        {"PRS", 1, "476.425"},
        {"PRS", 40, "477.400"},
        {"PRS", 2, "476.450"},
        {"PRS", 24, "477.000"},
        {"UHF", 1, "476.4250"},
        {"UHF", 40, "477.4000"},
        {"UHF", 41, "476.4375"},
        {"UHF", 60, "476.9125"},
        {"UHF", 64, "477.0125"},
        {"UHF", 80, "477.4125"},
        {"UHF", 24, "477.0000"},
        {"UHF", 61, ""},
        {"UHF", 62, ""},
        {"UHF", 63, ""},
    };
    // The service and channel are printed with each failure, since one loop covers every case.
    for (const auto& c : cases) {
        EXPECT_EQ(service(c.service)->getFrequencies(c.channel).getSingleFrequency(), c.text)
            << c.service << ' ' << c.channel;
    }
}

}  // namespace
