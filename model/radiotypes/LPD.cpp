/*
 * Computes the 69 LPD channel texts from one linear formula and caches them on first use.
 */
#include "model/radiotypes/LPD.h"

#include <array>

#include "model/FrequencyText.h"

namespace bandora::radiotypes {

namespace {

std::string computeFrequency(std::int32_t channel) {
    // Channel 1 gives 433.075 and channel 69 gives 434.775; rounding to three places keeps values
    // such as channel 38's 434.0 free of floating error.
    return formatReal(roundToDecimals(433.05 + static_cast<double>(channel) * 0.025, 3));
}

// Computed once on first use: the closest-channel search reads every channel's text per query.
const std::array<std::string, LPD::NUMBEROFCHANNELS>& frequencyTexts() {
    // Built once on the first getFrequency call; entry channel - 1 holds that channel's text.
    static const std::array<std::string, LPD::NUMBEROFCHANNELS> texts = [] {
        std::array<std::string, LPD::NUMBEROFCHANNELS> list;
        for (std::int32_t channel = 1; channel <= LPD::NUMBEROFCHANNELS; ++channel) {
            list[static_cast<std::size_t>(channel) - 1] = computeFrequency(channel);
        }
        return list;
    }();
    return texts;
}

}  // namespace

std::string LPD::toString() const {
    return "LPD";
}

std::int32_t LPD::getNumberOfChannels() const {
    return NUMBEROFCHANNELS;
}

double LPD::getMaxDeviation() const {
    return MAXDEVIATION;
}

std::string LPD::getFrequency(std::int32_t channel) const {
    // Out-of-range numbers return early, so the cache index stays within 0 to 68.
    if (channel < 1 || channel > NUMBEROFCHANNELS) return {};
    return frequencyTexts()[static_cast<std::size_t>(channel) - 1];
}

}  // namespace bandora::radiotypes
