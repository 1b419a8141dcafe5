// Reads arbitrary bytes as a resource file from a stream that cannot seek (so lengths cannot be checked
// against the size), reads the same bytes again as an overlay, then uses everything.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <istream>
#include <streambuf>

#include "fuzz/resources_exercise.h"

namespace {

class PipeBuffer : public std::streambuf {
public:
    PipeBuffer(const std::uint8_t* data, std::size_t size) {
        char* p = const_cast<char*>(reinterpret_cast<const char*>(data));
        setg(p, p, p + size);
    }

protected:
    pos_type seekoff(off_type, std::ios_base::seekdir, std::ios_base::openmode) override {
        return pos_type(-1);
    }
    pos_type seekpos(pos_type, std::ios_base::openmode) override { return pos_type(-1); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    resfuzz::installPort();
    std::unique_ptr<kit::Resources> resources;
    try {
        PipeBuffer buffer(data, size);
        std::istream stream(&buffer);
        resources = std::make_unique<kit::Resources>(stream, 40);
        PipeBuffer again(data, size);
        std::istream overlay(&again);
        resources->override(overlay);
    } catch (const std::exception&) {
    }
    if (resources) resfuzz::exercise(*resources);
    return 0;
}
