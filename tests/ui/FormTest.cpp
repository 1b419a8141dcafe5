/*
 * Tests Form behaviour on a headless port: when orientation listeners run as the screen changes,
 * the strip kept free at the bottom, a click against a drag, a press and release kept as one click
 * across a layout change, measuring again after a style change, radio buttons in a group, and two
 * label cases. The screen helper fixes the pixel density at 10 pixels per millimetre, so a size
 * given in millimetres becomes a predictable pixel count (9 becomes 90). Each test works on the
 * EDT through runOnEdtAndWait or callOnEdt, and checks the screen through the port between steps.
 */
#include <gtest/gtest.h>

#include "kit/graphics/Font.h"
#include "kit/platform/Display.h"
#include "kit/ui/BorderLayout.h"
#include "kit/ui/BoxLayout.h"
#include "kit/ui/Button.h"
#include "kit/ui/ButtonGroup.h"
#include "kit/ui/Form.h"
#include "kit/ui/Label.h"
#include "kit/ui/RadioButton.h"
#include "kit/ui/SpanLabel.h"
#include "kit/ui/TextField.h"
#include "tests/ui/UiTestSupport.h"

using namespace kit;
using uitest::fixed;

namespace {

// Gives a port of w by h pixels at 10 pixels per millimetre, the density the bottom strip's 90
// pixels follow from.
HeadlessPort::Options screen(int w, int h) {
    HeadlessPort::Options options;
    options.width = w;
    options.height = h;
    options.pixelsPerMillimetre = 10.0;
    return options;
}

TEST(Form, OrientationListenersRunAfterLayoutWhenBothDimensionsChange) {
    HeadlessPort port(screen(320, 480));
    std::vector<int> widthsSeen;
    std::shared_ptr<Form> form;
    port.runOnEdtAndWait([&] {
        form = std::make_shared<Form>("F");
        // The listener records the form's width when it runs; matching the new screen width shows
        // layout happened before the call.
        form->addOrientationListener(makeActionListener([&](ActionEvent&) { widthsSeen.push_back(form->getWidth()); }));
        form->show();
    });
    struct Step {
        int w, h;
        bool called;
    };
    // From 320x480, the listener runs only on the two steps where both width and height change,
    // which are also the steps where the longer side flips: 480x320 and then 400x500; repeating a
    // size or changing one side alone calls nothing.
    for (const Step& step : {Step{480, 320, true}, Step{480, 320, false}, Step{500, 320, false}, Step{500, 400, false},
                             Step{400, 500, true}}) {
        std::size_t before = widthsSeen.size();
        port.setScreenSize(step.w, step.h);
        EXPECT_EQ(widthsSeen.size() - before, step.called ? 1u : 0u) << step.w << "x" << step.h;
        if (step.called && !widthsSeen.empty()) {
            EXPECT_EQ(widthsSeen.back(), step.w);  // laid out first
        }
    }
    // The rotation is the third call, and it leaves the screen wider than tall.
    port.rotate();
    EXPECT_EQ(widthsSeen.size(), 3u);
    EXPECT_FALSE(Display::getInstance().isPortrait());
}

TEST(Form, KeepsTheBottomStripFree) {
    HeadlessPort port(screen(320, 480));
    port.runOnEdtAndWait([&] {
        // The property is set before the form is built and shown, so the first layout already
        // keeps the strip free.
        Display::getInstance().setProperty("adPaddingBottom", "9");
        auto form = std::make_shared<Form>("Bandora", std::make_shared<BorderLayout>());
        auto center = fixed(10, 10);
        form->addComponent(BorderLayout::CENTER, center);
        form->show();
        auto pane = form->getContentPane();
        // A padding of 9 at 10 pixels per millimetre gives 90 pixels.
        EXPECT_EQ(form->getBottomStripHeight(), 90);
        // The content pane ends above both the strip and the form's bottom inset.
        EXPECT_EQ(pane->getY() + pane->getHeight(), 480 - 90 - form->getInsetPx(Component::BOTTOM));
        EXPECT_LE(center->getAbsoluteY() + center->getHeight(), 480 - 90);
        EXPECT_EQ(form->getTitle(), "Bandora");
        // A value that is not a number gives no strip.
        Display::getInstance().setProperty("adPaddingBottom", "nine");
        EXPECT_EQ(form->getBottomStripHeight(), 0);
    });
}

TEST(Form, ButtonsFireOnAPressReleasedInsideAndNotAfterADrag) {
    HeadlessPort port(screen(320, 480));
    std::shared_ptr<Button> button;
    int fired = 0;
    port.runOnEdtAndWait([&] {
        auto form = std::make_shared<Form>("F", std::make_shared<BoxLayout>(BoxLayout::Y_AXIS));
        // Twenty rows of 60 make 1200 pixels in a 480-pixel screen, so the form scrolls.
        for (int i = 0; i < 20; ++i) form->addComponent(fixed(10, 60));  // tall enough to scroll
        button = std::make_shared<Button>("Search");
        button->addActionListener(makeActionListener([&](ActionEvent& e) {
            EXPECT_EQ(e.getSource(), button.get());
            ++fired;
        }));
        // Index 0 puts the button at the top, where the press and the drag start.
        form->addComponent(0, button);
        form->show();
    });
    port.click(button);
    EXPECT_EQ(fired, 1);
    auto [x, y] = port.callOnEdt(
        [&] { return std::pair<int, int>(button->getAbsoluteX() + 2, button->getAbsoluteY() + 2); });
    // The drag starts on the button but moves 100 pixels up, so it scrolls the content and fires
    // nothing.
    port.drag(x, y, x, y - 100);  // scrolls the content instead
    EXPECT_EQ(fired, 1);
    EXPECT_GT(port.callOnEdt([&] { return Display::getInstance().getCurrent()->getContentPane()->getScrollY(); }), 0);
}

// Ending a field's editing (the press that takes its focus away) may change the layout before the
// release comes: the component that took the press still gets the click, measured where it now is.
TEST(Form, APressAndReleaseIsOneClickOnTheComponentThatTookThePress) {
    const struct {
        const char* name;
        bool endOfEditMovesTheButton;
        int releaseBelowPress;  // pixels the pointer moved down before the release
        bool clicked;
    } cases[] = {
        {"nothing moves", false, 0, true},
        {"the end of the edit moves the button down", true, 0, true},
        {"the pointer slides off an unmoved button", false, 200, false},
        {"the pointer slides off a moved button", true, 200, false},
    };
    for (const auto& c : cases) {
        HeadlessPort port(screen(320, 480));
        std::shared_ptr<TextField> field;
        std::shared_ptr<Button> button;
        int clicks = 0;
        port.runOnEdtAndWait([&] {
            auto form = std::make_shared<Form>("F", std::make_shared<BoxLayout>(BoxLayout::Y_AXIS));
            field = std::make_shared<TextField>(std::string(), 8);
            button = std::make_shared<Button>("Search");
            button->addActionListener(makeActionListener([&](ActionEvent&) { ++clicks; }));
            form->addComponent(field);
            form->addComponent(button);
            if (c.endOfEditMovesTheButton) {
                // As a search does: a table appears above the button, laid out at once.
                field->addActionListener(makeActionListener([&, f = form.get()](ActionEvent&) {
                    f->addComponent(1, fixed(10, 120));
                    f->revalidate();
                }));
            }
            form->show();
        });
        // Typing leaves the field editing, so the press that follows is the one that ends the
        // edit.
        port.typeInto(field, "446");
        const auto pressed = port.callOnEdt(
            [&] { return std::pair<int, int>(button->getAbsoluteX() + 4, button->getAbsoluteY() + 4); });
        // Named rather than bound: the lambda below captures y.
        const int x = pressed.first;
        const int y = pressed.second;
        port.pointerPress(x, y);
        // The distance the button moved during the press: 120 when the row was inserted, 0
        // otherwise.
        const int moved = port.callOnEdt([&] { return button->getAbsoluteY() + 4 - y; });
        EXPECT_EQ(moved, c.endOfEditMovesTheButton ? 120 : 0) << c.name;
        // Released at the press point, the click counts whether or not the button moved; released
        // 200 pixels lower, it does not.
        port.pointerRelease(x, y + c.releaseBelowPress);
        EXPECT_EQ(clicks, c.clicked ? 1 : 0) << c.name;
    }
}

TEST(Form, RevalidateMeasuresStyleChangesAgain) {
    HeadlessPort port;
    port.runOnEdtAndWait([&] {
        auto form = std::make_shared<Form>("F");
        auto button = std::make_shared<Button>();
        button->setUIID("Label");
        button->setText("Portofoons: shop.example");
        form->addComponent(button);
        form->show();
        int plain = button->getWidth();
        button->getStyle().setFont(Font::createSystemFont(Font::FACE_SYSTEM, Font::STYLE_BOLD, Font::SIZE_LARGE));
        // revalidate measures the button again with the larger bold font, so it gets wider.
        form->revalidate();
        EXPECT_GT(button->getWidth(), plain);
    });
}

TEST(Form, RadioButtonsInAGroup) {
    HeadlessPort port;
    port.runOnEdtAndWait([&] {
        auto group = std::make_shared<ButtonGroup>();
        std::vector<std::shared_ptr<RadioButton>> buttons;
        int pressed = -1;
        for (int i = 0; i < 3; ++i) {
            auto b = std::make_shared<RadioButton>("T" + std::to_string(i), "TabLeft");
            b->setToggle(true);
            b->addActionListener(makeActionListener([&pressed, i](ActionEvent&) { pressed = i; }));
            group->add(b);
            buttons.push_back(b);
        }
        EXPECT_EQ(group->getSelectedIndex(), -1);
        // Selecting through the group changes the selection without calling any listener.
        group->setSelected(2);
        EXPECT_TRUE(buttons[2]->isSelected());
        EXPECT_EQ(pressed, -1);  // selecting calls no listener
        // A press on button 0 selects it, deselects button 2 and calls its listener.
        buttons[0]->pressed();
        EXPECT_EQ(group->getSelectedIndex(), 0);
        EXPECT_FALSE(buttons[2]->isSelected());
        EXPECT_EQ(pressed, 0);
        EXPECT_EQ(buttons[0]->getUIID(), "TabLeft");  // the toggle look keeps the UIID
        // The group holds indices 0 to 2, so 3 is out of range.
        EXPECT_THROW(group->setSelected(3), std::out_of_range);
    });
}

TEST(Labels, SpanLabelWrapsAtItsWidth) {
    HeadlessPort port;
    port.runOnEdtAndWait([&] {
        auto label = std::make_shared<SpanLabel>("one two three four five six seven eight nine ten");
        label->setUIID("ContainerText");
        auto holder = std::make_shared<Container>(std::make_shared<BorderLayout>());
        holder->addComponent(BorderLayout::CENTER, label);
        // At 1000 pixels the whole text fits on one line.
        holder->setBounds(0, 0, 1000, 400);
        holder->layoutContainer();
        ASSERT_EQ(label->getLines().size(), 1u);
        int oneLine = label->getPreferredH();
        // A third of the one-line width forces the text onto at least three lines.
        holder->setBounds(0, 0, label->getPreferredW() / 3, 400);
        holder->layoutContainer();
        holder->layoutContainer();
        auto lines = label->getLines();
        EXPECT_GE(lines.size(), 3u);
        EXPECT_EQ(lines.front().rfind("one", 0), 0u);
        EXPECT_GT(label->getPreferredH(), oneLine);
        std::string joined;
        // Joining the lines with single spaces gives the text back, so wrapping breaks only at
        // spaces and loses no word.
        for (const auto& line : lines) joined += (joined.empty() ? "" : " ") + line;
        EXPECT_EQ(joined, label->getText());
        EXPECT_EQ(label->getUIID(), "ContainerText");
    });
}

TEST(Labels, IconAndTextSideBySide) {
    HeadlessPort port;
    port.runOnEdtAndWait([&] {
        auto label = std::make_shared<Label>("CB");
        int textOnly = label->getPreferredW();
        EXPECT_EQ(label->getTextPosition(), Component::RIGHT);
        label->setTextPosition(Component::LEFT);
        // LEFT is the position numbered 1.
        EXPECT_EQ(label->getTextPosition(), 1);
        EXPECT_EQ(label->getPreferredW(), textOnly);  // no icon, no gap
        // 7 is not a text position, so it is rejected.
        EXPECT_THROW(label->setTextPosition(7), std::invalid_argument);
    });
}

}  // namespace
