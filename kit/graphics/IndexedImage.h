#pragma once
#include <cstdint>
#include <vector>

#include "kit/graphics/Image.h"

namespace kit {

/// A palette image (see Image::createIndexed): keeps its palette and index bytes and expands them to
/// ARGB pixels on first use. An index outside the palette is a transparent pixel.
class IndexedImage : public Image {
public:
    IndexedImage(int width, int height, std::vector<std::int32_t> palette, std::vector<std::uint8_t> indices);

    const std::vector<std::int32_t>& getPalette() const { return palette_; }
    const std::vector<std::uint8_t>& getIndices() const { return indices_; }

protected:
    Pixels loadPixels() const override;

private:
    std::vector<std::int32_t> palette_;
    std::vector<std::uint8_t> indices_;
};

}  // namespace kit
