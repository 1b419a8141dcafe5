#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/RadioTypes.h"

namespace bandora {

/// Shared base of the radio services: channels 1 to n, the frequency span read from the first
/// and last channel, the channel description and the closest-channel search. A service supplies
/// its name, channel count, search margin, channel frequency text and, if it has any, remarks.
/// Every call between these operations is virtual, so a service that replaces the channel list,
/// span or descriptions (the marine service) gets a search over its own data.
class RadioTypeFunctions : public RadioTypes {
public:
    /// {first channel's frequency, last channel's frequency} in channel order, read back from
    /// their texts; not necessarily the lowest and highest frequency of the service.
    std::array<double, 2> getMinAndMaxFrequency() const override;
    /// {1, getNumberOfChannels()}.
    std::array<std::int32_t, 2> getMinAndMaxChannelNumber() const override;
    /// 1, 2, ..., getNumberOfChannels().
    std::vector<std::int32_t> getChannels() const override;

    /// Frequency text of a channel, or the empty text for a number the service lacks.
    /// The first and last channel's texts are never empty.
    virtual std::string getFrequency(std::int32_t channel) const = 0;

    /// getFrequencies(channel, -1).
    FrequencyOutput getFrequencies(std::int32_t channel) const override;
    /// Empty ship and shore, the channel's frequency text, the tone text (empty for -1 or an
    /// index outside 1 to 38) and the remark when the service gives one.
    FrequencyOutput getFrequencies(std::int32_t channel, std::int32_t tone) const override;

    /// Remark of a channel; none in the base. A service with remarks gives a text (possibly
    /// empty) for every channel number.
    virtual std::optional<std::string> getRemark(std::int32_t channel) const;

    /// Nearest channel to frequency within [first - margin, last + margin], measured from the
    /// channel texts as shown. Ties go to the channel that comes first; a distance below
    /// 0.000001 MHz is exact and ends the search. Marine hits carry the matching side as label.
    std::optional<FindChannelOutput> getClosestChannel(double frequency) const override;
};

}  // namespace bandora
