// Every benchmark program prints the build type it was compiled as next to the machine's description,
// so that a figure cannot be mistaken for one from another build. (The library's own warning that it
// "was built as DEBUG" speaks of the Google Benchmark package, not of this build.)
#include <benchmark/benchmark.h>

namespace {

const bool registered = [] {
    benchmark::AddCustomContext("build type", BANDORA_BENCH_BUILD_TYPE);
    return true;
}();

}  // namespace
