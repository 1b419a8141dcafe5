#include "model/radiotypes/FRS.h"

#include "model/FrequencyText.h"

namespace bandora::radiotypes {

std::string FRS::toString() const { return "FRS"; }

std::int32_t FRS::getNumberOfChannels() const { return NUMBEROFCHANNELS; }

double FRS::getMaxDeviation() const { return MAXDEVIATION; }

std::string FRS::getFrequency(std::int32_t channel) const {
    if (channel < 1 || channel > NUMBEROFCHANNELS) return {};
    const double base = channel <= 7 ? 462.5375 : 467.3625;
    return formatReal(roundToDecimals(base + static_cast<double>(channel) * 0.025, 4));
}

}  // namespace bandora::radiotypes
