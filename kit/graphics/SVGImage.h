#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kit/graphics/Image.h"

namespace kit {

/// An SVG document kept for a platform that can draw it (see Image::createSVG). The kit itself does not
/// render SVG: the image has no pixels and measures 0 x 0.
class SVGImage : public Image {
public:
    SVGImage(std::string baseURL, bool animated, std::vector<std::uint8_t> document);

    const std::string& getBaseURL() const { return baseURL_; }
    bool isAnimated() const { return animated_; }
    std::shared_ptr<const std::vector<std::uint8_t>> getSVGDocument() const override;

private:
    std::string baseURL_;
    bool animated_;
    std::shared_ptr<const std::vector<std::uint8_t>> document_;
};

}  // namespace kit
