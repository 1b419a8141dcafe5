#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace bandora {

/// One row of the marine channel table: channel number, ship and coast-station frequency (MHz,
/// equal on a single-frequency channel) and the usage remark. Immutable.
class MarineFrequency {
public:
    /// A row without a remark.
    MarineFrequency(std::int32_t channel, double shipFrequency, double shoreFrequency);
    /// A row with a remark.
    MarineFrequency(std::int32_t channel, double shipFrequency, double shoreFrequency,
                    std::optional<std::string> remarks);

    std::int32_t getChannel() const { return channel; }
    double getShipFrequency() const { return shipFrequency; }
    double getShoreFrequency() const { return shoreFrequency; }
    /// The remark, or the empty text when the row has none.
    const std::string& getRemarks() const;

private:
    std::int32_t channel;
    double shipFrequency;
    double shoreFrequency;
    std::optional<std::string> remarks;
};

}  // namespace bandora
