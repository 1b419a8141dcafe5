#pragma once

#include <cstdint>
#include <string>

namespace bandora {

/// The hit of the closest-tone search. Immutable; getters return the fields unchanged.
class FindSubchannelOutput {
public:
    /// @param subchannel tone index 1 to 38 (0 means no tone was nearer than the start distance)
    /// @param frequency tone frequency of that index as text, Hz
    /// @param exact the distance to the searched tone was below 0.0001 Hz
    FindSubchannelOutput(std::int32_t subchannel, std::string frequency, bool exact);

    std::int32_t getSubchannel() const { return subchannel; }
    const std::string& getFrequency() const { return frequency; }
    bool isExact() const { return exact; }

private:
    std::int32_t subchannel;
    std::string frequency;
    bool exact;
};

}  // namespace bandora
