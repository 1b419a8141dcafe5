#pragma once

#include <vector>

#include "model/MarineFrequency.h"
#include "model/RadioTypeFunctions.h"

namespace bandora::radiotypes {

/// The maritime VHF plan: 59 channels (0 to 28, 31, 60 to 88), most pairing a ship frequency
/// with a coast-station frequency 4.6 MHz higher. Replaces the base's channel list, range, span
/// and descriptions with its table; keeps the base's search, whose hits are labelled "Ship",
/// "Shore" or "Ship/shore".
class MarineVHF : public RadioTypeFunctions {
public:
    static constexpr double MAXDEVIATION = 0.3;

    /// The rows in table order. Built once on first use and never changed, so rows handed out
    /// by getMarineFrequency stay valid for the life of the process.
    static const std::vector<MarineFrequency>& frequencies();

    std::string toString() const override;
    /// The number of rows, 59 (not the highest channel number).
    std::int32_t getNumberOfChannels() const override;
    double getMaxDeviation() const override;
    /// The lowest and highest of all ship and shore frequencies: {156.0, 162.15}.
    std::array<double, 2> getMinAndMaxFrequency() const override;
    /// {0, channel of the last row} = {0, 88}.
    std::array<std::int32_t, 2> getMinAndMaxChannelNumber() const override;
    /// The channel of every row, in table order.
    std::vector<std::int32_t> getChannels() const override;
    /// The empty text for every channel: marine channels are described by getFrequencies only.
    std::string getFrequency(std::int32_t channel) const override;
    FrequencyOutput getFrequencies(std::int32_t channel) const override;
    /// Ship and shore texts (ddd.ddd), no single frequency, the tone text and the row's remark;
    /// for a channel the table lacks only the tone text, and no remark.
    FrequencyOutput getFrequencies(std::int32_t channel, std::int32_t tone) const override;

    /// The row of a channel, or nullptr when the table has none. The row belongs to the table.
    const MarineFrequency* getMarineFrequency(std::int32_t channel) const;

    /// formatReal of v padded to seven characters, without rounding: 156.05 gives 156.050.
    static std::string formatFrequency(double v);
};

}  // namespace bandora::radiotypes
