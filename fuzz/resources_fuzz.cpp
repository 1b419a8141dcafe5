// Reads arbitrary bytes as a resource file through the constructor (seekable stream), then uses
// everything that was read.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <sstream>

#include "fuzz/resources_exercise.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    resfuzz::installPort();
    std::istringstream stream(std::string(reinterpret_cast<const char*>(data), size));
    try {
        kit::Resources resources(stream, -1);
        resfuzz::exercise(resources);
    } catch (const std::exception&) {
    }
    return 0;
}
