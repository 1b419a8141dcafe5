#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "model/FindChannelOutput.h"
#include "model/RadioTypes.h"

namespace bandora {

/// The process-wide catalogue of the eleven radio services in the fixed order CB, CB UK, FRS,
/// FRS/GMRS, KDR, LPD, LPD8, Marine VHF, PMR, PRS, UHF. Empty until getRadioTypeList is first
/// called; filled for the rest of the process after that. Used from the UI thread only.
class RadioTypeList {
public:
    RadioTypeList() = delete;

    /// The catalogue; the first call fills it, later calls return it unchanged. The catalogue
    /// owns the services; they live until the process ends.
    static const std::vector<std::unique_ptr<RadioTypes>>& getRadioTypeList();

    /// The first service whose display name equals name exactly; nullptr for an unknown or
    /// absent name and while the catalogue is empty.
    static const RadioTypes* getTypeByString(std::optional<std::string_view> name);

    /// The length of the longest display name (10, "Marine VHF"); 0 while the catalogue is empty.
    static std::int32_t getLongestStringLength();

    /// Each service's closest channel to frequency (MHz), in catalogue order, for the services
    /// whose search window holds it; at most one hit per service, not sorted.
    static std::vector<FindChannelOutput> getClosestChannel(double frequency);

private:
    static std::vector<std::unique_ptr<RadioTypes>>& radiotypelist();
};

}  // namespace bandora
