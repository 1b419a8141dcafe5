/*
 * Declares the PMR radio type: eight channels, a maximum deviation of 0.2, and a per-channel
 * frequency text taken from a fixed formula.
 */
#pragma once

#include "model/RadioTypeFunctions.h"

namespace bandora::radiotypes {

/// PMR: 445.99375 + 0.0125 x channel, five decimals, no padding.
class PMR : public RadioTypeFunctions {
public:
    static constexpr std::int32_t NUMBEROFCHANNELS = 8;
    static constexpr double MAXDEVIATION = 0.2;

    std::string toString() const override;
    std::int32_t getNumberOfChannels() const override;
    double getMaxDeviation() const override;
    std::string getFrequency(std::int32_t channel) const override;
};

}  // namespace bandora::radiotypes
