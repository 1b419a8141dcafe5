#pragma once

#include "model/RadioTypeFunctions.h"

namespace bandora::radiotypes {

/// FRS/GMRS: channels 1 to 14 as FRS, channels 15 to 22 at 462.175 + 0.025 x channel, four
/// decimals, padded to eight characters. The last channel lies below channels 8 to 14, so the
/// search window (first to last channel) leaves those out.
class FRS_GMRS : public RadioTypeFunctions {
public:
    static constexpr std::int32_t NUMBEROFCHANNELS = 22;
    static constexpr double MAXDEVIATION = 0.3;

    std::string toString() const override;
    std::int32_t getNumberOfChannels() const override;
    double getMaxDeviation() const override;
    std::string getFrequency(std::int32_t channel) const override;
    std::optional<std::string> getRemark(std::int32_t channel) const override;
};

}  // namespace bandora::radiotypes
