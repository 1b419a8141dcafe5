#pragma once

#include "model/RadioTypeFunctions.h"

namespace bandora::radiotypes {

/// UHF CB: channels 1 to 40 at 476.4 + 0.025 x channel, channels 41 to 60 and 64 to 80 at
/// 475.4125 + 0.025 x channel (interleaved at 12.5 kHz), four decimals, padded to eight
/// characters. Channels 61 to 63 are channels of the service without a frequency.
class UHF : public RadioTypeFunctions {
public:
    static constexpr std::int32_t NUMBEROFCHANNELS = 80;
    static constexpr double MAXDEVIATION = 0.3;

    std::string toString() const override;
    std::int32_t getNumberOfChannels() const override;
    double getMaxDeviation() const override;
    std::string getFrequency(std::int32_t channel) const override;
    std::optional<std::string> getRemark(std::int32_t channel) const override;
};

}  // namespace bandora::radiotypes
