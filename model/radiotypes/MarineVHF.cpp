/*
 * Describes marine VHF channels as rows of channel number, ship frequency, shore frequency and
 * remark. The rows sit in one static table built on first use from a constant array, next to a
 * parallel cache of their formatted texts. The channel numbers are not 1 to n, so the class
 * replaces the channel list, number range, frequency span and descriptions, and its per-channel
 * frequency text is always empty. A description looks up the row by channel number and takes its
 * cached ship and shore texts by the row's position in the table.
 */
#include "model/radiotypes/MarineVHF.h"

#include <iterator>
#include <utility>

#include "model/FrequencyText.h"
#include "model/ToneCodes.h"

namespace bandora::radiotypes {

namespace {

// One source row: channel number, ship and shore frequency in MHz, and a remark that is a string
// literal, so the pointer stays valid for the whole run.
struct Row {
    std::int32_t channel;
    double ship;
    double shore;
    const char* remarks;
};

// There are 59 rows in ascending channel order with unique numbers and gaps (29, 30 and 32 to 59
// are absent); a row with one frequency repeats it as ship and shore. The last row's channel is
// the upper bound given by getMinAndMaxChannelNumber.
const Row rows[] = {
    {0, 156.000, 160.600, "UK: private / coast guard"},
    {1, 156.050, 160.650, "Public correspondence. Port operations."},
    {2, 156.100, 160.700, "Public correspondence. Port operations."},
    {3, 156.150, 160.750,
     "Public correspondence. Port operations. USA: Illegal for public use! Simplex "
     "channel 3A uses same frequency (156.150)."},
    {4, 156.200, 160.800,
     "Public correspondence. Port operations. Simplex channel 4A uses same frequency "
     "(156.200) and is used for Coast guard on the Pacific coast and Commercial "
     "fishing on the East coast"},
    {5, 156.250, 160.850,
     "Public correspondence. Simplex channel 5A uses the same frequency (156.250) and "
     "is usted for Port operation and VTS in Seattle"},
    {6, 156.300, 156.300, "Inter-ship safety"},
    {7, 156.350, 160.950,
     "Public correspondence. Port operations. Simplex channel 7A uses same frequency "
     "(156.350) and can be used commercial."},
    {8, 156.400, 156.400, "Ship-to-ship"},
    {9, 156.450, 156.450, "Boater calling channel, commercial & non-commercial"},
    {10, 156.500, 156.500, "Commercial, Ship-to-ship Port Operation"},
    {11, 156.550, 156.550, "Commercial, Port operation"},
    {12, 156.600, 156.600, "Port operation"},
    {13, 156.650, 156.650, "Inter-ship Navigation Safety (Bridge-to-bridge"},
    {14, 156.700, 156.700, "Port operation"},
    {15, 156.750, 156.750, "Max 1W. Intraship Ship-to-ship Port Operations"},
    {16, 156.800, 156.800, "International Distress, Safety and Calling"},
    {17, 156.850, 156.850, "Max 1W. Intraship Ship-to-ship Port Operations"},
    {18, 156.900, 161.500,
     "Public correspondence. Port operations. Simplex channel 18A uses same frequency "
     "(156.900) and is used for commercial use in the US."},
    {19, 156.950, 161.550,
     "Public correspondence. Port operations. Simplex channel 19A uses same frequency "
     "(156.950) and is used for commercial use in the US."},
    {20, 157.000, 161.600,
     "Public correspondence. Port operations. Simplex channel 20A uses same frequency "
     "(157.000) and is used for Port operation"},
    {21, 157.050, 161.650,
     "Public correspondence. Port operations. Simplex channel 21A uses same frequency "
     "(157.050) and is in the US used for US Government only and the Canadian Coast "
     "Guard."},
    {22, 157.100, 161.700,
     "Public correspondence. Port operations. Simplex channel 22A uses same frequency "
     "(157.100) and is used in the US and Canadian Coast Guard Liaison and aritime "
     "Safety Information Broadcasts announced on channel 16"},
    {23, 157.150, 161.750,
     "Public correspondence. Port operations. Simplex channel 23A uses same frequency "
     "(157.150) and is in the US used for US Government only"},
    {24, 157.200, 161.800, "Public correspondence. Port operations."},
    {25, 157.250, 161.850, "Public correspondence. Port operations."},
    {26, 157.300, 161.900, "Public correspondence. Port operations."},
    {27, 157.350, 161.950, "Public correspondence. Port operations."},
    {28, 157.400, 162.000, "Public correspondence. Port operations."},
    {31, 157.550, 162.150, "Marina channel."},
    {60, 156.025, 160.625, "Public correspondence. Port operations."},
    {61, 156.075, 160.675,
     "Public correspondence. Port operations. In US illegal for public use. Simplex "
     "channel 61A uses same frequency (156.075) and is used on the Public coast for "
     "Coast guard and East coast for commercial fishing only"},
    {62, 156.125, 160.725,
     "Public correspondence. Port operations. Simplex channel 62A uses same frequency "
     "(156.125) and is used on the Public coast for Coast guard and East coast for "
     "commercial fishing only"},
    {63, 156.175, 160.775,
     "Public correspondence. Port operations. Simplex channel 63A uses same frequency "
     "(156.175) and is used for Port operation and Commercial. VTS in selected areas"},
    {64, 156.225, 160.825,
     "Public correspondence. Port operations. Simplex channel 64A uses same frequency "
     "(156.225) and is used for Public correspondence (Marine Operator), Port "
     "operation, ship movement"},
    {65, 156.275, 160.875,
     "Public correspondence. Port operations. Simplex channel 65A uses same frequency "
     "(156.275) and is used for Port operation"},
    {66, 156.325, 160.925,
     "Public correspondence. Port operations. Simplex channel 66A uses same frequency "
     "(156.325) and is used for Port operation"},
    {67, 156.375, 156.375, "VTS (Ship-to-ship + Port operations). US: Commercial"},
    {68, 156.425, 156.425, "Port Operations. In US Non-commercial"},
    {69, 156.475, 156.475,
     "Inter-ship, Port operations and Ship movement. US: Non-commercial "
     "(Recreational). Canada: Commercial fishing only."},
    {70, 156.525, 156.525, "Digital selective calling (voice communications not allowed)"},
    {71, 156.575, 156.575, "Port operations and Ship movement. US, Canada: Non-commercial"},
    {72, 156.625, 156.625, "Non-commercial ship-to-ship"},
    {73, 156.675, 156.675, "Inter-ship. Port operation and Ship movement"},
    {74, 156.725, 156.725, "Inter-ship. Port operation and Ship movement"},
    {75, 156.775, 156.775, "Max 1W. Port operation (inter-ship only)"},
    {76, 156.825, 156.825, "Max 1W. Port operation (inter-ship only)"},
    {77, 156.875, 156.875, "Max 1W. Port operation. Ship-to-ship"},
    {78, 156.925, 161.525,
     "Public correspondence. Port operation. Simplex channel 78A uses same frequency "
     "(156.925) and is used for Non-commercial use in the US"},
    {79, 156.975, 161.575,
     "Public correspondence. Port operation. Simplex channel 79A uses same frequency "
     "(156.975) and is used for commercial use in the US"},
    {80, 157.025, 161.625,
     "Port operation, Ship movement. Simplex channel 80A uses same frequency (157.025) "
     "and is used for commercial use"},
    {81, 157.075, 161.675,
     "Port operation, Ship movement. Simplex channel 81A uses same frequency (157.075) "
     "and is used in the US for US Government Only. Environmental protection "
     "operations and in Canada for the Canadian Coast Guard only"},
    {82, 157.125, 161.725,
     "Public correspondence. Port operation. Simplex channel 82A uses same frequency "
     "(157.125) and is used in the US for Government only and in Canada for the "
     "Canadian Coast Guard only"},
    {83, 157.175, 161.775,
     "Public correspondence. Port operation. Simplex channel 83A uses same frequency "
     "(157.175) and is used in the US for Government only and in Canada for the "
     "Canadian Coast Guard only"},
    {84, 157.225, 161.825, "Public correspondence. Port operation"},
    {85, 157.275, 161.875, "Public correspondence. Port operation"},
    {86, 157.325, 161.925, "Public correspondence. Port operation"},
    {87, 157.375, 157.375,
     "Public correspondence. Port operation. Simplex channel 87A uses same frequency "
     "(157.375) and is used for public correspondence"},
    {88, 157.425, 157.425, "Commercial. Intership only. Simplex channel 88A uses same frequency (157.425)"},
};

// The formatted ship and shore texts of one row, kept at the same position as that row in
// frequencies().
struct RowTexts {
    std::string ship;
    std::string shore;
};

// The rows' texts, written once on first use: the closest-channel search reads them per query.
const std::vector<RowTexts>& rowTexts() {
    // Built once by iterating frequencies() in order, so entry i holds the texts of
    // frequencies()[i]; getFrequencies relies on that alignment.
    static const std::vector<RowTexts> texts = [] {
        std::vector<RowTexts> list;
        for (const MarineFrequency& row : MarineVHF::frequencies()) {
            list.push_back({MarineVHF::formatFrequency(row.getShipFrequency()),
                            MarineVHF::formatFrequency(row.getShoreFrequency())});
        }
        return list;
    }();
    return texts;
}

}  // namespace

const std::vector<MarineFrequency>& MarineVHF::frequencies() {
    // Static local, so the vector is built once and its elements never move; getMarineFrequency
    // hands out pointers into it and getFrequencies turns them back into indexes.
    static const std::vector<MarineFrequency> table = [] {
        std::vector<MarineFrequency> list;
        // Reserving the row count means emplace_back never reallocates during the fill.
        list.reserve(std::size(rows));
        for (const Row& row : rows) list.emplace_back(row.channel, row.ship, row.shore, row.remarks);
        return list;
    }();
    return table;
}

std::string MarineVHF::toString() const {
    return "Marine VHF";
}

std::int32_t MarineVHF::getNumberOfChannels() const {
    // The count of table rows, 59, which is not the highest channel number.
    return static_cast<std::int32_t>(frequencies().size());
}

double MarineVHF::getMaxDeviation() const {
    return MAXDEVIATION;
}

std::array<double, 2> MarineVHF::getMinAndMaxFrequency() const {
    // The starting values lie outside every table value, so the first row sets both bounds. Ship
    // and shore of every row are scanned because the minimum comes from a ship value and the
    // maximum from a shore value: 156.000 (channel 0 ship) to 162.150 (channel 31 shore).
    double min = 999.9;
    double max = 0;
    for (const MarineFrequency& row : frequencies()) {
        if (row.getShipFrequency() < min) min = row.getShipFrequency();
        if (row.getShipFrequency() > max) max = row.getShipFrequency();
        if (row.getShoreFrequency() < min) min = row.getShoreFrequency();
        if (row.getShoreFrequency() > max) max = row.getShoreFrequency();
    }
    return {min, max};
}

std::array<std::int32_t, 2> MarineVHF::getMinAndMaxChannelNumber() const {
    // The lower bound is fixed at 0, the first row's channel; the upper bound is the last row's
    // channel, 88, which is the highest only while the rows stay in ascending order.
    return {0, frequencies().back().getChannel()};
}

std::vector<std::int32_t> MarineVHF::getChannels() const {
    const std::vector<MarineFrequency>& table = frequencies();
    // Sized by the virtual channel count, which here equals the table size, so the loop copies
    // every row's number in table order: 0 to 28, 31, 60 to 88.
    std::vector<std::int32_t> channels(static_cast<std::size_t>(getNumberOfChannels()));
    for (std::size_t i = 0; i < channels.size() && i < table.size(); ++i) {
        channels[i] = table[i].getChannel();
    }
    return channels;
}

// Marine descriptions come from the row table through the overrides below, so this per-channel
// text is empty for every number.
std::string MarineVHF::getFrequency(std::int32_t) const {
    return {};
}

FrequencyOutput MarineVHF::getFrequencies(std::int32_t channel) const {
    return getFrequencies(channel, -1);
}

FrequencyOutput MarineVHF::getFrequencies(std::int32_t channel, std::int32_t tone) const {
    // Linear lookup by channel number; it gives nullptr for numbers missing from the table, such
    // as 29 or 100.
    const MarineFrequency* row = getMarineFrequency(channel);
    // -1 means no tone; any other index outside 1 to 38 also yields the empty text through
    // ToneCodes.
    std::string toneText = tone == -1 ? std::string() : ToneCodes::getFrequencyString(tone);
    if (row != nullptr) {
        // The pointer difference gives the row's position in frequencies(), which is also its
        // position in rowTexts(); for channel 31 that position is 29.
        const RowTexts& texts = rowTexts()[static_cast<std::size_t>(row - frequencies().data())];
        // Ship and shore get the cached texts, the single-frequency slot stays empty, and the
        // row's remark is passed on.
        return FrequencyOutput(texts.ship, texts.shore, std::string(), std::move(toneText),
                               row->getRemarks());
    }
    // For an unknown channel all frequency texts are empty, the tone text is still given, and no
    // remark argument is passed.
    return FrequencyOutput(std::string(), std::string(), std::string(), std::move(toneText));
}

const MarineFrequency* MarineVHF::getMarineFrequency(std::int32_t channel) const {
    // Channel numbers are unique in the table, so the first match is the only one; the returned
    // pointer lives as long as the static table.
    for (const MarineFrequency& row : frequencies()) {
        if (row.getChannel() == channel) return &row;
    }
    return nullptr;
}

std::string MarineVHF::formatFrequency(double v) {
    // Formats with formatReal and pads to seven characters, the width of a text such as "156.025";
    // rowTexts uses this for both columns.
    return padToWidth(formatReal(v), 7);
}

}  // namespace bandora::radiotypes
