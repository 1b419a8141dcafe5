#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "model/FindSubchannelOutput.h"

namespace bandora {

/// The 38 standard CTCSS tones, numbered 1 to 38 in rising frequency (Hz). Class-wide only.
class ToneCodes {
public:
    ToneCodes() = delete;

    /// Element 0 is 0.0 and never a tone; elements 1 to 38 are the tones in Hz.
    static const std::array<double, 39> frequencies;

    /// 38: the table's size minus its unused element 0.
    static std::int32_t getNumberOfFrequencies();

    /// The tone of index 1 to 38 in Hz; 0.0 for every other index.
    static double getFrequency(std::int32_t index);

    /// formatReal of the tone (67.0, 100.0, 250.3); empty for an index outside 1 to 38.
    static std::string getFrequencyString(std::int32_t index);

    /// The tone nearest to hz, searched only within 20 Hz below the first and above the last
    /// tone (bounds included); nothing outside that window or for NaN. Ties go to the lower
    /// index; a distance below 0.0001 Hz is exact and ends the search.
    static std::optional<FindSubchannelOutput> getClosestChannel(double hz);
};

}  // namespace bandora
