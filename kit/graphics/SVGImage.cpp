/*
 * Keeps an SVG document's bytes in a shared read-only buffer, with its base URL and animated flag,
 * on a 0 x 0 image without pixels.
 */
#include "kit/graphics/SVGImage.h"

namespace kit {

SVGImage::SVGImage(std::string baseURL, bool animated, std::vector<std::uint8_t> document)
    : Image(0, 0, {}),
      baseURL_(std::move(baseURL)),
      animated_(animated),
      document_(std::make_shared<const std::vector<std::uint8_t>>(std::move(document))) {}

std::shared_ptr<const std::vector<std::uint8_t>> SVGImage::getSVGDocument() const {
    return document_;
}

}  // namespace kit
