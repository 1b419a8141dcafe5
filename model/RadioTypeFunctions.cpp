/*
 * Builds shared service behaviour on a few per-service calls: channel count, frequency text,
 * remark, maximum deviation and name. Channels are numbered 1 to count, and the frequency span is
 * read from the texts of the first and last channels. The closest-channel search rejects
 * frequencies outside that span widened by the deviation, then walks getChannels in order, reading
 * each channel through getFrequencies.
 */
#include "model/RadioTypeFunctions.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <utility>

#include "model/FrequencyText.h"
#include "model/ToneCodes.h"

namespace bandora {

namespace {

// Sixteen characters hold any int32 in decimal, sign included.
std::string decimal(std::int32_t value) {
    std::array<char, 16> buffer;
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return std::string(buffer.data(), result.ptr);
}

}  // namespace

std::array<double, 2> RadioTypeFunctions::getMinAndMaxFrequency() const {
    const std::vector<std::int32_t> channels = getChannels();
    const std::int32_t count = getNumberOfChannels();
    // A service that broke its own contract (no channels, or a first or last text that does
    // not read back) gets a NaN span, which keeps it out of every search instead of failing.
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    // The size check keeps channels[count - 1] in range when getChannels yields fewer entries than
    // the count.
    if (count < 1 || channels.size() < static_cast<std::size_t>(count)) return {nan, nan};
    try {
        return {parseReal(getFrequency(channels[0])),
                parseReal(getFrequency(channels[static_cast<std::size_t>(count) - 1]))};
    } catch (const NumberFormatError&) {
        return {nan, nan};
    }
}

std::array<std::int32_t, 2> RadioTypeFunctions::getMinAndMaxChannelNumber() const {
    return {1, getNumberOfChannels()};
}

std::vector<std::int32_t> RadioTypeFunctions::getChannels() const {
    // A service's channel count never changes, so it is asked once rather than per element.
    const std::int32_t count = getNumberOfChannels();
    // A negative count gives an empty list rather than a huge size; a count of 3 gives {1, 2, 3}.
    std::vector<std::int32_t> channels(static_cast<std::size_t>(std::max(count, 0)));
    for (std::int32_t i = 0; i < count; ++i) channels[static_cast<std::size_t>(i)] = i + 1;
    return channels;
}

FrequencyOutput RadioTypeFunctions::getFrequencies(std::int32_t channel) const {
    // A tone of -1 means no tone, which leaves the tone text empty.
    return getFrequencies(channel, -1);
}

FrequencyOutput RadioTypeFunctions::getFrequencies(std::int32_t channel, std::int32_t tone) const {
    std::string toneText = tone == -1 ? std::string() : ToneCodes::getFrequencyString(tone);
    std::string frequency = getFrequency(channel);
    std::optional<std::string> remark = getRemark(channel);
    // Ship and shore are passed as present but empty texts; the remark form is used only when the
    // service has a remark.
    if (remark) {
        return FrequencyOutput(std::string(), std::string(), std::move(frequency), std::move(toneText),
                               std::move(remark));
    }
    return FrequencyOutput(std::string(), std::string(), std::move(frequency), std::move(toneText));
}

std::optional<std::string> RadioTypeFunctions::getRemark(std::int32_t) const {
    return std::nullopt;
}

std::optional<FindChannelOutput> RadioTypeFunctions::getClosestChannel(double frequency) const {
    const std::array<double, 2> span = getMinAndMaxFrequency();
    // With a NaN span both bounds are NaN, every comparison below is false, and the search returns
    // nothing.
    const double min = span[0] - getMaxDeviation();
    const double max = span[1] + getMaxDeviation();
    if (!(min <= frequency && frequency <= max)) return std::nullopt;

    const auto distanceTo = [frequency](const std::string& text) {
        return std::fabs(frequency - parseReal(text));
    };

    // Any real distance beats this starting value, so the first channel that has a text is taken.
    double closestDistance = 999999.9;
    std::int32_t closestChannel = 0;
    std::string closestLabel;
    std::string closestFrequency;
    bool exact = false;
    for (const std::int32_t channel : getChannels()) {
        const FrequencyOutput out = getFrequencies(channel);
        const std::string& single = out.getSingleFrequency();
        const std::string& ship = out.getShip();
        const std::string& shore = out.getShore();
        // Channels whose three texts are all empty or "0" are skipped.
        if (single.empty() && ship.empty() && shore.empty()) continue;

        const char* label = "";
        const std::string* text = nullptr;
        double distance = 0.0;
        if (!single.empty()) {
            text = &single;
            distance = distanceTo(single);
        } else if (shore == ship) {
            text = &ship;
            distance = distanceTo(ship);
            label = "Ship/shore";
        } else if (!ship.empty() && !shore.empty()) {
            const double shipDistance = distanceTo(ship);
            const double shoreDistance = distanceTo(shore);
            // On equal distances, Shore wins.
            if (shipDistance < shoreDistance) {
                label = "Ship";
                distance = shipDistance;
                text = &ship;
            } else {
                label = "Shore";
                distance = shoreDistance;
                text = &shore;
            }
        } else if (ship.empty()) {
            text = &shore;
            distance = distanceTo(shore);
            label = "Shore";
        } else {
            text = &ship;
            distance = distanceTo(ship);
            label = "Ship";
        }

        // The strict comparison keeps the earlier channel on a tie.
        if (distance < closestDistance) {
            closestDistance = distance;
            closestChannel = channel;
            closestLabel = label;
            closestFrequency = *text;
            // A distance below 0.000001 MHz ends the walk at once, so later channels are not read.
            if (distance < 0.000001) {
                exact = true;
                break;
            }
        }
    }
    // When every channel was skipped, the result names channel "0" with an empty frequency and
    // label.
    return FindChannelOutput(toString(), decimal(closestChannel), std::move(closestFrequency),
                             std::move(closestLabel), exact);
}

}  // namespace bandora
