#include "model/radiotypes/PRS.h"

#include "model/FrequencyText.h"

namespace bandora::radiotypes {

std::string PRS::toString() const { return "PRS"; }

std::int32_t PRS::getNumberOfChannels() const { return NUMBEROFCHANNELS; }

double PRS::getMaxDeviation() const { return MAXDEVIATION; }

std::string PRS::getFrequency(std::int32_t channel) const {
    if (channel < 1 || channel > NUMBEROFCHANNELS) return {};
    return padToWidth(formatReal(roundToDecimals(476.4 + static_cast<double>(channel) * 0.025, 3)), 7);
}

}  // namespace bandora::radiotypes
