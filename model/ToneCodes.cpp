/*
 * Looks up, formats and matches CTCSS tones from one constant table indexed 1 to 38, with index 0
 * and the value 0.0 serving as the answer for no tone.
 */
#include "model/ToneCodes.h"

#include <cmath>

#include "model/FrequencyText.h"

namespace bandora {

const std::array<double, 39> ToneCodes::frequencies{
    0.0,   67.0,  71.9,  74.4,  77.0,  79.7,  82.5,  85.4,  88.5,  91.5,  94.8,  97.4,  100.0,
    103.5, 107.2, 110.9, 114.8, 118.8, 123.0, 127.3, 131.8, 136.5, 141.3, 146.2, 151.4, 156.7,
    162.2, 167.9, 173.8, 179.9, 186.2, 192.8, 203.5, 210.7, 218.1, 225.7, 233.6, 241.8, 250.3,
};

std::int32_t ToneCodes::getNumberOfFrequencies() {
    return static_cast<std::int32_t>(frequencies.size()) - 1;
}

double ToneCodes::getFrequency(std::int32_t index) {
    if (index >= 1 && index <= 38) return frequencies[static_cast<std::size_t>(index)];
    return 0.0;
}

std::string ToneCodes::getFrequencyString(std::int32_t index) {
    const double hz = getFrequency(index);
    // 0.0 comes back only for an index outside 1 to 38, so such indexes map to the empty text.
    if (hz == 0.0) return {};
    return formatReal(hz);
}

std::optional<FindSubchannelOutput> ToneCodes::getClosestChannel(double hz) {
    const double min = getFrequency(1) - 20;
    const double max = getFrequency(getNumberOfFrequencies()) + 20;
    // The window is 47.0 to 270.3 Hz; the negated form also rejects NaN, for which both
    // comparisons are false.
    if (!(min <= hz && hz <= max)) return std::nullopt;

    std::int32_t closestIndex = 0;
    // Starting above any in-window distance makes the first tone always the first candidate; the
    // strict less-than keeps the lower index on ties.
    double closestDistance = 9999999.9;
    bool exact = false;
    std::string closestText;
    for (std::int32_t i = 0; i < getNumberOfFrequencies(); ++i) {
        const double tone = frequencies[static_cast<std::size_t>(i) + 1];
        const double distance = std::fabs(hz - tone);
        if (distance < closestDistance) {
            closestDistance = distance;
            // Counter i reads table element i + 1, so the reported index is 1-based; for example,
            // hz 100.0 stops at index 12 as exact.
            closestIndex = i + 1;
            closestText = formatReal(tone);
            if (distance < 0.0001) {
                exact = true;
                break;
            }
        }
    }
    return FindSubchannelOutput(closestIndex, closestText, exact);
}

}  // namespace bandora
