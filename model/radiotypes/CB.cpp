/*
 * Serves the CB channel texts straight from a constant table, and the shared base turns them into
 * span, descriptions and search.
 */
#include "model/radiotypes/CB.h"

namespace bandora::radiotypes {

const std::array<std::string_view, CB::NUMBEROFCHANNELS> CB::frequencieList{
    "26.965", "26.975", "26.985", "27.005", "27.015", "27.025", "27.035", "27.055", "27.065", "27.075",
    "27.085", "27.105", "27.115", "27.125", "27.135", "27.155", "27.165", "27.175", "27.185", "27.205",
    "27.215", "27.225", "27.255", "27.235", "27.245", "27.265", "27.275", "27.285", "27.295", "27.305",
    "27.315", "27.325", "27.335", "27.345", "27.355", "27.365", "27.375", "27.385", "27.395", "27.405",
};

std::string CB::toString() const {
    return "CB";
}

std::int32_t CB::getNumberOfChannels() const {
    return NUMBEROFCHANNELS;
}

double CB::getMaxDeviation() const {
    return MAXDEVIATION;
}

std::string CB::getFrequency(std::int32_t channel) const {
    // Out-of-range numbers give the empty text; otherwise channel n reads entry n - 1, so channel
    // 23 gives "27.255".
    if (channel < 1 || channel > NUMBEROFCHANNELS) return {};
    return std::string(frequencieList[static_cast<std::size_t>(channel) - 1]);
}

}  // namespace bandora::radiotypes
