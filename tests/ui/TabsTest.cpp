/*
 * Tests the Tabs component on a headless port. Each test builds a form holding tabs, drives it
 * either by calling setters on the event thread or by raw clicks, drags and clock steps, and then
 * checks the (old, new) pairs the selection listener received, the selected index, the slide
 * offset and the layout. The fixture has two fixed 50x50 pages with the tab row at the bottom. An
 * animated change finishes only after the port's clock has advanced by SLIDE_MILLIS, so tests step
 * the clock before they look for events. The last test builds a fresh port for each case to check
 * where focus goes once the page holding a focused field leaves view.
 */
#include <gtest/gtest.h>

#include "kit/ui/BorderLayout.h"
#include "kit/ui/BoxLayout.h"
#include "kit/ui/Form.h"
#include "kit/ui/RadioButton.h"
#include "kit/ui/Tabs.h"
#include "kit/ui/TextField.h"
#include "tests/ui/UiTestSupport.h"

using namespace kit;
using uitest::fixed;

namespace {

class TabsTest : public ::testing::Test {
protected:
    void SetUp() override {
        port.runOnEdtAndWait([&] {
            form = std::make_shared<Form>("F", std::make_shared<BorderLayout>());
            tabs = std::make_shared<Tabs>();
            tabs->addTab("Channel", fixed(50, 50));
            tabs->addTab("Frequency", fixed(50, 50));
            // Every reported change is appended in order, so a test can compare the whole sequence
            // of pairs at once.
            tabs->addSelectionListener(makeSelectionListener([&](int o, int n) { events.emplace_back(o, n); }));
            // This placement is what the tab-row test relies on when it expects the row to sit
            // below the pages.
            tabs->setTabPlacement(Component::BOTTOM);
            form->addComponent(BorderLayout::CENTER, tabs);
            form->show();
        });
    }

    // The index is read through callOnEdt because the tests touch components only on the event
    // thread.
    int selected() { return port.callOnEdt([&] { return tabs->getSelectedIndex(); }); }

    HeadlessPort port;
    std::shared_ptr<Form> form;
    std::shared_ptr<Tabs> tabs;
    std::vector<std::pair<int, int>> events;
};

TEST_F(TabsTest, ASlideReportsTheChangeWhenItEnds) {
    // An animated change starts a slide without reporting anything, and the index stays 0 until
    // the slide has finished.
    port.runOnEdtAndWait([&] { tabs->setSelectedIndex(1, true); });
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(selected(), 0);
    // Halfway through the slide there is still no event, but a nonzero offset shows that the slide
    // is under way.
    port.advanceClock(Tabs::SLIDE_MILLIS / 2);
    EXPECT_TRUE(events.empty());
    EXPECT_NE(port.callOnEdt([&] { return tabs->getSlideOffset(); }), 0);
    // Once the second half has elapsed, exactly one {0,1} event is reported, and the later 1000 ms
    // step proves it is not reported again.
    port.advanceClock(Tabs::SLIDE_MILLIS / 2);
    EXPECT_EQ(events, (std::vector<std::pair<int, int>>{{0, 1}}));
    EXPECT_EQ(selected(), 1);
    port.advanceClock(1000);
    EXPECT_EQ(events.size(), 1u);
    // The page shown now fills the pages' area.
    port.runOnEdtAndWait([&] {
        // After the slide, page 1 sits at the pane's left inset, which shows that no slide offset
        // is left over.
        EXPECT_EQ(tabs->getTabComponentAt(1)->getX(), tabs->getContentPane()->getInsetPx(Component::LEFT));
    });
}

TEST_F(TabsTest, WithoutASlideTheChangeIsReportedAtOnceAndOnlyIfItIsOne) {
    port.runOnEdtAndWait([&] {
        // The first call reports 0 to 1, the repeat of the same index reports nothing, and the
        // non-animated call reports 1 to 0 at once, which gives two events.
        tabs->setSelectedIndex(1);
        tabs->setSelectedIndex(1);
        tabs->setSelectedIndex(0, false);
    });
    EXPECT_EQ(events, (std::vector<std::pair<int, int>>{{0, 1}, {1, 0}}));
    // An animated request for the index already shown starts no slide, so no event appears even
    // after the clock moves on.
    port.runOnEdtAndWait([&] { tabs->setSelectedIndex(0, true); });  // already there
    port.advanceClock(1000);
    EXPECT_EQ(events.size(), 2u);
    // With only two tabs, index 2 is rejected with out_of_range.
    EXPECT_THROW(port.runOnEdtAndWait([&] { tabs->setSelectedIndex(2, true); }), std::out_of_range);
}

TEST_F(TabsTest, TabRowAtTheBottomWithOneButtonPerTab) {
    // The row is fetched once and reused across later event-thread calls; the shared_ptr keeps it
    // alive.
    auto row = port.callOnEdt([&] { return tabs->getTabsContainer(); });
    port.runOnEdtAndWait([&] {
        ASSERT_EQ(row->getComponentCount(), 2);
        EXPECT_EQ(tabs->getTabTitle(0), "Channel");
        EXPECT_EQ(std::static_pointer_cast<RadioButton>(row->getComponentAt(1))->getText(), "Frequency");
        EXPECT_EQ(row->getComponentAt(0)->getUIID(), "Tab");
        // With BOTTOM placement, the row's top lies at or below the bottom edge of the pages'
        // pane.
        EXPECT_GE(row->getY(), tabs->getContentPane()->getY() + tabs->getContentPane()->getHeight());
        EXPECT_TRUE(std::static_pointer_cast<RadioButton>(row->getComponentAt(0))->isSelected());
    });
    // Clicking the second tab button starts a slide, so the event is checked only after a full
    // SLIDE_MILLIS.
    port.click(port.callOnEdt([&] { return row->getComponentAt(1); }));
    port.advanceClock(Tabs::SLIDE_MILLIS);
    EXPECT_EQ(events, (std::vector<std::pair<int, int>>{{0, 1}}));
}

TEST_F(TabsTest, HiddenTabsKeepTheirButtonsAndComeBack) {
    port.runOnEdtAndWait([&] {
        // hideTabs detaches the row from the Tabs but keeps both of its buttons; revalidate lays
        // out again before anything is measured.
        tabs->hideTabs();
        form->revalidate();
        EXPECT_EQ(tabs->getTabsContainer()->getParent(), nullptr);
        EXPECT_EQ(tabs->getTabsContainer()->getComponentCount(), 2);
        // The pages take the whole Tabs.
        EXPECT_EQ(tabs->getContentPane()->getHeight() + tabs->getInsetPx(Component::TOP) + tabs->getInsetPx(Component::BOTTOM) +
                      tabs->getContentPane()->getMarginPx(Component::TOP) + tabs->getContentPane()->getMarginPx(Component::BOTTOM),
                  tabs->getHeight());
        // Calling showTabs a second time must not add the row again, so the Tabs still holds only
        // the pane and the row.
        tabs->showTabs();
        tabs->showTabs();
        EXPECT_EQ(tabs->getTabsContainer()->getParent(), tabs.get());
        EXPECT_EQ(tabs->getComponentCount(), 2);
    });
}

TEST_F(TabsTest, SwipingChangesThePage) {
    // The drags run along the vertical middle of the pages' pane, using its absolute x and its
    // width.
    auto [x, y, w] = port.callOnEdt([&] {
        auto pane = tabs->getContentPane();
        return std::tuple<int, int, int>(pane->getAbsoluteX(), pane->getAbsoluteY() + pane->getHeight() / 2, pane->getWidth());
    });
    // The drag goes from 5 px inside the right edge to 5 px inside the left edge, a leftward swipe
    // to the next page.
    port.drag(x + w - 5, y, x + 5, y);  // right to left: the next page
    port.advanceClock(Tabs::SLIDE_MILLIS);
    EXPECT_EQ(events, (std::vector<std::pair<int, int>>{{0, 1}}));
    // Page 1 is already the last page, so the same swipe changes nothing and adds no event.
    port.drag(x + w - 5, y, x + 5, y);  // no page beyond the last
    port.advanceClock(Tabs::SLIDE_MILLIS);
    // A 10 px drag is too short to change the page: the slide springs back, and the offset returns
    // to 0 once the clock has advanced.
    port.drag(x + w / 2, y, x + w / 2 + 10, y);  // too short: springs back
    port.advanceClock(Tabs::SLIDE_MILLIS);
    EXPECT_EQ(events.size(), 1u);
    EXPECT_EQ(selected(), 1);
    EXPECT_EQ(port.callOnEdt([&] { return tabs->getSlideOffset(); }), 0);
}

// A swipe begins with a press on the page that leaves the focus where it was; once the page is gone
// from view its focus owner must not go on taking keys. A focus outside the pages stays.
TEST(Tabs, TheFocusDoesNotStayOnAPageThatWentOutOfView) {
    // Each case sets whether focus moves to the tab button first, whether the page changes by
    // swipe or by program, and whether focus should stay where it was afterwards.
    const struct {
        const char* name;
        bool focusTheTabButton;
        bool swipe;
        bool focusStays;
    } cases[] = {
        {"a swipe from a field's page", false, true, false},
        {"a page chosen by the program", false, false, false},
        {"a page chosen from the focused tab button", true, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HeadlessPort port;
        std::shared_ptr<Tabs> tabs;
        std::shared_ptr<TextField> field;
        std::shared_ptr<Form> form;
        port.runOnEdtAndWait([&] {
            form = std::make_shared<Form>("F", std::make_shared<BorderLayout>());
            tabs = std::make_shared<Tabs>(Component::BOTTOM);
            auto page = std::make_shared<Container>(std::make_shared<BoxLayout>(BoxLayout::Y_AXIS));
            field = std::make_shared<TextField>(std::string(), 4);
            page->addComponent(field);
            tabs->addTab("Channel", page);
            tabs->addTab("Frequency", fixed(50, 50));
            form->addComponent(BorderLayout::CENTER, tabs);
            form->show();
        });
        // The click focuses the field, and the "7" typed next gives a baseline that shows whether
        // the later "8" reaches the field.
        port.click(field);
        port.textInput("7");
        const auto button = port.callOnEdt([&] { return tabs->getTabsContainer()->getComponentAt(1); });
        if (c.focusTheTabButton) port.runOnEdtAndWait([&] { form->setFocused(button); });
        if (c.swipe) {
            const auto [x, y, w] = port.callOnEdt([&] {
                auto pages = tabs->getContentPane();
                // The press lands 5 px above the pane's bottom instead of on the field at the top
                // of the page, so the drag swipes while the field keeps its focus.
                return std::tuple(pages->getAbsoluteX(), pages->getAbsoluteY() + pages->getHeight() - 5,
                                  pages->getWidth());
            });
            port.drag(x + w - 5, y, x + 5, y);
        } else {
            port.runOnEdtAndWait([&] { tabs->setSelectedIndex(1, true); });
        }
        port.advanceClock(Tabs::SLIDE_MILLIS);
        ASSERT_EQ(port.callOnEdt([&] { return tabs->getSelectedIndex(); }), 1);
        // Focus either stays on the tab button or is gone entirely; it must not remain on the
        // field that has left view.
        EXPECT_EQ(port.callOnEdt([&] { return form->getFocused(); }),
                  c.focusStays ? button : std::shared_ptr<Component>());
        // If focus had stayed on the hidden field, this "8" would change its text from "7".
        port.textInput("8");
        EXPECT_EQ(port.callOnEdt([&] { return field->getText(); }), "7");
    }
}

}  // namespace
