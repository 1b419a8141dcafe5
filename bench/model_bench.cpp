#include <benchmark/benchmark.h>

#include "model/RadioTypeList.h"

namespace {

using bandora::RadioTypeList;

void searchCatalogue(benchmark::State& state, double frequency) {
    RadioTypeList::getRadioTypeList();
    for (auto _ : state) {
        auto hits = RadioTypeList::getClosestChannel(frequency);
        benchmark::DoNotOptimize(hits);
    }
}

// PRS and UHF, both exact on their channel 4.
BENCHMARK_CAPTURE(searchCatalogue, prs_uhf_476_5, 476.5);
// FRS and FRS/GMRS, exact on channel 4.
BENCHMARK_CAPTURE(searchCatalogue, frs_462_6375, 462.6375);
// Marine channel 16, the 17th row.
BENCHMARK_CAPTURE(searchCatalogue, marine_156_8, 156.8);
// Outside every window: only the eleven window checks.
BENCHMARK_CAPTURE(searchCatalogue, outside_300, 300.0);
// Inside the PRS and UHF windows but exact nowhere: every channel of both is measured.
BENCHMARK_CAPTURE(searchCatalogue, prs_uhf_full_walk_477_7, 477.7);

void describeChannel(benchmark::State& state, const char* name, int channel, int tone) {
    RadioTypeList::getRadioTypeList();
    const bandora::RadioTypes* type = RadioTypeList::getTypeByString(name);
    for (auto _ : state) {
        auto out = type->getFrequencies(channel, tone);
        benchmark::DoNotOptimize(out);
    }
}

BENCHMARK_CAPTURE(describeChannel, pmr_3, "PMR", 3, -1);
BENCHMARK_CAPTURE(describeChannel, uhf_5_tone_12, "UHF", 5, 12);
BENCHMARK_CAPTURE(describeChannel, marine_16, "Marine VHF", 16, -1);

}  // namespace
