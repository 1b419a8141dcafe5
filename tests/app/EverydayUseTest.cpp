// Everyday use of the main form by keyboard and pointer, one action after another as a person works:
// searching one value and editing it for the next, clicking while a field is still being edited,
// and a message that stays open while the window is minimised, restored or resized.
#include <gtest/gtest.h>

#include "kit/platform/Display.h"
#include "kit/ui/Container.h"
#include "kit/ui/Dialog.h"
#include "kit/ui/Form.h"
#include "kit/ui/Tabs.h"
#include "kit/ui/TextField.h"
#include "tests/app/AppHarness.h"

using apptest::AppHarness;
using kit::Key;
using Texts = std::vector<std::string>;

namespace {

constexpr int CTRL = kit::KeyEvent::CTRL;

class EverydayUse : public testing::Test {
protected:
    void SetUp() override {
        h.launchOnFrequencyPage();
    }
    bandora::Bandora& m() { return h.main(); }
    std::string frequencyText() {
        return h.port().callOnEdt([&] { return m().getFrequencySearchField()->getText(); });
    }
    std::shared_ptr<kit::Form> current() {
        return h.port().callOnEdt([] { return kit::Display::getInstance().getCurrent(); });
    }
    /// Types ".." into the frequency field and presses Enter: the "Only numeric values" message.
    void raiseTheNumberMessage() {
        h.port().typeInto(m().getFrequencySearchField(), "..");
        h.port().pressKey(Key::Enter);
        ASSERT_NE(h.port().getCurrentDialog(), nullptr);
    }

    AppHarness h;
};

TEST_F(EverydayUse, TheFrequencyFieldKeepsTakingKeysAfterASearch) {
    h.port().typeInto(m().getFrequencySearchField(), "462.5625");
    h.port().pressKey(Key::Enter);
    h.port().textInput("8");
    EXPECT_EQ(frequencyText(), "462.56258");
    h.port().pressKey(Key::Backspace);
    h.port().pressKey(static_cast<Key>('a'), CTRL);
    h.port().textInput("446");
    h.port().pressKey(Key::Enter);
    EXPECT_EQ(frequencyText(), "446");
    EXPECT_EQ(h.takeVisits(), (Texts{"Frequency search: 462.5625", "Frequency search: 446"}));
    EXPECT_EQ(h.port().callOnEdt([&] { return m().getForm()->getFocused(); }), m().getFrequencySearchField());
}

TEST_F(EverydayUse, TheFieldTakesKeysAgainOnceItsMessageIsClosed) {
    const struct {
        const char* name;
        void (*close)(kit::HeadlessPort&);
    } closings[] = {
        {"Ok clicked", [](kit::HeadlessPort& port) { port.pressDialogButton("Ok"); }},
        {"Enter", [](kit::HeadlessPort& port) { port.pressKey(Key::Enter); }},
        {"Space", [](kit::HeadlessPort& port) { port.pressKey(Key::Space); }},
        // A click that takes no focus leaves it on Ok.
        {"a click on its text, then Space",
         [](kit::HeadlessPort& port) {
             port.click(port.findByText("Please enter a valid numeric value"));
             port.pressKey(Key::Space, " ");
         }},
    };
    for (const auto& closing : closings) {
        raiseTheNumberMessage();
        closing.close(h.port());
        ASSERT_EQ(h.port().getCurrentDialog(), nullptr) << closing.name;
        h.port().pressKey(static_cast<Key>('a'), CTRL);
        h.port().textInput("1");
        EXPECT_EQ(frequencyText(), "1") << closing.name;
        // A good search in between, so that the next ".." is not a repeat.
        h.port().pressKey(Key::Enter);
        h.port().pressKey(static_cast<Key>('a'), CTRL);
        h.port().pressKey(Key::Backspace);
    }
}

// The press ends the frequency field's editing, whose search puts a table above what was pressed.
TEST_F(EverydayUse, AClickEndingAnEditGoesToWhatWasPressed) {
    h.setText(m().getSubchannelSearchField(), "88.5");
    h.port().typeInto(m().getFrequencySearchField(), "446");
    auto promotion = h.port().callOnEdt([&] {
        auto row = std::dynamic_pointer_cast<kit::Container>(m().getFrequencyTab()->getChildren().back());
        return row->getComponentAt(0);
    });
    h.port().click(promotion);
    EXPECT_EQ(h.takeVisits(), (Texts{"Frequency search: 446", "Clicked on Kelvaro"}));
    EXPECT_EQ(h.port().getOpenedUrls(), Texts{"http://kelvaro.example/?referrer=bandoraApp"});

    h.port().click(m().getFrequencySearchField());
    h.port().pressKey(static_cast<Key>('a'), CTRL);
    h.port().textInput("462.5625");
    h.port().click(h.searchButton(m().getSubchannelSearchContainer()));
    EXPECT_EQ(h.takeVisits(), (Texts{"Frequency search: 462.5625", "Subchannel frequency search: 88.5"}));
}

TEST_F(EverydayUse, AMessageKeptAcrossMinimiseAndRestoreClosesWithOneOk) {
    raiseTheNumberMessage();
    auto dialog = h.port().getCurrentDialog();
    for (int cycle = 0; cycle < 3; ++cycle) {
        h.port().resignActive();
        h.port().enterBackground();
        h.port().enterForeground();
        h.port().becomeActive();
        EXPECT_EQ(h.port().getCurrentDialog(), dialog) << cycle;
        EXPECT_EQ(h.port().callOnEdt([&] { return dialog->getPreviousForm(); }), m().getForm()) << cycle;
    }
    h.pressOk();
    EXPECT_EQ(h.port().getCurrentDialog(), nullptr);
    EXPECT_EQ(current(), m().getForm());
}

TEST_F(EverydayUse, TurningTheScreenWithAMessageOpenLaysOutTheMainForm) {
    raiseTheNumberMessage();
    h.port().rotate();
    EXPECT_EQ(h.port().callOnEdt([&] { return m().getForm()->getWidth(); }), h.port().getWidth());
    EXPECT_EQ(h.port().callOnEdt([&] { return m().getForm()->contains(m().getLeftTabsContainer()); }), true);
    h.pressOk();
    EXPECT_EQ(current(), m().getForm());
}

}  // namespace
