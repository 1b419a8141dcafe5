#include "model/radiotypes/FRS_GMRS.h"

#include "model/FrequencyText.h"
#include "model/radiotypes/FRS.h"

namespace bandora::radiotypes {

std::string FRS_GMRS::toString() const { return "FRS/GMRS"; }

std::int32_t FRS_GMRS::getNumberOfChannels() const { return NUMBEROFCHANNELS; }

double FRS_GMRS::getMaxDeviation() const { return MAXDEVIATION; }

std::string FRS_GMRS::getFrequency(std::int32_t channel) const {
    if (channel < 1 || channel > NUMBEROFCHANNELS) return {};
    if (channel <= 14) return padToWidth(FRS().getFrequency(channel), 8);
    return padToWidth(formatReal(roundToDecimals(462.175 + static_cast<double>(channel) * 0.025, 4)), 8);
}

std::optional<std::string> FRS_GMRS::getRemark(std::int32_t channel) const {
    switch (channel) {
        case 19:
        case 21: return "Use not permitted near the Canadian border.";
        case 20:
            return "Often used as emergency and road information calling frequency with tone squelch of "
                   "141.3 Hz.";
        default: return std::string();
    }
}

}  // namespace bandora::radiotypes
