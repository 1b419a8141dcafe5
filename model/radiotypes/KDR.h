#pragma once

#include <array>
#include <string_view>

#include "model/RadioTypeFunctions.h"

namespace bandora::radiotypes {

/// KDR: a fixed table of eight texts.
class KDR : public RadioTypeFunctions {
public:
    static constexpr std::int32_t NUMBEROFCHANNELS = 8;
    static constexpr double MAXDEVIATION = 0.3;

    /// Channel texts in channel order; entry i holds channel i + 1.
    static const std::array<std::string_view, NUMBEROFCHANNELS> channels;

    std::string toString() const override;
    std::int32_t getNumberOfChannels() const override;
    double getMaxDeviation() const override;
    std::string getFrequency(std::int32_t channel) const override;
    std::optional<std::string> getRemark(std::int32_t channel) const override;
};

}  // namespace bandora::radiotypes
