// Feeds arbitrary bytes to the kit's image decoders (PNG through libpng, JPEG through libjpeg-turbo), the
// way an image entry of a resource file or a theme's background text reaches them.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "kit/graphics/EncodedImage.h"
#include "kit/graphics/IOException.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto image = kit::EncodedImage::create(std::vector<std::uint8_t>(data, data + size));
    try {
        const std::vector<std::uint32_t>& pixels = image->getRGB();
        if (pixels.size() !=
            static_cast<std::size_t>(image->getWidth()) * static_cast<std::size_t>(image->getHeight())) {
            __builtin_trap();
        }
        if (!pixels.empty() && pixels.size() <= 4096) image->createMask();
    } catch (const kit::IOException&) {
        // Refused input is the expected outcome for most inputs; only crashes and leaks matter here.
    }
    return 0;
}
