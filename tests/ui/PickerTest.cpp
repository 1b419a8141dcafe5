#include <gtest/gtest.h>

#include <utility>

#include "kit/platform/Display.h"
#include "kit/ui/BorderLayout.h"
#include "kit/ui/BoxLayout.h"
#include "kit/ui/Chooser.h"
#include "kit/ui/FlowLayout.h"
#include "kit/ui/Form.h"
#include "kit/ui/Picker.h"
#include "tests/ui/UiTestSupport.h"

using namespace kit;

namespace {

class PickerTest : public ::testing::Test {
protected:
    void SetUp() override {
        port.runOnEdtAndWait([&] {
            auto form = std::make_shared<Form>("F", std::make_shared<BoxLayout>(BoxLayout::Y_AXIS));
            picker = std::make_shared<Picker>();
            picker->setType(Picker::TYPE_STRINGS);
            picker->setStrings({"   ", "1", "2", "3"});
            picker->setSelectedString("   ");
            picker->addActionListener(makeActionListener([&](ActionEvent&) { seen.push_back(picker->getSelectedString()); }));
            form->addComponent(picker);
            form->show();
        });
    }

    HeadlessPort port;
    std::shared_ptr<Picker> picker;
    std::vector<std::string> seen;
};

TEST_F(PickerTest, ListenersRunAfterEveryClosingOfTheChooser) {
    port.openPicker(picker);
    EXPECT_EQ(port.getOpenPicker(), picker);
    EXPECT_TRUE(seen.empty());  // opening calls nothing
    port.choosePickerEntry("2");
    EXPECT_EQ(seen, std::vector<std::string>{"2"});
    EXPECT_FALSE(port.getOpenPicker());

    port.openPicker(picker);
    port.choosePickerEntry("2");  // the same entry again
    port.openPicker(picker);
    port.cancelPicker();  // cancelled: the selection stays
    EXPECT_EQ(seen, (std::vector<std::string>{"2", "2", "2"}));
    EXPECT_EQ(port.callOnEdt([&] { return picker->getText(); }), "2");
}

TEST_F(PickerTest, SetSelectedStringCallsNoListener) {
    port.runOnEdtAndWait([&] { picker->setSelectedString("3"); });
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(port.callOnEdt([&] { return picker->getSelectedString(); }), "3");
    EXPECT_EQ(port.callOnEdt([&] { return picker->getText(); }), "3");
}

TEST_F(PickerTest, RejectsWhatItCannotShow) {
    port.openPicker(picker);
    EXPECT_THROW(port.choosePickerEntry("4"), std::invalid_argument);
    EXPECT_EQ(port.getOpenPicker(), picker);  // still open
    port.cancelPicker();
    EXPECT_THROW(port.cancelPicker(), std::logic_error);
    EXPECT_THROW(port.runOnEdtAndWait([&] { picker->setType(1); }), std::invalid_argument);
}

TEST_F(PickerTest, ThePrototypeSizesThePicker) {
    port.runOnEdtAndWait([&] {
        picker->setRenderingPrototype("XXX");
        int small = picker->getPreferredW();
        picker->setRenderingPrototype("XXXXXXXXXXX");
        EXPECT_GT(picker->getPreferredW(), small);
        picker->setSelectedString("1");  // the shown text does not change the size
        EXPECT_EQ(picker->getPreferredW(), (picker->setRenderingPrototype("XXXXXXXXXXX"), picker->getPreferredW()));
    });
}

// The listeners run while the chooser that took the choice is still handling it; one that opens the
// chooser again gets a new one, which takes the next keys and clicks.
TEST_F(PickerTest, AListenerMayOpenTheChooserAgainFromTheChoice) {
    bool reopen = true;
    port.runOnEdtAndWait([&] {
        picker->addActionListener(makeActionListener([&](ActionEvent&) {
            if (std::exchange(reopen, false)) picker->openChooser();
        }));
    });
    port.openPicker(picker);
    port.pressKey(Key::Down);
    port.pressKey(Key::Enter);
    EXPECT_EQ(port.getOpenPicker(), picker);
    port.pressKey(Key::End);
    port.pressKey(Key::Enter);
    EXPECT_EQ(seen, (std::vector<std::string>{"1", "3"}));
    EXPECT_EQ(port.getOpenPicker(), nullptr);
    // A click outside cancels the reopened chooser just as well.
    reopen = true;
    port.openPicker(picker);
    port.click(1, 1);
    EXPECT_EQ(port.getOpenPicker(), picker);
    port.click(1, 1);
    EXPECT_EQ(port.getOpenPicker(), nullptr);
    EXPECT_EQ(seen, (std::vector<std::string>{"1", "3", "3", "3"}));
}

// On a large screen the list opens at its picker, as wide as its entries need; a picker at the far
// corner has its list moved only as far as it takes to stay on the screen.
TEST(PickerList, OpensAtItsPickerAsWideAsItsEntries) {
    constexpr int kWidth = 3840;
    constexpr int kHeight = 2160;
    HeadlessPort port(HeadlessPort::Options{kWidth, kHeight});
    std::shared_ptr<Picker> near;
    std::shared_ptr<Picker> far;
    port.runOnEdtAndWait([&] {
        auto form = std::make_shared<Form>("F", std::make_shared<BorderLayout>());
        auto make = [](std::vector<std::string> strings) {
            auto picker = std::make_shared<Picker>();
            picker->setType(Picker::TYPE_STRINGS);
            picker->setRenderingPrototype("XXX");
            picker->setStrings(strings);
            picker->setSelectedString(strings.front());
            return picker;
        };
        near = make({"   ", "1", "2", "3"});
        far = make({"   ", "an entry far wider than its picker"});
        auto top = uitest::bare(std::make_shared<FlowLayout>());
        top->addComponent(near);
        auto bottom = uitest::bare(std::make_shared<BorderLayout>());
        bottom->addComponent(BorderLayout::EAST, far);
        form->addComponent(BorderLayout::NORTH, top);
        form->addComponent(BorderLayout::SOUTH, bottom);
        form->show();
    });
    struct Place {
        int pickerX, pickerBottom, pickerWidth;
        Chooser::Geometry list;
    };
    auto open = [&](const std::shared_ptr<Picker>& picker) {
        port.openPicker(picker);
        Place place = port.callOnEdt([&] {
            auto* chooser = Display::getInstance().getCurrent()->getChooser();
            return Place{picker->getAbsoluteX(), picker->getAbsoluteY() + picker->getHeight(),
                         picker->getWidth(), chooser->layout()};
        });
        port.cancelPicker();
        return place;
    };
    const Place atNear = open(near);
    EXPECT_EQ(atNear.list.x, atNear.pickerX);
    EXPECT_EQ(atNear.list.y, atNear.pickerBottom);
    EXPECT_LT(atNear.list.width, 2 * atNear.pickerWidth);
    const Place atFar = open(far);
    EXPECT_GT(atFar.list.width, atFar.pickerWidth);
    EXPECT_LT(atFar.list.width, kWidth / 4);
    EXPECT_EQ(atFar.list.x + atFar.list.width, kWidth);
    EXPECT_EQ(atFar.list.y + atFar.list.height, kHeight);
}

// Every call into the chooser holds it until the call returns. The listeners run inside the call that
// took the choice, so they may still ask that chooser, also after one of them opened a new one in its place:
// a key and a click that choose, a key and a click that cancel.
TEST_F(PickerTest, TheChooserThatTookTheChoiceLastsUntilItsCallReturns) {
    Chooser* chooser = nullptr;
    std::vector<int> highlights;
    port.runOnEdtAndWait([&] {
        picker->addActionListener(makeActionListener([&](ActionEvent&) {
            highlights.push_back(chooser->getHighlight());
            picker->openChooser();
            highlights.push_back(chooser->getHighlight());
        }));
    });
    auto current = [&] { return port.callOnEdt([&] { return picker->getComponentForm()->getChooser(); }); };
    port.openPicker(picker);
    chooser = current();
    port.pressKey(Key::Down);
    port.pressKey(Key::Enter);  // "1"

    chooser = current();
    const auto geo = port.callOnEdt([&] { return chooser->layout(); });
    const int x = geo.x + geo.width / 2;
    const int y = geo.y + geo.padding + (3 - geo.firstRow) * geo.rowHeight + geo.rowHeight / 2;
    ASSERT_EQ(geo.rowAt(x, y), 3);
    port.click(x, y);  // "3"

    chooser = current();
    port.pressKey(Key::Escape);
    chooser = current();
    port.click(1, 1);
    EXPECT_EQ(highlights, (std::vector<int>{1, 1, 1, 1, 3, 3, 3, 3}));
    EXPECT_EQ(seen, (std::vector<std::string>{"1", "3", "3", "3"}));
}

}  // namespace
