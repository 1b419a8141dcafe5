/*
 * Serves the eight LPD8 channel texts, 433.075 to 433.800, from a constant table and gives no
 * remarks.
 */
#include "model/radiotypes/LPD8.h"

namespace bandora::radiotypes {

const std::array<std::string_view, LPD8::NUMBEROFCHANNELS> LPD8::channelList{
    "433.075", "433.100", "433.200", "433.300", "433.350", "433.475", "433.625", "433.800",
};

std::string LPD8::toString() const {
    return "LPD8";
}

std::int32_t LPD8::getNumberOfChannels() const {
    return NUMBEROFCHANNELS;
}

double LPD8::getMaxDeviation() const {
    return MAXDEVIATION;
}

std::string LPD8::getFrequency(std::int32_t channel) const {
    // Channel n reads entry n - 1; numbers outside 1 to 8 give the empty text.
    if (channel < 1 || channel > NUMBEROFCHANNELS) return {};
    return std::string(channelList[static_cast<std::size_t>(channel) - 1]);
}

}  // namespace bandora::radiotypes
