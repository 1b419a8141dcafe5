/*
 * Text sizes use the style's font, or the shared default font when the style has none. Border and
 * image sizes fall back to 0 when absent.
 */
#include "kit/ui/Metrics.h"

#include "kit/graphics/Border.h"
#include "kit/graphics/Font.h"
#include "kit/graphics/Image.h"

namespace kit::metrics {

namespace {

const Font& fontOf(const Style& style) {
    if (const auto& font = style.getFont()) return *font;
    // The default font is fetched once, the first time a style without a font is measured, and
    // reused after that.
    static const std::shared_ptr<Font> fallback = Font::getDefaultFont();
    return *fallback;
}

}  // namespace

int stringWidth(const Style& style, const std::string& text) {
    // Empty text measures 0 without asking the font.
    return text.empty() ? 0 : fontOf(style).stringWidth(text);
}

int fontHeight(const Style& style) { return fontOf(style).getHeight(); }

int borderThickness(const Style& style) {
    const auto& border = style.getBorder();
    return border ? border->getThickness() : 0;
}

int alignedX(const Style& style, int contentX, int contentWidth, int width) {
    switch (style.getAlignment()) {
        case Style::CENTER:
            // Example: contentX 10, contentWidth 100, width 40 gives 40 when centred and 70 when
            // right-aligned. A width wider than the room puts the left edge before contentX.
            return contentX + (contentWidth - width) / 2;
        case Style::RIGHT:
            return contentX + contentWidth - width;
        default:
            return contentX;
    }
}

Dimension imageSize(const std::shared_ptr<Image>& image) {
    return image ? Dimension(image->getWidth(), image->getHeight()) : Dimension();
}

}  // namespace kit::metrics
