// Selecting in a field with the pointer, and the primary selection, through the headless port's raw input:
// a field on the first of two pages of tabs, above a box that leaves room to swipe.
#include <gtest/gtest.h>

#include <string>

#include "kit/ui/BorderLayout.h"
#include "kit/ui/BoxLayout.h"
#include "kit/ui/Form.h"
#include "kit/ui/Metrics.h"
#include "kit/ui/Tabs.h"
#include "kit/ui/TextField.h"
#include "tests/ui/UiTestSupport.h"

using namespace kit;
using uitest::fixed;

namespace {

// Offsets 0 to 6 hold the number, 7 a space, 8 to 10 the unit, 11 a space and 12 to 18 the last
// word, 19 characters in all.
const std::string kText = "146.520 MHz calling";

// The field sits on page one above a 200x200 box, and y is the field's vertical middle, which
// every pointer event in these tests uses.
class TextSelectionTest : public ::testing::Test {
protected:
    void SetUp() override {
        port.runOnEdtAndWait([&] {
            auto form = std::make_shared<Form>("F", std::make_shared<BorderLayout>());
            tabs = std::make_shared<Tabs>();
            auto page = std::make_shared<Container>(std::make_shared<BoxLayout>(BoxLayout::Y_AXIS));
            field = std::make_shared<TextField>(kText);
            box = fixed(200, 200);
            page->addComponent(field);
            page->addComponent(box);
            tabs->addTab("One", page);
            tabs->addTab("Two", fixed(50, 50));
            form->addComponent(BorderLayout::CENTER, tabs);
            form->show();
            y = field->getAbsoluteY() + field->getHeight() / 2;
        });
    }

    // Where the focused field draws the boundary before text[offset].
    int xOf(std::size_t offset) {
        return port.callOnEdt([&] {
            const Style& style = field->getSelectedStyle();
            // The focused style is used here because the field is focused while pointer input
            // arrives, and getTextX gives where the text starts inside the field.
            return field->getAbsoluteX() + field->getTextX(style) +
                   metrics::stringWidth(style, kText.substr(0, offset));
        });
    }
    // Inside the character at offset, nearer its start.
    int inside(std::size_t offset) { return xOf(offset) + 1; }

    std::string text() {
        return port.callOnEdt([&] { return field->getText(); });
    }
    std::string selected() {
        return port.callOnEdt([&] { return field->getSelectedText(); });
    }
    // Stepping a full slide first lets any swipe a drag started finish before the index is read.
    int page() {
        port.advanceClock(Tabs::SLIDE_MILLIS);
        return port.callOnEdt([&] { return tabs->getSelectedIndex(); });
    }

    HeadlessPort port;
    std::shared_ptr<Tabs> tabs;
    std::shared_ptr<TextField> field;
    std::shared_ptr<Component> box;
    int y = 0;
};

TEST_F(TextSelectionTest, ADragInAFieldSelectsAndNeverSwipes) {
    // Rightwards would show no page; leftwards the next one, were it a swipe.
    port.drag(xOf(0), y, xOf(11), y);
    // A drag from offset 0 to 11 selects the number and the unit and also sets the primary
    // selection.
    EXPECT_EQ(page(), 0);
    EXPECT_EQ(selected(), "146.520 MHz");
    EXPECT_EQ(port.getPrimarySelectionText(), "146.520 MHz");
    // A leftward drag from the end back to offset 12 would be a swipe to page 1 anywhere else, but
    // inside the field it only selects.
    port.drag(xOf(kText.size()), y, xOf(12), y);
    EXPECT_EQ(page(), 0);
    EXPECT_EQ(port.callOnEdt([&] { return tabs->getSlideOffset(); }), 0);
    EXPECT_EQ(selected(), "calling");
    // Typed text replaces the selection.
    port.typeText("simplex");
    EXPECT_EQ(text(), "146.520 MHz simplex");
}

TEST_F(TextSelectionTest, ADragElsewhereOnThePageStillSwipes) {
    const auto [left, right, boxY] = port.callOnEdt([&] {
        return std::make_tuple(box->getAbsoluteX() + 5, box->getAbsoluteX() + box->getWidth() - 5,
                               box->getAbsoluteY() + box->getHeight() / 2);
    });
    // The same leftward drag on the box, outside the field, swipes to the second page.
    port.drag(right, boxY, left, boxY);
    EXPECT_EQ(page(), 1);
}

TEST_F(TextSelectionTest, DoubleClickSelectsAWordOrNumberAndTripleClickAll) {
    struct Case {
        std::size_t at;
        std::string word;
    };
    // Offsets 0, 4 and 6 all fall within the number, so it counts as one word across its dot;
    // offset 7 is the space, which is selected on its own.
    const Case cases[] = {{0, "146.520"}, {4, "146.520"}, {6, "146.520"},
                          {7, " "},       {9, "MHz"},     {18, "calling"}};
    for (const Case& c : cases) {
        port.click(inside(c.at), y, 2);
        EXPECT_EQ(selected(), c.word) << "at " << c.at;
        EXPECT_EQ(port.getPrimarySelectionText(), c.word) << "at " << c.at;
    }
    // A triple-click selects the whole text, so typing "1" replaces all of it.
    port.click(inside(9), y, 3);
    EXPECT_EQ(selected(), kText);
    port.typeText("1");
    EXPECT_EQ(text(), "1");
}

TEST_F(TextSelectionTest, AMiddleClickPastesThePrimarySelectionWhereItLands) {
    // Only "25" is pasted, because the newline ends the text that goes in.
    port.setPrimarySelectionText("25\nsecond line");
    port.middlePress(xOf(7), y);
    EXPECT_EQ(text(), "146.52025 MHz calling");
    // The middle press also focuses the field and starts editing.
    EXPECT_TRUE(port.callOnEdt([&] { return field->hasFocus() && field->isEditing(); }));
    // The limit counts what the paste may add.
    port.runOnEdtAndWait([&] { field->setMaxSize(static_cast<int>(kText.size()) + 3); });
    port.middlePress(xOf(0), y);
    EXPECT_EQ(text(), "2146.52025 MHz calling");
}

TEST_F(TextSelectionTest, KeysThatSelectSetThePrimarySelection) {
    // The press just inside character 3 puts the caret at 3, so Shift+Home selects the first three
    // characters.
    port.click(inside(3), y);
    port.pressKey(Key::Home, KeyEvent::SHIFT);
    EXPECT_EQ(port.getPrimarySelectionText(), "146");
    port.pressKey(keyOf('a'), KeyEvent::CTRL);
    EXPECT_EQ(port.getPrimarySelectionText(), kText);
}

}  // namespace
