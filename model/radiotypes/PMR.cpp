#include "model/radiotypes/PMR.h"

#include "model/FrequencyText.h"

namespace bandora::radiotypes {

std::string PMR::toString() const { return "PMR"; }

std::int32_t PMR::getNumberOfChannels() const { return NUMBEROFCHANNELS; }

double PMR::getMaxDeviation() const { return MAXDEVIATION; }

std::string PMR::getFrequency(std::int32_t channel) const {
    if (channel < 1 || channel > NUMBEROFCHANNELS) return {};
    return formatReal(roundToDecimals(445.99375 + static_cast<double>(channel) * 0.0125, 5));
}

}  // namespace bandora::radiotypes
