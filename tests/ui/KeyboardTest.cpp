// Focus, keys, text editing and the chooser driven through the headless port's raw input, the path a
// real keyboard and mouse take.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <vector>

#include "kit/platform/Display.h"
#include "kit/ui/BoxLayout.h"
#include "kit/ui/Button.h"
#include "kit/ui/Chooser.h"
#include "kit/ui/Dialog.h"
#include "kit/ui/Form.h"
#include "kit/ui/Picker.h"
#include "kit/ui/TextField.h"
#include "tests/ui/UiTestSupport.h"

using namespace kit;

namespace {

// Short names for the modifier masks keep the case tables below compact.
constexpr int S = KeyEvent::SHIFT;
constexpr int C = KeyEvent::CTRL;

// One thing a person does: a key (down and up), committed text, or a click on a named component
// ("" clicks the empty bottom of the form).
struct Step {
    // kind says which fields a step uses: key and modifiers for KEY, text as the typed text for
    // TEXT and as a component name for CLICK.
    enum Kind { KEY, TEXT, CLICK } kind;
    Key key = Key::None;
    int modifiers = 0;
    std::string text;
};
Step key(Key k, int modifiers = 0) {
    return {Step::KEY, k, modifiers, {}};
}
// The character overload takes the key for a character, as Ctrl shortcuts such as key('v', C)
// need.
Step key(char c, int modifiers) {
    return {Step::KEY, keyOf(c), modifiers, {}};
}
Step text(const std::string& t) {
    return {Step::TEXT, Key::None, 0, t};
}
Step click(const std::string& name) {
    return {Step::CLICK, Key::None, 0, name};
}
// n copies of one step, for example times(5, key(Key::Tab)) for five Tabs.
std::vector<Step> times(int n, const Step& step) {
    return std::vector<Step>(static_cast<std::size_t>(n), step);
}
// a is taken by value, so b can be appended to it and the result returned without touching the
// caller's list.
std::vector<Step> operator+(std::vector<Step> a, const std::vector<Step>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// first and second are the texts each field must end with, calls the log of listener calls in
// order, and the clipboard is checked only when clipboardAfter is set.
struct Case {
    std::string name;
    std::vector<Step> steps;
    std::string first;
    std::string second;
    std::string focus;  // name of the focus owner, "" for none
    std::vector<std::string> calls;
    std::string clipboardBefore = {};
    std::optional<std::string> clipboardAfter = std::nullopt;
};

// Makes gtest show a failing case by its name instead of dumping its bytes.
void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

// A form of three rows: a picker; a field beside a button; a second field of at most six characters.
// Every listener writes to one log.
class KeyboardTest : public ::testing::TestWithParam<Case> {
protected:
    // The whole form is built and shown in one EDT call, before any step of a case runs, so every
    // case starts with nothing focused.
    void SetUp() override {
        port.runOnEdtAndWait([&] {
            form = std::make_shared<Form>("Keys", std::make_shared<BoxLayout>(BoxLayout::Y_AXIS));
            picker = std::make_shared<Picker>();
            picker->setName("picker");
            picker->setStrings({"Alpha", "Bravo", "Charlie", "Delta", "Dingo", "Echo"});
            picker->addActionListener(makeActionListener(
                [&](ActionEvent&) { log.push_back("picked " + picker->getSelectedString()); }));
            auto row = std::make_shared<Container>(std::make_shared<BoxLayout>(BoxLayout::X_AXIS));
            first = std::make_shared<TextField>(std::string(), 8);
            first->setName("first");
            button = std::make_shared<Button>("Go");
            button->setName("go");
            button->addActionListener(makeActionListener([&](ActionEvent&) { log.push_back("go"); }));
            row->addComponent(first);
            row->addComponent(button);
            second = std::make_shared<TextField>(std::string(), 8);
            second->setName("second");
            // Limits the second field to six characters; the typing and paste cases below cut
            // their input at this size.
            second->setMaxSize(6);
            for (const auto& field : {first, second}) {
                // The listener captures the raw pointer, so the field's own listener does not hold
                // a shared_ptr to the field it is registered on.
                TextField* f = field.get();
                field->addDataChangeListener(makeDataChangedListener(
                    [this, f](int, int) { log.push_back(f->getName() + "=" + f->getText()); }));
                field->addActionListener(
                    makeActionListener([this, f](ActionEvent&) { log.push_back(f->getName() + " done"); }));
            }
            form->addComponent(picker);
            form->addComponent(row);
            form->addComponent(second);
            form->show();
        });
    }

    // Finds a component by the name given with setName; an unknown name gives null.
    std::shared_ptr<Component> named(const std::string& name) {
        for (const auto& c :
             std::initializer_list<std::shared_ptr<Component>>{picker, first, button, second}) {
            if (c->getName() == name) return c;
        }
        return nullptr;
    }

    void run(const std::vector<Step>& steps) {
        for (const auto& step : steps) {
            switch (step.kind) {
                case Step::KEY:
                    port.pressKey(step.key, step.modifiers);
                    break;
                case Step::TEXT:
                    port.textInput(step.text);
                    break;
                case Step::CLICK:
                    if (step.text.empty()) {
                        // An empty name clicks the middle of the screen 5 pixels above its bottom,
                        // the empty space below the form's last row.
                        port.click(port.getWidth() / 2, port.getHeight() - 5);
                    } else {
                        port.click(named(step.text));
                    }
                    break;
            }
        }
    }

    // An empty name means nothing is focused, as in Case::focus.
    std::string focusName() {
        return port.callOnEdt([&] {
            auto focused = form->getFocused();
            return focused ? focused->getName() : std::string();
        });
    }

    HeadlessPort port;
    std::shared_ptr<Form> form;
    std::shared_ptr<Picker> picker;
    std::shared_ptr<TextField> first;
    std::shared_ptr<Button> button;
    std::shared_ptr<TextField> second;
    std::vector<std::string> log;
};

TEST_P(KeyboardTest, StepsGiveTextsFocusAndListenerCalls) {
    const Case& c = GetParam();
    // The clipboard is filled before any step, and the first check proves that nothing is focused
    // yet.
    port.setClipboardText(c.clipboardBefore);
    EXPECT_EQ(focusName(), "");
    run(c.steps);
    EXPECT_EQ(port.callOnEdt([&] { return first->getText(); }), c.first);
    EXPECT_EQ(port.callOnEdt([&] { return second->getText(); }), c.second);
    EXPECT_EQ(focusName(), c.focus);
    EXPECT_EQ(log, c.calls);
    if (c.clipboardAfter) {
        EXPECT_EQ(port.getClipboardText(), *c.clipboardAfter);
    }
}

// The Tab order is picker, first, go, second, so two Tabs reach the first field, five wrap to the
// picker, and Shift+Tab from nothing reaches second. A field reached by Tab is already editing, so
// leaving it logs "done" even when nothing was typed. In ASelectionIsReplacedInOneChange two
// Shift+Left select "lo" of "hello", and typing "p" replaces them in a single logged change,
// "help". Paste into second keeps only the first line and cuts it to the six-character limit: "1"
// plus "23456789" becomes "123456".
const Case kCases[] = {
    {"TabThenTypingGoesToTheFirstField",
     {key(Key::Tab), key(Key::Tab), text("5")},
     "5",
     "",
     "first",
     {"first=5"}},
    {"ShiftTabFromNothingReachesTheLast", {key(Key::Tab, S), text("x")}, "", "x", "second", {"second=x"}},
    // A field reached by Tab edits at once, so leaving it ends an editing, with its listeners.
    {"TabWrapsAround", times(5, key(Key::Tab)), "", "", "picker", {"first done", "second done"}},
    {"ShiftTabGoesBack",
     times(3, key(Key::Tab)) + std::vector<Step>{key(Key::Tab, S)},
     "",
     "",
     "first",
     {"first done"}},
    {"TabOutOfAnEditedFieldEndsTheEditing",
     {key(Key::Tab), key(Key::Tab), text("12"), key(Key::Tab)},
     "12",
     "",
     "go",
     {"first=1", "first=12", "first done"}},
    {"SpaceAndEnterPressTheFocusedButton",
     times(3, key(Key::Tab)) + std::vector<Step>{key(Key::Space), key(Key::Enter)},
     "",
     "",
     "go",
     {"first done", "go", "go"}},
    {"TypingAtTheCaret",
     {click("first"), text("abc"), key(Key::Left), key(Key::Left), text("X"), key(Key::End),
      key(Key::Backspace)},
     "aXb",
     "",
     "first",
     {"first=a", "first=ab", "first=abc", "first=aXbc", "first=aXb"}},
    {"HomeAndDelete",
     {click("first"), text("abc"), key(Key::Home), key(Key::Delete), key(Key::End), key(Key::Delete)},
     "bc",
     "",
     "first",
     {"first=a", "first=ab", "first=abc", "first=bc"}},
    {"BackspaceAtTheStartChangesNothing",
     {click("first"), text("a"), key(Key::Home), key(Key::Backspace)},
     "a",
     "",
     "first",
     {"first=a"}},
    {"ASelectionIsReplacedInOneChange",
     {click("first"), text("hello"), key(Key::Left, S), key(Key::Left, S), text("p")},
     "help",
     "",
     "first",
     {"first=h", "first=he", "first=hel", "first=hell", "first=hello", "first=help"}},
    {"LeftCollapsesASelectionToItsStart",
     {click("first"), text("abcd"), key(Key::Left, S), key(Key::Left, S), key(Key::Left), text("-")},
     "ab-cd",
     "",
     "first",
     {"first=a", "first=ab", "first=abc", "first=abcd", "first=ab-cd"}},
    {"MultiByteCharactersAreOneStep",
     {click("first"), text("\xC3\xA9t\xC3\xA9"), key(Key::Left), key(Key::Backspace)},
     "\xC3\xA9\xC3\xA9",
     "",
     "first",
     {"first=\xC3\xA9", "first=\xC3\xA9t", "first=\xC3\xA9t\xC3\xA9", "first=\xC3\xA9\xC3\xA9"}},
    {"CutAndPaste",
     {click("first"), text("ab"), key('a', C), key('x', C), key('v', C), key('v', C)},
     "abab",
     "",
     "first",
     {"first=a", "first=ab", "first=", "first=ab", "first=abab"},
     "",
     "ab"},
    {"CopyLeavesTheText",
     {click("first"), text("ab"), key(Key::Home, S), key('c', C)},
     "ab",
     "",
     "first",
     {"first=a", "first=ab"},
     "old",
     "ab"},
    {"PasteIsOneLineCutToTheMaximumSize",
     {click("second"), text("1"), key('v', C)},
     "",
     "123456",
     "second",
     {"second=1", "second=123456"},
     "23456789\nnext"},
    {"TypingStopsAtTheMaximumSize",
     {click("second"), text("12345678")},
     "",
     "123456",
     "second",
     {"second=1", "second=12", "second=123", "second=1234", "second=12345", "second=123456"}},
    // As on a desktop, a press on what takes no focus leaves it where it was; the field's edit ends
    // there as Enter ends it, and the field takes the next keys.
    {"APressOnNothingFocusableEndsTheEditAndKeepsTheFocus",
     {click("first"), text("7"), click(""), text("8")},
     "78",
     "",
     "first",
     {"first=7", "first done", "first=78"}},
    {"APressOnNothingFocusableLeavesTheFocusOnAButton",
     {click("go"), click(""), key(Key::Space)},
     "",
     "",
     "go",
     {"go", "go"}},
    {"TabAfterAPressOnNothingFocusableGoesOnFromTheFocus",
     {click("first"), click(""), key(Key::Tab), key(Key::Space)},
     "",
     "",
     "go",
     {"first done", "first done", "go"}},
    {"APressOnAnotherFieldMovesTheEditing",
     {click("first"), text("7"), click("second"), text("8")},
     "7",
     "8",
     "second",
     {"first=7", "first done", "second=8"}},
    // Enter ends one edit (the action listeners run) and leaves the field focused and taking keys.
    {"EnterEndsAnEditAndTheFieldKeepsTakingKeys",
     {click("first"), text("1"), key(Key::Enter), text("2"), key(Key::Enter), key(Key::Backspace),
      key('a', C), text("3")},
     "3",
     "",
     "first",
     {"first=1", "first done", "first=12", "first done", "first=1", "first=3"}},
    {"PressingAButtonFocusesIt", {click("go"), key(Key::Space)}, "", "", "go", {"go", "go"}},
    {"ChooserByArrowsAndEnter",
     {key(Key::Tab), key(Key::Enter), key(Key::Down), key(Key::Down), key(Key::Enter)},
     "",
     "",
     "picker",
     {"picked Charlie"}},
    {"ChooserEndHomeAndPages",
     {key(Key::Tab), key(Key::Space), key(Key::End), key(Key::Up), key(Key::Home), key(Key::PageDown),
      key(Key::Enter)},
     "",
     "",
     "picker",
     {"picked Echo"}},
    {"EscapeCancelsTheChooser",
     {key(Key::Tab), key(Key::Enter), key(Key::Down), key(Key::Escape)},
     "",
     "",
     "picker",
     {"picked Alpha"}},
    {"TypingJumpsToTheNextEntryStartingWithIt",
     {key(Key::Tab), key(Key::Enter), text("d"), text("D"), key(Key::Enter)},
     "",
     "",
     "picker",
     {"picked Dingo"}},
    {"TheOpenChooserTakesTheKeysFromTheForm",
     {click("picker"), key(Key::Tab), text("c"), key(Key::Enter), key(Key::Tab), text("z")},
     "z",
     "",
     "first",
     {"picked Charlie", "first=z"}},
};

// Each test is named after its case, so case names must be distinct and usable as test names.
INSTANTIATE_TEST_SUITE_P(Keys, KeyboardTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });

// Three Tabs go picker, first, go: the focused button paints with its selected style, while first,
// which lost the focus, is back to its plain style; comparing addresses checks which style object
// is in use.
TEST_F(KeyboardTest, TheFocusedComponentShowsItsSelectedStyle) {
    port.pressKey(Key::Tab);
    port.pressKey(Key::Tab);
    port.pressKey(Key::Tab);
    EXPECT_TRUE(port.callOnEdt([&] { return &button->getCurrentStyle() == &button->getSelectedStyle(); }));
    EXPECT_TRUE(port.callOnEdt([&] { return &first->getCurrentStyle() == &first->getStyle(); }));
}

// A keyboard sends the text a key types after the key itself, often to a later pass of the event loop.
TEST_F(KeyboardTest, TheSpaceThatOpensTheListIsNotTypedIntoIt) {
    // If the space typed after Space reached the open list, typing would jump to the " " entry at
    // index 0; the highlight must stay on "9" at index 2.
    port.runOnEdtAndWait([&] {
        picker->setStrings({" ", "1", "9"});
        picker->setSelectedString("9");
    });
    port.pressKey(Key::Tab);
    // The key goes first, then the text it types.
    port.pressKey(Key::Space, " ");
    ASSERT_NE(port.getOpenPicker(), nullptr);
    EXPECT_EQ(port.callOnEdt([&] { return form->getChooser()->getHighlight(); }), 2);
    port.pressKey(Key::Enter);
    EXPECT_EQ(log, std::vector<std::string>{"picked 9"});
}

TEST_F(KeyboardTest, TheSpaceThatPressesAButtonTypesNothingWhereItsActionLeads) {
    port.runOnEdtAndWait([&] {
        // The button's action moves the focus to second; the space typed by the key that pressed
        // the button must not land there.
        button->addActionListener(makeActionListener([&](ActionEvent&) { form->setFocused(second); }));
        form->setFocused(button);
    });
    port.pressKey(Key::Space, " ");
    EXPECT_EQ(focusName(), "second");
    // The next key's text is typed into second as usual.
    port.pressKey(keyOf('x'), "x");
    EXPECT_EQ(port.callOnEdt([&] { return second->getText(); }), "x");
}

TEST_F(KeyboardTest, KeysThatTypeStillType) {
    port.click(first);
    port.pressKey(keyOf('a'), "a");
    port.pressKey(Key::Space, " ");
    // Shift+b types "B": what reaches the field is the text sent with the key.
    port.pressKey(keyOf('b'), "B", S);
    EXPECT_EQ(port.callOnEdt([&] { return first->getText(); }), "a B");
    // In the open chooser "d" then "i", typed without a pause, make the prefix "di", which picks
    // Dingo rather than Delta.
    port.click(picker);
    port.pressKey(keyOf('d'), "d");
    port.pressKey(keyOf('i'), "i");
    port.pressKey(Key::Enter);
    EXPECT_EQ(port.callOnEdt([&] { return picker->getSelectedString(); }), "Dingo");
}

TEST_F(KeyboardTest, TheWheelAndTheMouseWorkTheChooser) {
    // A 200x120 screen cannot show forty entries, so the open list has to scroll.
    port.setScreenSize(200, 120);
    port.runOnEdtAndWait([&] {
        std::vector<std::string> many;
        for (int i = 0; i < 40; ++i) many.push_back("Entry " + std::to_string(i));
        picker->setStrings(many);
    });
    port.click(picker);
    // layout() gives the open list's geometry: position, width, padding, row height, visible rows
    // and the first row shown.
    auto geometry = [&] { return port.callOnEdt([&] { return form->getChooser()->layout(); }); };
    const auto opened = geometry();
    ASSERT_LT(opened.visibleRows, 40);
    EXPECT_EQ(opened.firstRow, 0);
    // A negative wheel turn scrolls the list down; the large positive one scrolls back up and
    // stops at row 0.
    port.wheel(opened.x + 1, opened.y + 1, -2);
    const auto scrolled = geometry();
    EXPECT_GT(scrolled.firstRow, 0);
    port.wheel(opened.x + 1, opened.y + 1, 100);
    EXPECT_EQ(geometry().firstRow, 0);
    // The same turn again, so the geometry saved in scrolled holds for the click below.
    port.wheel(opened.x + 1, opened.y + 1, -2);
    // A press and release on the second visible row chooses it.
    const int rowY = scrolled.y + scrolled.padding + scrolled.rowHeight + scrolled.rowHeight / 2;
    port.click(scrolled.x + scrolled.width / 2, rowY);
    EXPECT_EQ(port.getOpenPicker(), nullptr);
    EXPECT_EQ(port.callOnEdt([&] { return picker->getSelectedString(); }),
              "Entry " + std::to_string(scrolled.firstRow + 1));
    // A release outside the panel cancels; one inside its padding keeps it open.
    port.click(picker);
    // A click outside the panel closes it, and the listener is called again with the unchanged
    // choice, so the log holds the same entry twice.
    port.click(1, 1);
    EXPECT_EQ(port.getOpenPicker(), nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"picked Entry " + std::to_string(scrolled.firstRow + 1),
                                             "picked Entry " + std::to_string(scrolled.firstRow + 1)}));
}

// Characters typed into the open chooser, each after a pause of so many milliseconds on the kit clock.
struct Typed {
    int pauseMillis;
    std::string text;
};

TEST_F(KeyboardTest, TypedCharactersBuildAPrefixWhileTypedQuickly) {
    const struct {
        const char* name;
        std::vector<Typed> typed;
        std::string chosen;
    } cases[] = {
        {"quickly typed digits name a channel", {{0, "1"}, {100, "6"}}, "16"},
        {"a second between keys still counts as quick", {{0, "1"}, {1000, "6"}}, "16"},
        {"a pause starts a new prefix", {{0, "1"}, {1001, "6"}}, "6"},
        {"a repeated digit that is an entry", {{0, "1"}, {100, "1"}}, "11"},
        {"a prefix in other case", {{0, "m"}, {100, "O"}}, "Moon"},
        {"a repeated letter steps through its entries", {{0, "m"}, {100, "m"}}, "Moon"},
        {"and wraps round", {{0, "m"}, {100, "M"}, {100, "m"}}, "Mike"},
        {"a miss starts again with the last character", {{0, "2"}, {100, "6"}}, "6"},
        {"the prefix after a miss", {{0, "2"}, {100, "6"}, {100, "1"}}, "61"},
    };
    // Every case reloads the entries and selects Moon, since the case before changed the
    // selection.
    for (const auto& c : cases) {
        port.runOnEdtAndWait([&] {
            picker->setStrings({"1", "2", "6", "10", "11", "16", "22", "60", "61", "Mike", "Moon"});
            picker->setSelectedString("Moon");
        });
        port.click(picker);
        ASSERT_NE(port.getOpenPicker(), nullptr) << c.name;
        for (const auto& typed : c.typed) {
            // The pause moves the kit clock rather than waiting, so 1000 ms still counts as quick
            // and 1001 ms starts a new prefix, exactly.
            if (typed.pauseMillis > 0) port.advanceClock(typed.pauseMillis);
            port.textInput(typed.text);
        }
        port.pressKey(Key::Enter);
        EXPECT_EQ(port.callOnEdt([&] { return picker->getSelectedString(); }), c.chosen) << c.name;
        // Whatever this case typed lies well in the past for the next one.
        port.advanceClock(5000);
    }
}

TEST_F(KeyboardTest, TheWheelScrollsTheContentUnderThePointer) {
    // At 60 pixels high the three rows no longer fit, so the content can scroll.
    port.setScreenSize(200, 60);
    const auto top = port.callOnEdt([&] { return form->getContentPane()->getScrollY(); });
    // One turn down scrolls the content; one turn up brings it back to exactly where it started.
    port.wheel(100, 40, -1);
    const auto down = port.callOnEdt([&] { return form->getContentPane()->getScrollY(); });
    EXPECT_GT(down, top);
    port.wheel(100, 40, 1);
    EXPECT_EQ(port.callOnEdt([&] { return form->getContentPane()->getScrollY(); }), top);
}

TEST_F(KeyboardTest, TabScrollsTheFocusedComponentIntoView) {
    port.setScreenSize(200, 60);
    // Shift+Tab from nothing reaches the last stop, second, which lies below a 60-pixel view, so
    // the content has to scroll.
    port.pressKey(Key::Tab, S);
    EXPECT_EQ(focusName(), "second");
    EXPECT_GT(port.callOnEdt([&] { return form->getContentPane()->getScrollY(); }), 0);
}

// Whether every pixel of the component shows: inside each of its ancestors, scrolled as they are.
bool showsWhole(const Component& component) {
    // The absolute positions already take each ancestor's scrolling into account, so comparing
    // with every ancestor's absolute box checks what is visible.
    const int left = component.getAbsoluteX();
    const int top = component.getAbsoluteY();
    for (const Component* c = component.getParent(); c != nullptr; c = c->getParent()) {
        if (left < c->getAbsoluteX() || top < c->getAbsoluteY() ||
            left + component.getWidth() > c->getAbsoluteX() + c->getWidth() ||
            top + component.getHeight() > c->getAbsoluteY() + c->getHeight())
            return false;
    }
    return true;
}

// Stops nested in containers that do not scroll, below and beside the view: a field in a cell of a
// row, and buttons in a row that scrolls sideways, on a page that scrolls down.
TEST(TabIntoView, EveryStopShowsWholeInEveryScrollingContainerAroundIt) {
    // A 200x120 screen, smaller than the content in both directions.
    HeadlessPort port(HeadlessPort::Options{200, 120});
    std::vector<std::shared_ptr<Component>> stops;
    std::shared_ptr<Form> form;
    port.runOnEdtAndWait([&] {
        form = std::make_shared<Form>("F", std::make_shared<BoxLayout>(BoxLayout::Y_AXIS));
        for (int i = 0; i < 3; ++i) {
            auto cell = uitest::bare(std::make_shared<BoxLayout>(BoxLayout::Y_AXIS));
            auto row = uitest::bare(std::make_shared<BoxLayout>(BoxLayout::X_AXIS));
            auto field = std::make_shared<TextField>(std::string(), 4);
            cell->addComponent(field);
            // A 60-high piece under each field makes the rows tall, so later fields lie below the
            // view.
            cell->addComponent(uitest::fixed(10, 60));
            row->addComponent(cell);
            form->addComponent(row);
            stops.push_back(field);
        }
        auto sideways = uitest::bare(std::make_shared<BoxLayout>(BoxLayout::X_AXIS));
        sideways->setScrollableX(true);
        for (int i = 0; i < 3; ++i) {
            auto button = std::make_shared<Button>("Button " + std::to_string(i));
            // Three 150-wide buttons make 450 pixels in a 200-wide screen, so the row scrolls
            // sideways.
            button->setPreferredSize(Dimension(150, 30));
            sideways->addComponent(button);
            stops.push_back(button);
        }
        form->addComponent(sideways);
        form->show();
    });
    const std::size_t n = stops.size();
    // Starting at n - 1 makes the first forward step land on stop 0; adding n - 1 rather than
    // subtracting 1 keeps the unsigned index from wrapping below zero.
    std::size_t at = n - 1;  // the first Tab goes to the first stop
    for (const bool backwards : {false, true}) {
        // Two rounds per direction cross the wrap at each end.
        for (std::size_t i = 0; i < 2 * n; ++i) {
            port.pressKey(Key::Tab, backwards ? S : 0);
            at = backwards ? (at + n - 1) % n : (at + 1) % n;
            port.runOnEdtAndWait([&] {
                // A failed ASSERT here only leaves the lambda, so the loop goes on to the next
                // key.
                ASSERT_EQ(form->getFocused(), stops[at]) << i;
                EXPECT_TRUE(showsWhole(*stops[at]))
                    << (backwards ? "Shift+Tab to stop " : "Tab to stop ") << at;
            });
        }
    }
}

// Keys, and clicks on parts of the message that take no focus: "body" (its text), "beside" (the empty
// end of the row of buttons), "edge" (the message's own top left corner) and "outside" (the form
// beneath).
struct DialogCase {
    // An empty cancelText gives a dialog with the Ok button alone, as the SingleOk cases use;
    // accepted is the answer the dialog must return.
    std::string name;
    std::string cancelText;
    std::vector<Step> steps;
    bool accepted;
};

void PrintTo(const DialogCase& c, std::ostream* out) {
    *out << c.name;
}

// No shared state: each case builds its own port and form.
class DialogKeys : public ::testing::TestWithParam<DialogCase> {};

TEST_P(DialogKeys, EnterPressesTheDefaultAndEscapeTheCancelButton) {
    const DialogCase& c = GetParam();
    HeadlessPort port;
    std::shared_ptr<Form> form;
    port.runOnEdtAndWait([&] {
        form = std::make_shared<Form>("Under");
        auto under = std::make_shared<Button>("Under");
        under->setName("under");
        form->addComponent(under);
        form->show();
    });
    auto result = std::make_shared<std::optional<bool>>();
    // show blocks inside the posted task until a button is pressed, so the answer is written
    // through a shared_ptr that the task keeps alive.
    port.post([result, cancel = c.cancelText] { *result = Dialog::show("Title", "Body", "Ok", cancel); });
    port.waitForIdle();
    ASSERT_NE(port.getCurrentDialog(), nullptr);
    // The dialog opens with its default button focused, and every key leaves the focus on one of its
    // buttons while it stays open.
    auto focusOnAButton = [&] {
        auto dialog = port.getCurrentDialog();
        // Once the dialog has closed there is no focus to check, so that counts as passing.
        return !dialog || port.callOnEdt([&] {
            const auto& buttons = dialog->getButtons();
            return std::find(buttons.begin(), buttons.end(), dialog->getFocused()) != buttons.end();
        });
    };
    auto dialog = port.getCurrentDialog();
    EXPECT_EQ(port.callOnEdt([&] { return dialog->getFocused(); }),
              port.callOnEdt([&] { return dialog->getButtons().front(); }));
    auto pointIn = [&](const std::string& part) {
        return port.callOnEdt([&] {
            // The row that holds the buttons is the last button's parent.
            auto buttons = dialog->getButtons().back()->getParent();
            if (part == "body") {
                auto body = dialog->getContentPane()->getComponentAt(0);
                return std::pair(body->getAbsoluteX() + 2, body->getAbsoluteY() + body->getHeight() / 2);
            }
            if (part == "beside")
                return std::pair(buttons->getAbsoluteX() + buttons->getWidth() - 2,
                                 buttons->getAbsoluteY() + buttons->getHeight() / 2);
            if (part == "edge") return std::pair(dialog->getAbsoluteX() + 1, dialog->getAbsoluteY() + 1);
            // "outside" falls through to the corner of the screen, on the form beneath the dialog.
            return std::pair(1, 1);
        });
    };
    for (const auto& step : c.steps) {
        if (step.kind == Step::KEY) port.pressKey(step.key, step.modifiers);
        if (step.kind == Step::CLICK) {
            const auto point = pointIn(step.text);
            const int x = point.first;
            const int y = point.second;
            // The point must land on what takes no focus for the case to say anything.
            EXPECT_FALSE(port.callOnEdt([&] {
                auto hit = dialog->getComponentAt(x, y);
                return hit && hit->isFocusable();
            })) << step.text;
            port.click(x, y);
        }
        // Checked after every step, including the last one, which closes the dialog.
        EXPECT_TRUE(focusOnAButton()) << "after step " << static_cast<int>(step.key) << step.text;
    }
    EXPECT_EQ(port.getCurrentDialog(), nullptr);
    EXPECT_EQ(port.callOnEdt([] { return Display::getInstance().getCurrent(); }), form);
    EXPECT_EQ(*result, std::optional<bool>(c.accepted));
}

TEST(DialogTextOfKeys, TheSpaceThatClosesAMessageIsNotTypedIntoTheFieldBeneath) {
    HeadlessPort port;
    std::shared_ptr<TextField> field;
    port.runOnEdtAndWait([&] {
        auto form = std::make_shared<Form>("Under");
        field = std::make_shared<TextField>(std::string(), 8);
        form->addComponent(field);
        form->show();
    });
    port.click(field);
    port.post([] { Dialog::show("Title", "Body", "Ok"); });
    port.waitForIdle();
    ASSERT_NE(port.getCurrentDialog(), nullptr);
    // With a single button, Tab keeps the focus on Ok; the Space that closes the dialog must not
    // type its space into the field, which takes the "7" after it.
    port.pressKey(Key::Tab);
    port.pressKey(Key::Space, " ");
    EXPECT_EQ(port.getCurrentDialog(), nullptr);
    port.pressKey(keyOf('7'), "7");
    EXPECT_EQ(port.callOnEdt([&] { return field->getText(); }), "7");
}

// Ok comes first and is focused when the dialog opens; Tab moves to Cancel and wraps back to Ok,
// and Shift+Tab from Ok wraps to Cancel. Escape answers false whichever button has the focus,
// except with Ok alone, where it answers true. A click on a part that takes no focus leaves the
// focus where it was, even on Cancel.
const DialogCase kDialogCases[] = {
    {"EnterIsOk", "Cancel", {key(Key::Enter)}, true},
    {"EscapeIsCancel", "Cancel", {key(Key::Escape)}, false},
    {"SpaceIsOk", "Cancel", {key(Key::Space)}, true},
    {"EnterOnAFocusedCancel", "Cancel", {key(Key::Tab), key(Key::Enter)}, false},
    {"TabWrapsInsideTheDialog", "Cancel", {key(Key::Tab), key(Key::Tab), key(Key::Enter)}, true},
    {"ShiftTabWrapsToTheLast", "Cancel", {key(Key::Tab, S), key(Key::Space)}, false},
    {"SpaceOnTheFocusedCancel", "Cancel", {key(Key::Tab), key(Key::Space)}, false},
    {"EscapeWithOkFocused", "Cancel", {key(Key::Tab), key(Key::Tab), key(Key::Escape)}, false},
    {"SingleOkTakesEnter", "", {key(Key::Enter)}, true},
    {"SingleOkTakesSpace", "", {key(Key::Space)}, true},
    {"SingleOkKeepsTheFocusThroughTabs",
     "",
     {key(Key::Tab), key(Key::Tab, S), key(Key::Tab), key(Key::Space)},
     true},
    {"SingleOkTakesEscape", "", {key(Key::Tab), key(Key::Tab), key(Key::Escape)}, true},
    {"AClickOnTheTextKeepsSpaceOnOk", "", {click("body"), key(Key::Space)}, true},
    {"AClickBesideTheButtonsKeepsSpaceOnOk", "", {click("beside"), key(Key::Space)}, true},
    {"AClickOnTheEdgeKeepsSpaceOnOk", "", {click("edge"), key(Key::Space)}, true},
    {"AClickOutsideKeepsSpaceOnOk", "", {click("outside"), key(Key::Space)}, true},
    {"AClickOnTheTextKeepsTheFocusOnCancel",
     "Cancel",
     {key(Key::Tab), click("body"), click("beside"), key(Key::Space)},
     false},
};

// Each test is named after its case, so case names must be distinct and usable as test names.
INSTANTIATE_TEST_SUITE_P(Dialogs, DialogKeys, ::testing::ValuesIn(kDialogCases),
                         [](const ::testing::TestParamInfo<DialogCase>& info) { return info.param.name; });

}  // namespace
