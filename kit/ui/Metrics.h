#pragma once
#include <memory>
#include <string>

#include "kit/graphics/Dimension.h"
#include "kit/graphics/Style.h"

namespace kit {

class Image;

/// The only measurements layouts and preferred sizes take from graphics: text sizes of a style's
/// font (the default font when the style has none), border thickness and image size.
namespace metrics {

int stringWidth(const Style& style, const std::string& text);
int fontHeight(const Style& style);
/// Thickness of the style's border on one side; 0 without a border.
int borderThickness(const Style& style);
/// Left edge of something width wide placed by the style's alignment in the room from contentX that is
/// contentWidth wide.
int alignedX(const Style& style, int contentX, int contentWidth, int width);
/// Size of an image; 0 x 0 for none.
Dimension imageSize(const std::shared_ptr<Image>& image);

}  // namespace metrics
}  // namespace kit
