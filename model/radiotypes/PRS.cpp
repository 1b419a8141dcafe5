/*
 * Turns PRS channel numbers into frequency texts from 476.4 + 0.025 x channel, rounded to three
 * decimals and padded to seven characters. All 40 texts are cached on first use and served by
 * channel, and channels outside 1 to 40 get an empty text.
 */
#include "model/radiotypes/PRS.h"

#include <array>

#include "model/FrequencyText.h"

namespace bandora::radiotypes {

namespace {

std::string computeFrequency(std::int32_t channel) {
    // Channel 1 gives 476.425, which is already seven characters; channel 40 sums to 477.4, which
    // the padding widens to seven.
    return padToWidth(formatReal(roundToDecimals(476.4 + static_cast<double>(channel) * 0.025, 3)), 7);
}

// Computed once on first use: the closest-channel search reads every channel's text per query.
const std::array<std::string, PRS::NUMBEROFCHANNELS>& frequencyTexts() {
    static const std::array<std::string, PRS::NUMBEROFCHANNELS> texts = [] {
        std::array<std::string, PRS::NUMBEROFCHANNELS> list;
        for (std::int32_t channel = 1; channel <= PRS::NUMBEROFCHANNELS; ++channel) {
            list[static_cast<std::size_t>(channel) - 1] = computeFrequency(channel);
        }
        return list;
    }();
    return texts;
}

}  // namespace

std::string PRS::toString() const {
    return "PRS";
}

std::int32_t PRS::getNumberOfChannels() const {
    return NUMBEROFCHANNELS;
}

double PRS::getMaxDeviation() const {
    return MAXDEVIATION;
}

std::string PRS::getFrequency(std::int32_t channel) const {
    if (channel < 1 || channel > NUMBEROFCHANNELS) return {};
    return frequencyTexts()[static_cast<std::size_t>(channel) - 1];
}

}  // namespace bandora::radiotypes
