#pragma once

#include <optional>
#include <string>

namespace bandora {

/// The description of one channel of one service for display: five texts, each of which may be
/// absent. Immutable; the getters never yield an absent value, only the empty text.
class FrequencyOutput {
public:
    /// Ship, shore, single frequency and tone code; the remark stays absent.
    FrequencyOutput(std::optional<std::string> ship, std::optional<std::string> shore,
                    std::optional<std::string> singleFrequency, std::optional<std::string> tonecode);

    /// As the four-text form, then the remark.
    FrequencyOutput(std::optional<std::string> ship, std::optional<std::string> shore,
                    std::optional<std::string> singleFrequency, std::optional<std::string> tonecode,
                    std::optional<std::string> remarks);

    /// Ship frequency of a marine channel (MHz); empty when absent or exactly "0".
    const std::string& getShip() const;
    /// Coast-station frequency of a marine channel (MHz); empty when absent or exactly "0".
    const std::string& getShore() const;
    /// Channel frequency of a non-marine service (MHz); empty when absent or exactly "0".
    const std::string& getSingleFrequency() const;
    /// Chosen CTCSS tone (Hz); empty when absent or exactly "0".
    const std::string& getTonecode() const;
    /// Remark of the channel; empty when absent. A remark "0" is returned as it is.
    const std::string& getRemarks() const;

private:
    std::optional<std::string> ship;
    std::optional<std::string> shore;
    std::optional<std::string> singleFrequency;
    std::optional<std::string> tonecode;
    std::optional<std::string> remarks;
};

}  // namespace bandora
