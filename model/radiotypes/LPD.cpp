#include "model/radiotypes/LPD.h"

#include "model/FrequencyText.h"

namespace bandora::radiotypes {

std::string LPD::toString() const { return "LPD"; }

std::int32_t LPD::getNumberOfChannels() const { return NUMBEROFCHANNELS; }

double LPD::getMaxDeviation() const { return MAXDEVIATION; }

std::string LPD::getFrequency(std::int32_t channel) const {
    if (channel < 1 || channel > NUMBEROFCHANNELS) return {};
    return formatReal(roundToDecimals(433.05 + static_cast<double>(channel) * 0.025, 3));
}

}  // namespace bandora::radiotypes
