#pragma once

#include "model/RadioTypeFunctions.h"

namespace bandora::radiotypes {

/// LPD: 433.05 + 0.025 x channel, three decimals, no padding (so 433.1 and 434.0 are shorter
/// than their neighbours).
class LPD : public RadioTypeFunctions {
public:
    static constexpr std::int32_t NUMBEROFCHANNELS = 69;
    static constexpr double MAXDEVIATION = 0.4;

    std::string toString() const override;
    std::int32_t getNumberOfChannels() const override;
    double getMaxDeviation() const override;
    std::string getFrequency(std::int32_t channel) const override;
};

}  // namespace bandora::radiotypes
