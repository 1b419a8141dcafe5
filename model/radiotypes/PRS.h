#pragma once

#include "model/RadioTypeFunctions.h"

namespace bandora::radiotypes {

/// PRS: 476.4 + 0.025 x channel, three decimals, padded to seven characters.
class PRS : public RadioTypeFunctions {
public:
    static constexpr std::int32_t NUMBEROFCHANNELS = 40;
    static constexpr double MAXDEVIATION = 0.3;

    std::string toString() const override;
    std::int32_t getNumberOfChannels() const override;
    double getMaxDeviation() const override;
    std::string getFrequency(std::int32_t channel) const override;
};

}  // namespace bandora::radiotypes
