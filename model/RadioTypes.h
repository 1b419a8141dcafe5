#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/FindChannelOutput.h"
#include "model/FrequencyOutput.h"

namespace bandora {

/// One radio service as the catalogue and the main form see it. Frequencies are in MHz.
/// Every operation is const and raises nothing; results are fresh values the caller owns.
class RadioTypes {
public:
    virtual ~RadioTypes() = default;

    /// Display name, unique within the catalogue ("CB UK", "Marine VHF").
    virtual std::string toString() const = 0;
    /// Number of channels.
    virtual std::int32_t getNumberOfChannels() const = 0;
    /// Lowest and highest channel number.
    virtual std::array<std::int32_t, 2> getMinAndMaxChannelNumber() const = 0;
    /// The channel numbers in display order.
    virtual std::vector<std::int32_t> getChannels() const = 0;
    /// Description of a channel without a tone; empty texts for a channel the service lacks.
    virtual FrequencyOutput getFrequencies(std::int32_t channel) const = 0;
    /// Description of a channel with the tone of index tone (-1 for none).
    virtual FrequencyOutput getFrequencies(std::int32_t channel, std::int32_t tone) const = 0;
    /// The channel nearest to frequency, or nothing when frequency lies outside the service's
    /// search window (or is NaN).
    virtual std::optional<FindChannelOutput> getClosestChannel(double frequency) const = 0;
    /// Margin the search window adds on both sides of the frequency span, MHz.
    virtual double getMaxDeviation() const = 0;
    /// The frequency span the search window is built from, MHz.
    virtual std::array<double, 2> getMinAndMaxFrequency() const = 0;
};

}  // namespace bandora
