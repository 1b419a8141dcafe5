/*
 * Holds up to five optional display texts for one channel and returns each as a reference. The
 * getters map an absent value to one shared empty string, and so does a frequency text "0".
 */
#include "model/FrequencyOutput.h"

#include <utility>

namespace bandora {

namespace {

// A function-local static, so the reference every getter returns stays valid after the call.
const std::string& emptyText() {
    static const std::string empty;
    return empty;
}

// "0" stands for "no frequency" in the four frequency fields; the remark keeps it.
const std::string& frequencyText(const std::optional<std::string>& field) {
    // Only the exact text "0" counts; "0.0" or " 0" are returned unchanged.
    if (!field || *field == "0") return emptyText();
    return *field;
}

}  // namespace

FrequencyOutput::FrequencyOutput(std::optional<std::string> ship, std::optional<std::string> shore,
                                 std::optional<std::string> singleFrequency,
                                 std::optional<std::string> tonecode)
    : ship(std::move(ship)),
      shore(std::move(shore)),
      singleFrequency(std::move(singleFrequency)),
      tonecode(std::move(tonecode)) {}

// Delegates to the four-text form, which leaves the remark absent, then sets it.
FrequencyOutput::FrequencyOutput(std::optional<std::string> ship, std::optional<std::string> shore,
                                 std::optional<std::string> singleFrequency,
                                 std::optional<std::string> tonecode, std::optional<std::string> remarks)
    : FrequencyOutput(std::move(ship), std::move(shore), std::move(singleFrequency), std::move(tonecode)) {
    this->remarks = std::move(remarks);
}

const std::string& FrequencyOutput::getShip() const {
    return frequencyText(ship);
}
const std::string& FrequencyOutput::getShore() const {
    return frequencyText(shore);
}
const std::string& FrequencyOutput::getSingleFrequency() const {
    return frequencyText(singleFrequency);
}
const std::string& FrequencyOutput::getTonecode() const {
    return frequencyText(tonecode);
}
const std::string& FrequencyOutput::getRemarks() const {
    return remarks ? *remarks : emptyText();
}

}  // namespace bandora
