/*
 * Builds the immutable closest-channel search result, moving each text argument into its field.
 */
#include "model/FindChannelOutput.h"

#include <utility>

namespace bandora {

FindChannelOutput::FindChannelOutput(std::string typeName, std::string channel, std::string frequency,
                                     std::string label, bool exact)
    : typeName(std::move(typeName)),
      channel(std::move(channel)),
      frequency(std::move(frequency)),
      label(std::move(label)),
      exact(exact) {}

}  // namespace bandora
