#pragma once

#include "model/RadioTypeFunctions.h"

namespace bandora::radiotypes {

/// The UK CB plan: 27.59125 + 0.01 x channel, five decimals, padded to eight characters.
class CBUK : public RadioTypeFunctions {
public:
    static constexpr std::int32_t NUMBEROFCHANNELS = 40;
    static constexpr double MAXDEVIATION = 0.2;

    std::string toString() const override;
    std::int32_t getNumberOfChannels() const override;
    double getMaxDeviation() const override;
    std::string getFrequency(std::int32_t channel) const override;
    std::optional<std::string> getRemark(std::int32_t channel) const override;
};

}  // namespace bandora::radiotypes
