/*
 * Builds the 22 FRS/GMRS channel texts, taking the FRS texts for the first 14 and a formula for
 * the rest. It caches them on first use and adds remarks for three channels.
 */
#include "model/radiotypes/FRS_GMRS.h"

#include <array>

#include "model/FrequencyText.h"
#include "model/radiotypes/FRS.h"

namespace bandora::radiotypes {

namespace {

std::string computeFrequency(std::int32_t channel) {
    // A temporary FRS supplies channels 1 to 14; only 1 to 22 are passed in here, so the FRS
    // lookup never returns empty.
    if (channel <= 14) return padToWidth(FRS().getFrequency(channel), 8);
    // Channel 15 gives 462.55 and channel 22 gives 462.725, both padded to the same
    // eight-character width as the FRS texts.
    return padToWidth(formatReal(roundToDecimals(462.175 + static_cast<double>(channel) * 0.025, 4)), 8);
}

// Computed once on first use: the closest-channel search reads every channel's text per query.
const std::array<std::string, FRS_GMRS::NUMBEROFCHANNELS>& frequencyTexts() {
    static const std::array<std::string, FRS_GMRS::NUMBEROFCHANNELS> texts = [] {
        std::array<std::string, FRS_GMRS::NUMBEROFCHANNELS> list;
        for (std::int32_t channel = 1; channel <= FRS_GMRS::NUMBEROFCHANNELS; ++channel) {
            list[static_cast<std::size_t>(channel) - 1] = computeFrequency(channel);
        }
        return list;
    }();
    return texts;
}

}  // namespace

std::string FRS_GMRS::toString() const {
    return "FRS/GMRS";
}

std::int32_t FRS_GMRS::getNumberOfChannels() const {
    return NUMBEROFCHANNELS;
}

double FRS_GMRS::getMaxDeviation() const {
    return MAXDEVIATION;
}

std::string FRS_GMRS::getFrequency(std::int32_t channel) const {
    if (channel < 1 || channel > NUMBEROFCHANNELS) return {};
    return frequencyTexts()[static_cast<std::size_t>(channel) - 1];
}

std::optional<std::string> FRS_GMRS::getRemark(std::int32_t channel) const {
    switch (channel) {
        case 19:
        case 21:
            // Channels 19 and 21 share this text through the fall-through.
            return "Use not permitted near the Canadian border.";
        case 20:
            return "Often used as emergency and road information calling frequency with tone squelch of "
                   "141.3 Hz.";
        default:
            // Any other number, including one outside 1 to 22, gets an empty remark rather than
            // none.
            return std::string();
    }
}

}  // namespace bandora::radiotypes
