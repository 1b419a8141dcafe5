/*
 * Tests TextField's listener dispatch, its character limit and its sizing on a headless port. The
 * fixture shows a form holding one empty field. Each test attaches data-change or action listeners
 * on the event thread, drives the field with setText or with raw key, text and clipboard input,
 * and compares the texts the listeners saw or the field's final text. Two of the tests cover
 * re-entrant dispatch, where a listener detaches itself or calls setText from inside its own call.
 */
#include <gtest/gtest.h>

#include "kit/ui/BoxLayout.h"
#include "kit/ui/Form.h"
#include "kit/ui/TextField.h"
#include "tests/ui/UiTestSupport.h"

using namespace kit;

namespace {

class TextFieldTest : public ::testing::Test {
protected:
    void SetUp() override {
        port.runOnEdtAndWait([&] {
            form = std::make_shared<Form>("F", std::make_shared<BoxLayout>(BoxLayout::Y_AXIS));
            field = std::make_shared<TextField>();
            form->addComponent(field);
            form->show();
        });
    }

    HeadlessPort port;
    std::shared_ptr<Form> form;
    std::shared_ptr<TextField> field;
};

TEST_F(TextFieldTest, SetTextCallsEveryListenerInOrderAlsoWhenTheTextIsUnchanged) {
    std::string trace;
    port.runOnEdtAndWait([&] {
        field->addDataChangeListener(makeDataChangedListener([&](int, int) { trace += "1" + field->getText() + ";"; }));
        field->addDataChangeListener(makeDataChangedListener([&](int, int) { trace += "2" + field->getText() + ";"; }));
        field->setText("5");
        field->setText("5");
        field->setText("");
    });
    // Each setText calls both listeners in the order they were added, even the second "5" that
    // changes nothing; the empty text gives "1;" and "2;".
    EXPECT_EQ(trace, "15;25;15;25;1;2;");
}

TEST_F(TextFieldTest, AListenerMayDetachItselfAndSetTextNested) {
    // As a validating listener does: detach, clear the field (no call back into itself), re-attach.
    std::string trace;
    std::shared_ptr<DataChangedListener> self;
    port.runOnEdtAndWait([&] {
        self = makeDataChangedListener([&](int, int) {
            trace += "self(" + field->getText() + ")";
            // Detaching itself first keeps the nested setText("") from calling this listener
            // again.
            field->removeDataChangeListener(self);
            if (field->getText() == "99") field->setText("");
            field->addDataChangeListener(self);
        });
        field->addDataChangeListener(self);
        field->addDataChangeListener(makeDataChangedListener([&](int, int) { trace += "other(" + field->getText() + ")"; }));
        field->setText("99");
    });
    // The nested setText reaches only the other listener; the outer dispatch then goes on from its
    // snapshot, so the other listener sees the cleared text once more.
    EXPECT_EQ(trace, "self(99)other()other()");
    trace.clear();
    // Re-adding the listener put it at the end of the list, so "other" now runs before "self".
    port.runOnEdtAndWait([&] { field->setText("7"); });
    // Re-attached: now last in the list.
    EXPECT_EQ(trace, "other(7)self(7)");
}

TEST_F(TextFieldTest, AListenerThatStaysAttachedIsCalledAgainForItsOwnChange) {
    std::vector<std::string> seen;
    port.runOnEdtAndWait([&] {
        field->addDataChangeListener(makeDataChangedListener([&](int, int) {
            seen.push_back(field->getText());
            // This listener stays attached, so the nested setText("") calls it again with ""; that
            // call does not match "39", which ends the recursion after two entries.
            if (field->getText() == "39") field->setText("");
        }));
        field->setText("39");
    });
    EXPECT_EQ(seen, (std::vector<std::string>{"39", ""}));
}

TEST_F(TextFieldTest, TypingIsOneChangePerCharacterUpToTheMaximumAndFiltersNothing) {
    std::vector<std::string> seen;
    int actions = 0;
    port.runOnEdtAndWait([&] {
        // Non-digits still go in under NUMERIC, so the constraint filters nothing; the limit of 4
        // drops the fifth character "7" without raising a change event.
        field->setConstraint(TextField::NUMERIC);
        field->setMaxSize(4);
        field->addDataChangeListener(makeDataChangedListener([&](int, int) { seen.push_back(field->getText()); }));
        field->addActionListener(makeActionListener([&](ActionEvent&) { ++actions; }));
    });
    port.typeInto(field, "-,x.7");
    EXPECT_EQ(seen, (std::vector<std::string>{"-", "-,", "-,x", "-,x."}));
    EXPECT_EQ(actions, 0);
    // deleteChar removes the last character and raises no action; only endEditing fires the action
    // listener, once.
    port.deleteChar();
    EXPECT_EQ(port.callOnEdt([&] { return field->getText(); }), "-,x");
    port.endEditing();
    EXPECT_EQ(actions, 1);
    EXPECT_EQ(port.callOnEdt([&] { return field->getConstraint(); }), TextField::NUMERIC);
}

TEST_F(TextFieldTest, TheLimitCountsTheCharactersThatStayThroughEveryKindOfEdit) {
    // These multi-byte characters show that the limit counts characters rather than bytes: the two
    // euro signs use 2 of the 4.
    const std::string euro = "\xE2\x82\xAC";
    const std::string enye = "\xC3\xB1";
    port.runOnEdtAndWait([&] {
        field->setMaxSize(4);
        field->setText(euro + euro);
    });
    auto text = [&] { return port.callOnEdt([&] { return field->getText(); }); };
    // Only 2 characters of room are left, so "c" is dropped.
    port.typeInto(field, "abc");
    EXPECT_EQ(text(), euro + euro + "ab");
    // The selection makes room for what replaces it, and no more.
    port.pressKey(Key::Left, KeyEvent::SHIFT);
    port.pressKey(Key::Left, KeyEvent::SHIFT);
    port.typeText("xyz");
    EXPECT_EQ(text(), euro + euro + "xy");
    // Deleting "y" and then the first euro at Home leaves euro and "x" (2 characters), so only two
    // of the three pasted characters fit, and they go in at the start.
    port.deleteChar();
    port.pressKey(Key::Home);
    port.pressKey(Key::Delete);
    port.setClipboardText(enye + enye + enye);
    port.pressKey(keyOf('v'), KeyEvent::CTRL);
    EXPECT_EQ(text(), enye + enye + euro + "x");
}

TEST_F(TextFieldTest, ColumnsSetThePreferredWidth) {
    port.runOnEdtAndWait([&] {
        // The comma operator applies the column count and then reads the resulting preferred
        // width.
        int narrow = (field->setColumns(2), field->getPreferredW());
        int wide = (field->setColumns(12), field->getPreferredW());
        EXPECT_GT(wide, narrow);
        EXPECT_EQ(field->getPreferredW(), wide);
        // A text longer than 12 columns leaves the preferred width at what the columns set.
        field->setText("123456789012345");  // the text does not change a sized field's width
        EXPECT_EQ(field->getPreferredW(), wide);
    });
    // A maximum size of zero is rejected with invalid_argument.
    EXPECT_THROW(port.runOnEdtAndWait([&] { field->setMaxSize(0); }), std::invalid_argument);
}

}  // namespace
