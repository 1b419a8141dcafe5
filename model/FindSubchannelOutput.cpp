/*
 * Builds the closest-tone search result, moving the frequency text into its field.
 */
#include "model/FindSubchannelOutput.h"

#include <utility>

namespace bandora {

FindSubchannelOutput::FindSubchannelOutput(std::int32_t subchannel, std::string frequency, bool exact)
    : subchannel(subchannel), frequency(std::move(frequency)), exact(exact) {}

}  // namespace bandora
