/*
 * Stores one row of the marine channel table. The constructor that takes a remark delegates to the
 * three-value form and then sets the optional remark.
 */
#include "model/MarineFrequency.h"

#include <utility>

namespace bandora {

MarineFrequency::MarineFrequency(std::int32_t channel, double shipFrequency, double shoreFrequency)
    : channel(channel), shipFrequency(shipFrequency), shoreFrequency(shoreFrequency) {}

MarineFrequency::MarineFrequency(std::int32_t channel, double shipFrequency, double shoreFrequency,
                                 std::optional<std::string> remarks)
    : MarineFrequency(channel, shipFrequency, shoreFrequency) {
    this->remarks = std::move(remarks);
}

const std::string& MarineFrequency::getRemarks() const {
    // Static, so the returned reference outlives the call when no remark is stored.
    static const std::string empty;
    return remarks ? *remarks : empty;
}

}  // namespace bandora
