/*
 * Tests the main form's channel lookup end to end through AppHarness. Each test launches the
 * application, drops start-up's visits, and then picks or types into the type, channel and tone
 * (subchannel) controls. Each lookup sends one analytics visit naming what was looked up, so the
 * visits from takeVisits count the lookups. The tests also check the pickers, fields, result
 * labels, remark card and error dialogs. The last test builds FrequencyContainer alone on a bare
 * headless port.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/FrequencyContainer.h"
#include "kit/ui/Container.h"
#include "kit/ui/Label.h"
#include "kit/ui/Picker.h"
#include "kit/ui/SpanLabel.h"
#include "kit/ui/TextField.h"
#include "model/RadioTypeList.h"
#include "tests/app/AppHarness.h"

using apptest::AppHarness;
using Texts = std::vector<std::string>;
using Dialog = std::optional<std::pair<std::string, std::string>>;

namespace {

// The expected {title, body} pairs, in the form AppHarness::dialog reports them.
const Dialog NO_DIALOG = std::nullopt;
const Dialog NOT_A_NUMBER = std::make_pair("Only numeric values", "Please enter a valid numeric value");
const Dialog NOT_A_CHANNEL =
    std::make_pair("Not in range", "This is not a valid channel number for this radio type");
const Dialog NOT_A_TONE = std::make_pair("Not in range", "Please enter a number between 1 and 38");

class ChannelLookup : public testing::Test {
protected:
    // Dropping start-up's visits leaves each test to count only the lookups it causes itself.
    void SetUp() override {
        h.launch();
        h.takeVisits();
    }
    bandora::Bandora& m() { return h.main(); }
    std::string text(const std::shared_ptr<kit::TextField>& field) {
        return h.port().callOnEdt([&] { return field->getText(); });
    }
    std::string selected(const std::shared_ptr<kit::Picker>& picker) {
        return h.port().callOnEdt([&] { return picker->getSelectedString(); });
    }
    // The label texts of the result, depth-first: a heading and then its value for each block.
    Texts result() { return h.texts(m().getChannelResultContainer()); }
    bool remarkShown() {
        return h.port().callOnEdt([&] { return m().getCommentContainer()->isVisible(); });
    }
    /// Closes the dialog that an action opened, answering what it showed.
    Dialog closeDialog() {
        // Presses Ok only when a dialog is shown, so the same call can also confirm that none was.
        Dialog shown = h.dialog();
        if (shown) h.pressOk();
        return shown;
    }

    AppHarness h;
};

// Starts from CB with tone 5 and channel 16. Choosing PMR looks up twice, swaps the channel list
// for a blank entry plus 1 to 8, empties the channel field and keeps the tone. The result then
// holds only the tone for tone 5, 79.7 Hz.
TEST_F(ChannelLookup, ChoosingAServiceLooksUpTwiceClearsTheChannelAndKeepsTheTone) {
    h.pick(m().getSubchannelPicker(), "5");
    h.pick(m().getChannelPicker(), "16");
    h.takeVisits();

    h.pick(m().getTypePicker(), "PMR");
    EXPECT_EQ(h.takeVisits(), (Texts{"Type: PMR", "Type: PMR"}));
    EXPECT_EQ(closeDialog(), NO_DIALOG);
    EXPECT_EQ(h.port().callOnEdt([&] { return m().getChannelRangeLabel()->getText(); }), "1 - 8");
    EXPECT_EQ(h.port().callOnEdt([&] { return m().getChannelPicker()->getStrings(); }),
              (Texts{"   ", "1", "2", "3", "4", "5", "6", "7", "8"}));
    EXPECT_EQ(selected(m().getChannelPicker()), "   ");
    EXPECT_EQ(text(m().getChannelField()), "");
    EXPECT_EQ(selected(m().getSubchannelPicker()), "5");
    // The blank channel is still asked for with the tone.
    EXPECT_EQ(result(), (Texts{"CTCSS / tone code (Hz)", "79.7"}));

    // The same service again, or a cancelled chooser, does the same.
    h.pick(m().getChannelPicker(), "3");
    h.takeVisits();
    h.pick(m().getTypePicker(), "PMR");
    EXPECT_EQ(h.takeVisits(), (Texts{"Type: PMR", "Type: PMR"}));
    EXPECT_EQ(selected(m().getChannelPicker()), "   ");
    // A cancelled chooser still sends the two type visits.
    h.cancelPicker(m().getTypePicker());
    EXPECT_EQ(h.takeVisits(), (Texts{"Type: PMR", "Type: PMR"}));
}

TEST_F(ChannelLookup, PickingAChannelCopiesItAndLooksItUp) {
    h.pick(m().getTypePicker(), "PMR");
    h.takeVisits();
    // The visit reports subchannel 0 when no tone is chosen.
    h.pick(m().getChannelPicker(), "3");
    EXPECT_EQ(text(m().getChannelField()), "3");
    EXPECT_EQ(h.takeVisits(), (Texts{"Type: PMR , channel: 3 , subchannel: 0"}));
    EXPECT_EQ(result(), (Texts{"Frequency (MHz)", "446.03125"}));
    // Checks the heading and value UIIDs of the first block in the first result row; both are
    // coloured by the test theme.
    EXPECT_EQ(h.port().callOnEdt([&] {
        auto row =
            std::dynamic_pointer_cast<kit::Container>(m().getChannelResultContainer()->getComponentAt(0));
        auto block = std::dynamic_pointer_cast<kit::Container>(row->getComponentAt(0));
        return block->getComponentAt(0)->getUIID() + "/" + block->getComponentAt(1)->getUIID();
    }),
              "SmallLabel/ChannelLabel");

    // The blank entry clears the field and looks up the type alone, which gives an empty result.
    h.pick(m().getChannelPicker(), "   ");
    EXPECT_EQ(text(m().getChannelField()), "");
    EXPECT_EQ(selected(m().getChannelPicker()), "   ");
    EXPECT_EQ(h.takeVisits(), (Texts{"Type: PMR"}));
    EXPECT_EQ(result(), Texts{});
    EXPECT_EQ(closeDialog(), NO_DIALOG);
}

TEST_F(ChannelLookup, TypingAChannelLooksUpOncePerChange) {
    // "12" is typed one character at a time, so "1" and then "12" are each looked up.
    h.type(m().getChannelField(), "12");
    EXPECT_EQ(h.takeVisits(),
              (Texts{"Type: CB , channel: 1 , subchannel: 0", "Type: CB , channel: 12 , subchannel: 0"}));
    EXPECT_EQ(selected(m().getChannelPicker()), "12");

    // One change with a leading zero selects channel 5, while the field keeps "05" as typed.
    h.setText(m().getChannelField(), "05");
    EXPECT_EQ(selected(m().getChannelPicker()), "5");
    EXPECT_EQ(text(m().getChannelField()), "05");
    EXPECT_EQ(h.takeVisits(), (Texts{"Type: CB , channel: 5 , subchannel: 0"}));
    EXPECT_EQ(closeDialog(), NO_DIALOG);
}

TEST_F(ChannelLookup, ANumberThatIsNoChannelIsRefusedAndChangesNothingElse) {
    h.pick(m().getTypePicker(), "UHF");
    h.setText(m().getChannelField(), "9");
    Texts channel9 = result();
    h.takeVisits();
    // Channel 99 is not a UHF channel: there is no visit, the field empties, the picker stays on 9
    // and the result stays as it was.
    h.setText(m().getChannelField(), "99");
    EXPECT_EQ(h.takeVisits(), Texts{});
    EXPECT_EQ(text(m().getChannelField()), "");
    EXPECT_EQ(selected(m().getChannelPicker()), "9");
    EXPECT_EQ(result(), channel9);
    EXPECT_EQ(closeDialog(), NOT_A_CHANNEL);

    h.setText(m().getChannelField(), "0");  // the service's channels start at 1
    EXPECT_EQ(closeDialog(), NOT_A_CHANNEL);
}

TEST_F(ChannelLookup, ChannelTextThatIsNoWholeNumberIsRefusedAndLooksUpBlank) {
    // Each case first sets channel 7, so the test checks that the bad text empties the field and
    // blanks the picker. Each case looks up the type alone once.
    for (const std::string bad : {"+3", " 3", "-", "3.", "x"}) {
        SCOPED_TRACE(bad);
        h.setText(m().getChannelField(), "7");
        h.takeVisits();
        h.setText(m().getChannelField(), bad);
        EXPECT_EQ(h.takeVisits(), (Texts{"Type: CB"}));
        EXPECT_EQ(text(m().getChannelField()), "");
        EXPECT_EQ(selected(m().getChannelPicker()), "   ");
        EXPECT_EQ(closeDialog(), NOT_A_NUMBER);
    }
}

TEST_F(ChannelLookup, ANegativeChannelCountsAsEmpty) {
    h.setText(m().getChannelField(), "7");
    h.takeVisits();
    // Unlike a lone "-", which counts as no number, "-3" is treated as an empty channel and shows
    // no dialog.
    h.setText(m().getChannelField(), "-3");
    EXPECT_EQ(h.takeVisits(), (Texts{"Type: CB"}));
    EXPECT_EQ(selected(m().getChannelPicker()), "   ");
    EXPECT_EQ(closeDialog(), NO_DIALOG);
}

TEST_F(ChannelLookup, TonesArePickedOrTypedAndJoinTheLookup) {
    h.pick(m().getChannelPicker(), "16");
    h.takeVisits();
    // With channel 16 and tone 12, there are four texts: frequency heading and value, then tone
    // heading and 100.0 Hz.
    h.pick(m().getSubchannelPicker(), "12");
    EXPECT_EQ(text(m().getSubchannelField()), "12");
    EXPECT_EQ(h.takeVisits(), (Texts{"Type: CB , channel: 16 , subchannel: 12"}));
    Texts withTone = result();
    ASSERT_EQ(withTone.size(), 4u);
    EXPECT_EQ(withTone[0], "Frequency (MHz)");
    EXPECT_EQ(withTone[2], "CTCSS / tone code (Hz)");
    EXPECT_EQ(withTone[3], "100.0");

    // 38 is the top of the tone range and is accepted when typed.
    h.setText(m().getSubchannelField(), "38");
    EXPECT_EQ(selected(m().getSubchannelPicker()), "38");
    EXPECT_EQ(h.takeVisits(), (Texts{"Type: CB , channel: 16 , subchannel: 38"}));

    h.pick(m().getSubchannelPicker(), "   ");
    EXPECT_EQ(text(m().getSubchannelField()), "");
    EXPECT_EQ(selected(m().getSubchannelPicker()), "   ");
    EXPECT_EQ(h.takeVisits(), (Texts{"Type: CB , channel: 16 , subchannel: 0"}));
    EXPECT_EQ(closeDialog(), NO_DIALOG);
}

TEST_F(ChannelLookup, AToneOutOfRangeLooksUpOnceWithoutToneAndSaysSo) {
    // 0 and 39 lie just outside 1 to 38. Each clears the tone and looks up once without it.
    for (const std::string bad : {"0", "39"}) {
        SCOPED_TRACE(bad);
        h.setText(m().getSubchannelField(), "4");
        h.takeVisits();
        h.setText(m().getSubchannelField(), bad);
        EXPECT_EQ(h.takeVisits(), (Texts{"Type: CB"}));
        EXPECT_EQ(text(m().getSubchannelField()), "");
        EXPECT_EQ(selected(m().getSubchannelPicker()), "   ");
        EXPECT_EQ(closeDialog(), NOT_A_TONE);
    }
}

TEST_F(ChannelLookup, ToneTextThatIsNoWholeNumberLooksUpTwice) {
    h.setText(m().getSubchannelField(), "4");
    h.takeVisits();
    // Unlike an out-of-range tone, text that is not a whole number looks up twice.
    h.setText(m().getSubchannelField(), "1a");
    EXPECT_EQ(h.takeVisits(), (Texts{"Type: CB", "Type: CB"}));
    EXPECT_EQ(selected(m().getSubchannelPicker()), "   ");
    EXPECT_EQ(closeDialog(), NOT_A_NUMBER);
}

TEST_F(ChannelLookup, ASecondErrorWhileADialogIsOpenIsDropped) {
    h.setText(m().getChannelField(), "77");
    ASSERT_EQ(h.dialog(), NOT_A_CHANNEL);
    // The dialog's own loop serves these; both messages arise while it is showing.
    h.setText(m().getSubchannelField(), "99");
    h.setText(m().getChannelField(), "x");
    EXPECT_EQ(closeDialog(), NOT_A_CHANNEL);
    EXPECT_EQ(closeDialog(), NO_DIALOG);
}

TEST_F(ChannelLookup, RemarksShowAndHideWithTheChannel) {
    // The Marine VHF range starts at 0. The expected remark and frequencies come from the model
    // itself, so the test follows the data.
    h.pick(m().getTypePicker(), "Marine VHF");
    EXPECT_EQ(h.port().callOnEdt([&] { return m().getChannelRangeLabel()->getText(); }), "0 - 88");
    h.pick(m().getChannelPicker(), "16");
    auto expected = bandora::RadioTypeList::getTypeByString("Marine VHF")->getFrequencies(16);
    ASSERT_FALSE(expected.getRemarks().empty());
    EXPECT_TRUE(remarkShown());
    EXPECT_EQ(h.texts(m().getCommentContainer()), Texts{expected.getRemarks()});
    EXPECT_EQ(result(), (Texts{"Ship (MHz)", expected.getShip(), "Shore (MHz)", expected.getShore()}));

    // A PMR channel has no remark, so the card is hidden.
    h.pick(m().getTypePicker(), "PMR");
    h.pick(m().getChannelPicker(), "1");
    EXPECT_FALSE(remarkShown());
}

TEST_F(ChannelLookup, ALongRemarkWrapsInsideItsCardInBothOrientations) {
    h.pick(m().getTypePicker(), "Marine VHF");
    h.pick(m().getChannelPicker(), "4");
    ASSERT_TRUE(remarkShown());
    // Every component inside the card, as "uiid x..right" when it crosses the card's inner edges.
    auto outside = [&] {
        return h.port().callOnEdt([&] {
            auto card = m().getCommentContainer();
            const int left = card->getAbsoluteX() + card->getInsetPx(kit::Component::LEFT);
            const int right =
                card->getAbsoluteX() + card->getWidth() - card->getInsetPx(kit::Component::RIGHT);
            Texts found;
            std::function<void(const kit::Container&)> visit = [&](const kit::Container& c) {
                for (const auto& child : c.getChildren()) {
                    int x = child->getAbsoluteX();
                    if (x < left || x + child->getWidth() > right) {
                        found.push_back(child->getUIID() + " " + std::to_string(x) + ".." +
                                        std::to_string(x + child->getWidth()));
                    }
                    if (auto* inner = dynamic_cast<kit::Container*>(child.get())) visit(*inner);
                }
            };
            visit(*card);
            return found;
        });
    };
    EXPECT_EQ(outside(), Texts{});
    // Waiting for idle after rotating lets the layout run again before the second check.
    h.port().rotate();
    h.port().waitForIdle();
    EXPECT_EQ(outside(), Texts{});
}

// The result view on its own, with descriptions no single service gives.
TEST(FrequencyContainerView, BuildsOneBlockPerPresentValue) {
    // A port is made so that an EDT exists to build the view on.
    kit::HeadlessPort port;
    struct Case {
        bandora::FrequencyOutput output;
        Texts row;
        std::optional<std::string> remark;
    };
    // From these cases: ship and shore together give two blocks, and either alone gives "Maritime
    // Frequency". The third field is the plain frequency and the fourth the tone. A non-empty
    // fifth field becomes a remark; cases with four values leave it empty.
    const Case cases[] = {
        {{"", "", "", "", ""}, {}, std::nullopt},
        {{"156.800", "156.800", "", ""}, {"Ship (MHz)", "156.800", "Shore (MHz)", "156.800"}, std::nullopt},
        {{"157.425", "", "", ""}, {"Maritime Frequency (MHz)", "157.425"}, std::nullopt},
        {{"", "161.975", "", ""}, {"Maritime Frequency (MHz)", "161.975"}, std::nullopt},
        {{"", "", "", "67.0"}, {"CTCSS / tone code (Hz)", "67.0"}, std::nullopt},
        {{"", "", "446.00625", "67.0", "Calling channel"},
         {"Frequency (MHz)", "446.00625", "CTCSS / tone code (Hz)", "67.0"},
         "Calling channel"},
        {{"", "", "27.065", "", std::string(400, 'w')}, {"Frequency (MHz)", "27.065"}, std::string(400, 'w')},
    };
    for (const auto& c : cases) {
        port.runOnEdtAndWait([&] {
            bandora::FrequencyContainer view(c.output);
            auto row = view.getContainer();
            Texts texts;
            for (const auto& block : row->getChildren()) {
                for (const auto& label : std::dynamic_pointer_cast<kit::Container>(block)->getChildren()) {
                    texts.push_back(std::dynamic_pointer_cast<kit::Label>(label)->getText());
                }
            }
            EXPECT_EQ(texts, c.row);
            auto remark = view.getRemarkContainer();
            // The remark container exists exactly when a remark is expected, and then holds a
            // SpanLabel with the UIID ContainerText.
            ASSERT_EQ(remark != nullptr, c.remark.has_value());
            if (remark) {
                auto span = std::dynamic_pointer_cast<kit::SpanLabel>(remark->getComponentAt(0));
                ASSERT_NE(span, nullptr);
                EXPECT_EQ(span->getText(), *c.remark);
                EXPECT_EQ(span->getUIID(), "ContainerText");
            }
        });
    }
}

}  // namespace
