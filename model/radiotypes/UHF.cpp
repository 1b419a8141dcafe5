/*
 * Gives UHF CB channels their frequency texts and remarks. Channels up to 40 step from 476.4 and
 * the higher ones from 475.4125, both by 0.025, rounded to four decimals and padded to eight
 * characters. Channels 61 to 63 get an empty text. All 80 texts are cached on first use, and
 * getRemark maps channel ranges and single channels to fixed Australian usage notes.
 */
#include "model/radiotypes/UHF.h"

#include <array>

#include "model/FrequencyText.h"

namespace bandora::radiotypes {

namespace {

std::string computeFrequency(std::int32_t channel) {
    // These three channels have no frequency, but their empty texts still fill cache slots, so
    // channel n stays at index n - 1 for every channel.
    if (channel >= 61 && channel <= 63) return {};
    // The second base interleaves the upper block between the lower channels: channel 41 gives
    // 475.4125 + 1.025 = 476.4375, halfway between channel 1 (476.425) and channel 2 (476.45).
    const double base = channel <= 40 ? 476.4 : 475.4125;
    return padToWidth(formatReal(roundToDecimals(base + static_cast<double>(channel) * 0.025, 4)), 8);
}

// Computed once on first use: the closest-channel search reads every channel's text per query.
const std::array<std::string, UHF::NUMBEROFCHANNELS>& frequencyTexts() {
    static const std::array<std::string, UHF::NUMBEROFCHANNELS> texts = [] {
        std::array<std::string, UHF::NUMBEROFCHANNELS> list;
        for (std::int32_t channel = 1; channel <= UHF::NUMBEROFCHANNELS; ++channel) {
            list[static_cast<std::size_t>(channel) - 1] = computeFrequency(channel);
        }
        return list;
    }();
    return texts;
}

}  // namespace

std::string UHF::toString() const {
    return "UHF";
}

std::int32_t UHF::getNumberOfChannels() const {
    return NUMBEROFCHANNELS;
}

double UHF::getMaxDeviation() const {
    return MAXDEVIATION;
}

std::string UHF::getFrequency(std::int32_t channel) const {
    if (channel < 1 || channel > NUMBEROFCHANNELS) return {};
    return frequencyTexts()[static_cast<std::size_t>(channel) - 1];
}

std::optional<std::string> UHF::getRemark(std::int32_t channel) const {
    // Both bounds are inclusive, so in(1, 4) covers channels 1, 2, 3 and 4.
    const auto in = [channel](std::int32_t low, std::int32_t high) {
        return channel >= low && channel <= high;
    };
    // The ranges and single channels tested below are disjoint (for example, 5 and 35 fall in the
    // gaps of the repeater ranges), so each channel matches at most one branch and the order of
    // the checks decides nothing.
    if (in(1, 4) || in(6, 8) || in(41, 48)) {
        return "Australia: Repeater channel, must be used in duplex mode. If you are not using a "
               "repeater it is recommended to choose another channel";
    }
    if (channel == 5 || channel == 35) return "Australia: Emergency use only. Don't use this channel!!";
    if (channel == 10) return "Australia: 4WD Clubs or Convoys and National Parks";
    if (channel == 11) return "Australia: Call Channel";
    if (channel == 18) return "Australia: Caravanners and Campers Convoy Channel";
    if (channel == 22 || channel == 23) {
        return "Australia: Telemetry & Telecommand Only (no voice & data)";
    }
    if (channel == 29) return "Australia: Pacific Hwy (NSW) & Bruce Hwy (Qld) Road Channel";
    if (in(31, 34) || in(36, 38) || in(71, 78)) {
        return "Australia: Repeater Input channel, must be used in duplex mode. If you are not using a "
               "repeater it is recommended to choose another channel";
    }
    if (channel == 40) return "Australia: Road safety channel Australia Wide";
    // Channels without a note, including those outside 1 to 80, get an engaged optional holding an
    // empty string, never an empty optional.
    return std::string();
}

}  // namespace bandora::radiotypes
