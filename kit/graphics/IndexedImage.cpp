/*
 * Checks a palette image's index count against its size when it is built, and expands indices to
 * ARGB pixels only when Image first needs them, through loadPixels.
 */
#include "kit/graphics/IndexedImage.h"

#include <stdexcept>
#include <string>

namespace kit {

IndexedImage::IndexedImage(int width, int height, std::vector<std::int32_t> palette,
                           std::vector<std::uint8_t> indices)
    : palette_(std::move(palette)), indices_(std::move(indices)) {
    if (width < 0 || height < 0) {
        throw std::invalid_argument("Indexed image: negative size " + std::to_string(width) + " x " +
                                    std::to_string(height));
    }
    // Both sides are widened to size_t before multiplying; a 3 x 2 image needs exactly 6 index
    // bytes.
    if (indices_.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
        throw std::invalid_argument("Indexed image: " + std::to_string(indices_.size()) + " indices for " +
                                    std::to_string(width) + " x " + std::to_string(height) + " pixels");
    }
    setKnownSize(width, height);
}

Image::Pixels IndexedImage::loadPixels() const {
    const int width = knownWidthLocked();
    const int height = knownHeightLocked();
    // The pixel limit is checked here rather than in the constructor, so an oversized image fails
    // on its first pixel access and Image remembers that failure.
    if (static_cast<std::int64_t>(width) * height > MAX_PIXELS) {
        throw std::runtime_error("Indexed image: " + std::to_string(width) + " x " + std::to_string(height) +
                                 " exceeds the pixel limit");
    }
    Pixels pixels{width, height, std::vector<std::uint32_t>(indices_.size())};
    for (std::size_t i = 0; i < indices_.size(); ++i) {
        std::size_t index = indices_[i];
        // An index past the palette's end becomes 0, a transparent pixel; with a 4-entry palette,
        // index 7 turns transparent.
        pixels.argb[i] = index < palette_.size() ? static_cast<std::uint32_t>(palette_[index]) : 0u;
    }
    return pixels;
}

}  // namespace kit
