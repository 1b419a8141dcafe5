/*
 * Serves the eight KDR channel texts from a constant table and gives remarks for channels 6 and 7.
 */
#include "model/radiotypes/KDR.h"

namespace bandora::radiotypes {

const std::array<std::string_view, KDR::NUMBEROFCHANNELS> KDR::channels{
    "444.600", "444.650", "444.800", "444.825", "444.850", "444.875", "444.925", "444.975",
};

std::string KDR::toString() const {
    return "KDR";
}

std::int32_t KDR::getNumberOfChannels() const {
    return NUMBEROFCHANNELS;
}

double KDR::getMaxDeviation() const {
    return MAXDEVIATION;
}

std::string KDR::getFrequency(std::int32_t channel) const {
    // Channel n reads entry n - 1; numbers outside 1 to 8 give the empty text.
    if (channel < 1 || channel > NUMBEROFCHANNELS) return {};
    return std::string(channels[static_cast<std::size_t>(channel) - 1]);
}

std::optional<std::string> KDR::getRemark(std::int32_t channel) const {
    switch (channel) {
        case 6:
            // The 444.975 named in this remark is channel 8's text.
            return "Recent additions and available for use in Sweden but not in Norway. May not be "
                   "available on older equipment, on these devices 444.975 is likely to be the frequency.";
        case 7:
            return "Recent additions and available for use in Sweden but not in Norway. May not be "
                   "available on older equipment.";
        default:
            // Every other number gets an empty remark, not none, as the base expects of a service
            // with remarks.
            return std::string();
    }
}

}  // namespace bandora::radiotypes
