#pragma once

#include <array>
#include <string_view>

#include "model/RadioTypeFunctions.h"

namespace bandora::radiotypes {

/// The 40-channel CB plan, a fixed table of texts (not in ascending order: channel 23 lies
/// above channels 24 and 25).
class CB : public RadioTypeFunctions {
public:
    static constexpr std::int32_t NUMBEROFCHANNELS = 40;
    static constexpr double MAXDEVIATION = 0.3;

    /// Channel texts in channel order; entry i holds channel i + 1.
    static const std::array<std::string_view, NUMBEROFCHANNELS> frequencieList;

    std::string toString() const override;
    std::int32_t getNumberOfChannels() const override;
    double getMaxDeviation() const override;
    std::string getFrequency(std::int32_t channel) const override;
};

}  // namespace bandora::radiotypes
