#pragma once

#include "model/RadioTypeFunctions.h"

namespace bandora::radiotypes {

/// FRS: channels 1 to 7 at 462.5375 + 0.025 x channel, channels 8 to 14 at 467.3625 + 0.025 x
/// channel, four decimals, no padding.
class FRS : public RadioTypeFunctions {
public:
    static constexpr std::int32_t NUMBEROFCHANNELS = 14;
    static constexpr double MAXDEVIATION = 0.2;

    std::string toString() const override;
    std::int32_t getNumberOfChannels() const override;
    double getMaxDeviation() const override;
    std::string getFrequency(std::int32_t channel) const override;
};

}  // namespace bandora::radiotypes
