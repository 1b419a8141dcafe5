/*
 * Turns PMR channel numbers into frequency texts. Each text is computed once from 445.99375 +
 * 0.0125 x channel, rounded to five decimals, and cached in a table on first call. getFrequency
 * reads that table and answers channels outside 1 to 8 with an empty text.
 */
#include "model/radiotypes/PMR.h"

#include <array>

#include "model/FrequencyText.h"

namespace bandora::radiotypes {

namespace {

std::string computeFrequency(std::int32_t channel) {
    // Channel 8 gives 445.99375 + 0.1 = 446.09375; the rounding removes floating-point noise from
    // the sum before it is formatted.
    return formatReal(roundToDecimals(445.99375 + static_cast<double>(channel) * 0.0125, 5));
}

// Computed once on first use: the closest-channel search reads every channel's text per query.
const std::array<std::string, PMR::NUMBEROFCHANNELS>& frequencyTexts() {
    static const std::array<std::string, PMR::NUMBEROFCHANNELS> texts = [] {
        std::array<std::string, PMR::NUMBEROFCHANNELS> list;
        for (std::int32_t channel = 1; channel <= PMR::NUMBEROFCHANNELS; ++channel) {
            // Channels start at 1, so channel n is stored at index n - 1.
            list[static_cast<std::size_t>(channel) - 1] = computeFrequency(channel);
        }
        return list;
    }();
    return texts;
}

}  // namespace

std::string PMR::toString() const {
    return "PMR";
}

std::int32_t PMR::getNumberOfChannels() const {
    return NUMBEROFCHANNELS;
}

double PMR::getMaxDeviation() const {
    return MAXDEVIATION;
}

std::string PMR::getFrequency(std::int32_t channel) const {
    // Out-of-range channels return an empty text instead of indexing past the cached array.
    if (channel < 1 || channel > NUMBEROFCHANNELS) return {};
    return frequencyTexts()[static_cast<std::size_t>(channel) - 1];
}

}  // namespace bandora::radiotypes
