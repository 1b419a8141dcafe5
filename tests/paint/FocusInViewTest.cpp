// The focus kept in sight: with the shipped theme at the desktop's scale, in the smallest window the
// program allows (the wide layout) and in a short tall one, the pages scroll, and every stop that Tab
// or Shift+Tab reaches is scrolled whole into view, as far as it fits.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>

#include "kit/ui/Component.h"
#include "kit/ui/Form.h"
#include "kit/ui/Tabs.h"
#include "tests/paint/AppScreens.h"

using namespace painttest;

namespace {

// Whether the component shows whole inside each of its ancestors, scrolled as they are; one larger than
// a container around it (the promotion image is wider than its row in the smallest window) shows its
// start and as much as that container has room for.
bool showsAsMuchAsFits(const kit::Component& component) {
    const int left = component.getAbsoluteX();
    const int top = component.getAbsoluteY();
    int right = left + component.getWidth();
    int bottom = top + component.getHeight();
    int visibleRight = right;
    int visibleBottom = bottom;
    for (const kit::Component* c = component.getParent(); c != nullptr; c = c->getParent()) {
        if (left < c->getAbsoluteX() || top < c->getAbsoluteY()) return false;
        right = std::min(right, left + c->getWidth());
        bottom = std::min(bottom, top + c->getHeight());
        visibleRight = std::min(visibleRight, c->getAbsoluteX() + c->getWidth());
        visibleBottom = std::min(visibleBottom, c->getAbsoluteY() + c->getHeight());
    }
    return visibleRight == right && visibleBottom == bottom;
}

TEST(FocusInView, EveryStopTabReachesShowsWhole) {
    for (const auto& [width, height] : {std::pair(369, 177), std::pair(380, 400)}) {
        for (const int page : {0, 1}) {
            for (const bool backwards : {false, true}) {
                const std::string where = std::to_string(width) + " x " + std::to_string(height) + ", page " +
                                          std::to_string(page) + (backwards ? ", Shift+Tab" : ", Tab");
                AppOnScreen app(width, height);
                auto& m = app.main();
                app.port().runOnEdtAndWait([&] { m.getTabs()->setSelectedIndex(page); });
                auto form = m.getForm();
                const auto stops = app.port().callOnEdt([&] { return form->getFocusOrder(); });
                ASSERT_GE(stops.size(), 4u) << where;
                for (std::size_t i = 0; i < stops.size(); ++i) {
                    app.port().pressKey(kit::Key::Tab, backwards ? kit::KeyEvent::SHIFT : 0);
                    const auto [focused, whole] = app.port().callOnEdt([&] {
                        auto f = form->getFocused();
                        return std::pair(f, f && showsAsMuchAsFits(*f));
                    });
                    ASSERT_NE(focused, nullptr) << where;
                    EXPECT_TRUE(whole) << where << ", stop " << i << ": " << focused->getComponentType() << " \""
                                       << focused->getDisplayText() << "\"";
                }
                // Every stop once: the round ends at the last stop (the first, going backwards).
                EXPECT_EQ(app.port().callOnEdt([&] { return form->getFocused(); }),
                          backwards ? stops.front() : stops.back())
                    << where;
            }
        }
    }
}

}  // namespace
