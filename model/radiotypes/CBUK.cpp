/*
 * Builds the UK CB channel texts from a formula, caches all 40 on first use and adds remarks for
 * three channels.
 */
#include "model/radiotypes/CBUK.h"

#include <array>

#include "model/FrequencyText.h"

namespace bandora::radiotypes {

namespace {

std::string computeFrequency(std::int32_t channel) {
    // Rounding to five places strips the floating error of the multiply-add before formatting;
    // channel 1 gives 27.60125 and channel 40 gives 27.99125.
    return padToWidth(formatReal(roundToDecimals(27.59125 + static_cast<double>(channel) * 0.01, 5)), 8);
}

// Computed once on first use: the closest-channel search reads every channel's text per query.
const std::array<std::string, CBUK::NUMBEROFCHANNELS>& frequencyTexts() {
    // The lambda runs once, on the first getFrequency call, filling index channel - 1 for channels
    // 1 to 40.
    static const std::array<std::string, CBUK::NUMBEROFCHANNELS> texts = [] {
        std::array<std::string, CBUK::NUMBEROFCHANNELS> list;
        for (std::int32_t channel = 1; channel <= CBUK::NUMBEROFCHANNELS; ++channel) {
            list[static_cast<std::size_t>(channel) - 1] = computeFrequency(channel);
        }
        return list;
    }();
    return texts;
}

}  // namespace

std::string CBUK::toString() const {
    return "CB UK";
}

std::int32_t CBUK::getNumberOfChannels() const {
    return NUMBEROFCHANNELS;
}

double CBUK::getMaxDeviation() const {
    return MAXDEVIATION;
}

std::string CBUK::getFrequency(std::int32_t channel) const {
    if (channel < 1 || channel > NUMBEROFCHANNELS) return {};
    return frequencyTexts()[static_cast<std::size_t>(channel) - 1];
}

std::optional<std::string> CBUK::getRemark(std::int32_t channel) const {
    switch (channel) {
        case 9:
            return "UK: Emergency calling channel";
        case 14:
            return "UK: Calling channel";
        case 19:
            return "UK: Truckers' channel and secondary calling channel";
        default:
            // Other channels get an empty remark rather than none, so every channel number of this
            // service has remark text.
            return std::string();
    }
}

}  // namespace bandora::radiotypes
