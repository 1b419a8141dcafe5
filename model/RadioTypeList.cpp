/*
 * Holds the single catalogue of services behind static accessors. A function-local vector owns the
 * services, getRadioTypeList fills it on its first call, and the lookups walk it in insertion
 * order. The name lookup, the longest-name count and the channel search read the vector as it
 * stands without filling it, so they see an empty catalogue until getRadioTypeList has run once.
 */
#include "model/RadioTypeList.h"

#include "model/radiotypes/CB.h"
#include "model/radiotypes/CBUK.h"
#include "model/radiotypes/FRS.h"
#include "model/radiotypes/FRS_GMRS.h"
#include "model/radiotypes/KDR.h"
#include "model/radiotypes/LPD.h"
#include "model/radiotypes/LPD8.h"
#include "model/radiotypes/MarineVHF.h"
#include "model/radiotypes/PMR.h"
#include "model/radiotypes/PRS.h"
#include "model/radiotypes/UHF.h"

namespace bandora {

std::vector<std::unique_ptr<RadioTypes>>& RadioTypeList::radiotypelist() {
    // Function-local static, so every accessor shares one vector, built on the first call and
    // destroyed at process exit.
    static std::vector<std::unique_ptr<RadioTypes>> list;
    return list;
}

const std::vector<std::unique_ptr<RadioTypes>>& RadioTypeList::getRadioTypeList() {
    std::vector<std::unique_ptr<RadioTypes>>& list = radiotypelist();
    // The emptiness check makes later calls return the filled list unchanged instead of appending
    // a second set of services.
    if (list.empty()) {
        // The push order sets the catalogue order, which decides getTypeByString's first match and
        // the order of getClosestChannel's hits.
        list.push_back(std::make_unique<radiotypes::CB>());
        list.push_back(std::make_unique<radiotypes::CBUK>());
        list.push_back(std::make_unique<radiotypes::FRS>());
        list.push_back(std::make_unique<radiotypes::FRS_GMRS>());
        list.push_back(std::make_unique<radiotypes::KDR>());
        list.push_back(std::make_unique<radiotypes::LPD>());
        list.push_back(std::make_unique<radiotypes::LPD8>());
        list.push_back(std::make_unique<radiotypes::MarineVHF>());
        list.push_back(std::make_unique<radiotypes::PMR>());
        list.push_back(std::make_unique<radiotypes::PRS>());
        list.push_back(std::make_unique<radiotypes::UHF>());
    }
    return list;
}

const RadioTypes* RadioTypeList::getTypeByString(std::optional<std::string_view> name) {
    if (!name) return nullptr;
    for (const std::unique_ptr<RadioTypes>& type : radiotypelist()) {
        if (type->toString() == *name) return type.get();
    }
    return nullptr;
}

std::int32_t RadioTypeList::getLongestStringLength() {
    std::int32_t longest = 0;
    for (const std::unique_ptr<RadioTypes>& type : radiotypelist()) {
        const auto length = static_cast<std::int32_t>(type->toString().size());
        if (length > longest) longest = length;
    }
    return longest;
}

std::vector<FindChannelOutput> RadioTypeList::getClosestChannel(double frequency) {
    std::vector<FindChannelOutput> hits;
    // Each service yields at most one hit, so the service count bounds the result size.
    hits.reserve(radiotypelist().size());
    for (const std::unique_ptr<RadioTypes>& type : radiotypelist()) {
        if (std::optional<FindChannelOutput> hit = type->getClosestChannel(frequency)) {
            hits.push_back(std::move(*hit));
        }
    }
    return hits;
}

}  // namespace bandora
