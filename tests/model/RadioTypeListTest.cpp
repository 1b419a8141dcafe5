/*
 * Tests the static catalogue of radio services. It checks that the catalogue stays empty until
 * getRadioTypeList is first called, lists eleven services in a fixed order, finds a service only
 * by its exact name, and searches every service for a frequency. Results come back in catalogue
 * order.
 */
#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "model/RadioTypeList.h"
#include "model/radiotypes/CBUK.h"

// Each case runs in its own process, so the catalogue starts empty in every one of them.

namespace {

using bandora::RadioTypeList;

TEST(RadioTypeList, EmptyUntilFirstListed) {
    // Before the first listing, each query sees an empty catalogue: zero length, no type, no hits.
    EXPECT_EQ(RadioTypeList::getLongestStringLength(), 0);
    EXPECT_EQ(RadioTypeList::getTypeByString("CB"), nullptr);
    EXPECT_TRUE(RadioTypeList::getClosestChannel(156.8).empty());

    RadioTypeList::getRadioTypeList();
    // The value 10 is the length of "Marine VHF", the longest name in the list.
    EXPECT_EQ(RadioTypeList::getLongestStringLength(), 10);
    EXPECT_NE(RadioTypeList::getTypeByString("CB"), nullptr);
}

TEST(RadioTypeList, ElevenServicesInFixedOrderFilledOnce) {
    const auto& first = RadioTypeList::getRadioTypeList();
    const auto& second = RadioTypeList::getRadioTypeList();
    // Both calls return the same object, so the list is built once and then reused.
    EXPECT_EQ(&first, &second);
    std::vector<std::string> names;
    for (const auto& type : second) names.push_back(type->toString());
    EXPECT_EQ(names, (std::vector<std::string>{"CB", "CB UK", "FRS", "FRS/GMRS", "KDR", "LPD", "LPD8",
                                               "Marine VHF", "PMR", "PRS", "UHF"}));
}

TEST(RadioTypeList, LookupByExactName) {
    RadioTypeList::getRadioTypeList();
    const auto* cbuk = RadioTypeList::getTypeByString("CB UK");
    ASSERT_NE(cbuk, nullptr);
    // dynamic_cast confirms that the name maps to the CBUK class itself.
    EXPECT_NE(dynamic_cast<const bandora::radiotypes::CBUK*>(cbuk), nullptr);
    // The match is case-sensitive and does no trimming, so near spellings, a trailing space, an
    // empty name and a prefix all return nullptr.
    for (const char* name : {"CBUK", "cb uk", "CB UK ", "", "Marine"}) {
        EXPECT_EQ(RadioTypeList::getTypeByString(name), nullptr) << name;
    }
    EXPECT_EQ(RadioTypeList::getTypeByString(std::nullopt), nullptr);
}

// One frequency can hit several services, which are listed in catalogue order. Each service
// formats its own frequency text, for example "476.500" for PRS against "476.5000" for UHF. The
// Marine label "Ship/shore" contains a slash of its own.
TEST(RadioTypeList, SearchesEveryServiceInCatalogueOrder) {
    RadioTypeList::getRadioTypeList();
    const struct {
        double frequency;
        std::vector<std::string> hits;  // "type/channel/frequency/label/exact"
    } cases[] = {
        {156.8, {"Marine VHF/16/156.800/Ship/shore/Y"}},
        {446.00625, {"PMR/1/446.00625//Y"}},
        {462.5625, {"FRS/1/462.5625//Y", "FRS/GMRS/1/462.5625//Y"}},
        {476.5, {"PRS/4/476.500//Y", "UHF/4/476.5000//Y"}},
        {433.1, {"LPD/2/433.1//Y", "LPD8/2/433.100//Y"}},
        {1000.0, {}},
        {0.0, {}},
        {std::numeric_limits<double>::quiet_NaN(), {}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> hits;
        for (const auto& hit : RadioTypeList::getClosestChannel(c.frequency)) {
            // Each hit is joined into one string so that the whole list can be compared in a
            // single expectation.
            hits.push_back(hit.getTypeName() + "/" + hit.getChannel() + "/" + hit.getFrequency() + "/" +
                           hit.getLabel() + "/" + (hit.isExact() ? "Y" : "N"));
        }
        EXPECT_EQ(hits, c.hits) << c.frequency;
    }
}

}  // namespace
