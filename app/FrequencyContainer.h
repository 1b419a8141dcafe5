#pragma once
#include <memory>
#include <string>

#include "model/FrequencyOutput.h"

namespace kit {
class Container;
}

namespace bandora {

/// Turns the description of one channel into the widgets of the "Channel" page: a row of
/// caption/value blocks and, when the channel has a remark, a remark box. Keeps no widget; each call
/// builds new ones, owned by the caller.
class FrequencyContainer {
public:
    explicit FrequencyContainer(const FrequencyOutput& output);

    /// The row of blocks, possibly empty: ship and shore (both present), or the one maritime frequency
    /// (only one present), then the frequency, then the tone.
    std::shared_ptr<kit::Container> getContainer() const;
    /// The remark in a wrapping label, or null when the remark is empty.
    std::shared_ptr<kit::Container> getRemarkContainer() const;

private:
    std::string ship;
    std::string shore;
    std::string singleFrequency;
    std::string tonecode;
    std::string remarks;
};

}  // namespace bandora
