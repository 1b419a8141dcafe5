/*
 * Computes the 14 FRS channel texts from two linear runs and caches them on first use for the
 * shared base.
 */
#include "model/radiotypes/FRS.h"

#include <array>

#include "model/FrequencyText.h"

namespace bandora::radiotypes {

namespace {

std::string computeFrequency(std::int32_t channel) {
    // Channels 1 to 7 run from 462.5625 to 462.7125 and channels 8 to 14 from 467.5625 to
    // 467.7125, 0.025 apart.
    const double base = channel <= 7 ? 462.5375 : 467.3625;
    // Rounding to four places removes floating error from the multiply-add, so formatReal sees the
    // intended value.
    return formatReal(roundToDecimals(base + static_cast<double>(channel) * 0.025, 4));
}

// Computed once on first use: the closest-channel search reads every channel's text per query.
const std::array<std::string, FRS::NUMBEROFCHANNELS>& frequencyTexts() {
    static const std::array<std::string, FRS::NUMBEROFCHANNELS> texts = [] {
        std::array<std::string, FRS::NUMBEROFCHANNELS> list;
        for (std::int32_t channel = 1; channel <= FRS::NUMBEROFCHANNELS; ++channel) {
            list[static_cast<std::size_t>(channel) - 1] = computeFrequency(channel);
        }
        return list;
    }();
    return texts;
}

}  // namespace

std::string FRS::toString() const {
    return "FRS";
}

std::int32_t FRS::getNumberOfChannels() const {
    return NUMBEROFCHANNELS;
}

double FRS::getMaxDeviation() const {
    return MAXDEVIATION;
}

std::string FRS::getFrequency(std::int32_t channel) const {
    // Numbers outside 1 to 14 give the empty text without touching the cache.
    if (channel < 1 || channel > NUMBEROFCHANNELS) return {};
    return frequencyTexts()[static_cast<std::size_t>(channel) - 1];
}

}  // namespace bandora::radiotypes
