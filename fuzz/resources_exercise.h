#pragma once
// What both reader fuzz targets do with a file that reads: every image measured and decoded, every font
// measured, every theme resolved, every timeline drawn at a few moments.
#include <exception>
#include <memory>
#include <string>
#include <variant>

#include "kit/graphics/Font.h"
#include "kit/graphics/Image.h"
#include "kit/graphics/Timeline.h"
#include "resources/Resources.h"
#include "tests/support/InstallPort.h"

namespace resfuzz {

inline void installPort() {
    // TrueType names in a theme resolve against the bundle; the system's DejaVu files stand in for it.
    static const bool installed = (testsupport::installPort("/usr/share/fonts/truetype/dejavu"), true);
    (void)installed;
}

// Pixels are made only for images up to this many pixels. A stored size (a timeline's canvas) may reach
// the kit's pixel limit, and filling that many pixels takes seconds under the sanitizers: a cost of the
// kit, not of the reader, that would only slow the search down.
constexpr long long MAX_PIXELS_MADE = 1 << 20;

inline void exerciseImage(const std::shared_ptr<kit::Image>& image) {
    if (!image) return;
    try {
        if (static_cast<long long>(image->getWidth()) * image->getHeight() > MAX_PIXELS_MADE) return;
        if (auto timeline = std::dynamic_pointer_cast<kit::Timeline>(image)) {
            for (int t : {0, timeline->getDuration() / 2, timeline->getDuration()}) {
                timeline->getStateAt(t);
                timeline->setTime(t);
                timeline->getRGB();
            }
            return;
        }
        image->getRGB();
    } catch (const std::exception&) {
        // Undecodable pixels are reported by the kit; the reader's job ends with the bytes.
    }
}

inline void exerciseFont(const std::shared_ptr<kit::Font>& font) {
    if (!font) return;
    try {
        font->getHeight();
        font->stringWidth("Ag\xC3\xA9");
    } catch (const std::exception&) {
    }
}

inline void exercise(kit::Resources& resources) {
    for (const std::string& id : resources.getResourceNames()) {
        const kit::Resources::Entry* entry = resources.getResource(id);
        if (!entry) continue;
        if (const auto* image = std::get_if<std::shared_ptr<kit::Image>>(entry)) exerciseImage(*image);
        if (const auto* font = std::get_if<std::shared_ptr<kit::Font>>(entry)) exerciseFont(*font);
    }
    for (const std::string& id : resources.getThemeResourceNames()) {
        try {
            std::shared_ptr<kit::ThemeTable> theme = resources.getTheme(id);
            if (!theme) continue;
            for (const auto& [key, value] : *theme) {
                if (const auto* font = std::get_if<std::shared_ptr<kit::Font>>(&value)) exerciseFont(*font);
                if (const auto* image = std::get_if<std::shared_ptr<kit::Image>>(&value))
                    exerciseImage(*image);
            }
        } catch (const std::exception&) {
        }
    }
}

}  // namespace resfuzz
