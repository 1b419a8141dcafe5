#pragma once

#include <string>

namespace bandora {

/// One hit of the closest-channel search in one service. Immutable; getters return the fields
/// unchanged (marine channel 0 reads as "0").
class FindChannelOutput {
public:
    /// @param typeName display name of the service
    /// @param channel channel number in decimal
    /// @param frequency the frequency text that matched
    /// @param label "Ship", "Shore" or "Ship/shore" for a marine hit, empty otherwise
    /// @param exact the distance to the searched frequency was below 0.000001 MHz
    FindChannelOutput(std::string typeName, std::string channel, std::string frequency, std::string label,
                      bool exact);

    const std::string& getTypeName() const { return typeName; }
    const std::string& getChannel() const { return channel; }
    const std::string& getFrequency() const { return frequency; }
    const std::string& getLabel() const { return label; }
    bool isExact() const { return exact; }

private:
    std::string typeName;
    std::string channel;
    std::string frequency;
    std::string label;
    bool exact;
};

}  // namespace bandora
