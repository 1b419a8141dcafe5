// Text arriving in a field from outside the kit, typed or pasted, through the headless port's raw input.
#include <gtest/gtest.h>

#include <string>

#include "kit/ui/BoxLayout.h"
#include "kit/ui/FlowLayout.h"
#include "kit/ui/Form.h"
#include "kit/ui/Metrics.h"
#include "kit/ui/TextField.h"
#include "tests/ui/UiTestSupport.h"

using namespace kit;

namespace {

// U+FFFD, what an invalid byte sequence becomes.
const std::string R = "\xEF\xBF\xBD";

std::string repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

struct Arrival {
    std::string name;
    int maxSize;
    std::string before;  // the field's text when the arrival comes, caret at its end
    bool pasted;         // else typed
    std::string bytes;
    std::string expected;
};

void PrintTo(const Arrival& a, std::ostream* out) {
    *out << a.name;
}

class TextArrival : public ::testing::TestWithParam<Arrival> {};

TEST_P(TextArrival, IsMadeValidUtf8AndThenLimitedInCharacters) {
    const Arrival& a = GetParam();
    HeadlessPort port;
    std::shared_ptr<TextField> field;
    port.runOnEdtAndWait([&] {
        auto form = std::make_shared<Form>("F", std::make_shared<BoxLayout>(BoxLayout::Y_AXIS));
        field = std::make_shared<TextField>(a.before, 12);
        field->setMaxSize(a.maxSize);
        form->addComponent(field);
        form->show();
    });
    port.click(field);
    port.pressKey(Key::End);
    if (a.pasted) {
        port.setClipboardText(a.bytes);
        port.pressKey(keyOf('v'), KeyEvent::CTRL);
    } else {
        port.textInput(a.bytes);
    }
    EXPECT_EQ(port.callOnEdt([&] { return field->getText(); }), a.expected);
}

const Arrival kArrivals[] = {
    // Continuation bytes without a lead byte once counted as nothing at all.
    {"StrayContinuationFloodPastedIsCutAtTheLimit", 12, "", true, "1" + std::string(100000, '\x80'),
     "1" + repeat(R, 11)},
    {"StrayContinuationTyped", 12, "4", false,
     "\x80\x80"
     "5",
     "4" + R + R + "5"},
    {"LeadByteWithoutItsContinuation", 12, "", false, "\xC3(", R + "("},
    {"SequenceCutShortAtTheEndIsOneMark", 12, "7", true, "\xE2\x82", "7" + R},
    {"OverlongFormEachByteAMark", 12, "", false, "\xC0\xAF", R + R},
    {"SurrogateHalfEachByteAMark", 12, "", true, "\xED\xA0\x80", R + R + R},
    {"BeyondTheLastCodePoint", 12, "", true, "\xF4\x90\x80\x80", R + R + R + R},
    {"ByteNeverInUtf8", 12, "", false,
     "a\xFF"
     "b",
     "a" + R + "b"},
    {"ValidTextIsKept", 12, "", true, "\xE2\x82\xAC\xF0\x9F\x93\xBB", "\xE2\x82\xAC\xF0\x9F\x93\xBB"},
    {"ValidPasteLongerThanTheRoomLeftIsCutInCharacters", 4, "12", true,
     "\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC", "12\xE2\x82\xAC\xE2\x82\xAC"},
    {"InvalidTypedTextCountsOneCharacterPerMark", 3, "1", false, "\x80\x80\x80\x80", "1" + R + R},
    // Cut to the room left on a character boundary, then repaired: a broken sequence at the cut is one
    // mark, and a line end beyond the room changes nothing.
    {"InvalidPasteCutToTheRoomLeftThenRepaired", 5, "12", true,
     "\xE2\x82\xFF"
     "x\xE2\x82\xAC\nnext",
     "12" + R + R + "x"},
    {"ValidSequenceAtTheCutStaysWhole", 4, "12", true, "\xE2\x82\xAC\xF0\x9F\x93\xBB\xFF",
     "12\xE2\x82\xAC\xF0\x9F\x93\xBB"},
    {"LargeInvalidPasteIntoAFullFieldAddsNothing", 4, "1234", true, std::string(std::size_t{1} << 20, '\xFF'),
     "1234"},
};

INSTANTIATE_TEST_SUITE_P(Arrivals, TextArrival, ::testing::ValuesIn(kArrivals),
                         [](const ::testing::TestParamInfo<Arrival>& info) { return info.param.name; });

// A press in a field puts the caret where the painter draws the text. The focused look (which a press
// brings) is laid out differently from the unfocused one, so that measuring in the wrong one shows.
struct Press {
    std::string name;
    int alignment;  // of the focused look
    std::string text;
    // Caret after a press at the left inner edge, the middle and the right inner edge of the room
    // inside padding and border.
    std::size_t atLeft;
    std::size_t atMiddle;
    std::size_t atRight;
};

void PrintTo(const Press& p, std::ostream* out) {
    *out << p.name;
}

class CaretByPress : public ::testing::TestWithParam<Press> {};

TEST_P(CaretByPress, LandsWhereTheTextIsDrawn) {
    const Press& p = GetParam();
    HeadlessPort port;
    std::shared_ptr<TextField> field;
    int left = 0, middle = 0, right = 0, y = 0;
    port.runOnEdtAndWait([&] {
        auto form = std::make_shared<Form>("F", std::make_shared<FlowLayout>());
        field = std::make_shared<TextField>(p.text);
        Style& plain = field->getStyle();
        plain.setPadding(2, 2, 0, 0);
        plain.setBorder(nullptr);
        plain.setAlignment(Component::LEFT);
        Style& focused = field->getSelectedStyle();
        focused.setPadding(2, 2, 7, 5);
        focused.setBorder(nullptr);
        focused.setFont(plain.getFont());
        focused.setAlignment(p.alignment);
        // Digits have one width, so the room holds four of them exactly.
        const int digit = metrics::stringWidth(focused, "0");
        ASSERT_EQ(metrics::stringWidth(focused, "1234567890"), 10 * digit);
        field->setPreferredSize(Dimension(7 + 4 * digit + 5, metrics::fontHeight(focused) + 4));
        form->addComponent(field);
        form->show();
        const int x = field->getAbsoluteX();
        left = x + 7;
        middle = x + 7 + 2 * digit;
        right = x + 7 + 4 * digit - 1;
        y = field->getAbsoluteY() + field->getHeight() / 2;
    });
    auto caretAfterPressAt = [&](int x) {
        port.pointerPress(x, y);
        port.pointerRelease(x, y);
        return port.callOnEdt([&] { return field->getCaret(); });
    };
    EXPECT_EQ(caretAfterPressAt(left), p.atLeft);
    EXPECT_EQ(caretAfterPressAt(middle), p.atMiddle);
    EXPECT_EQ(caretAfterPressAt(right), p.atRight);
}

const Press kPresses[] = {
    {"FitsAlignedLeft", Component::LEFT, "12", 0, 2, 2},
    {"FitsCentred", Component::CENTER, "12", 0, 1, 2},
    {"FitsAlignedRight", Component::RIGHT, "12", 0, 0, 2},
    // Wider than the room: the end shows, whatever the alignment.
    {"OverflowsAlignedLeft", Component::LEFT, "1234567890", 6, 8, 10},
    {"OverflowsCentred", Component::CENTER, "1234567890", 6, 8, 10},
    {"OverflowsAlignedRight", Component::RIGHT, "1234567890", 6, 8, 10},
};

INSTANTIATE_TEST_SUITE_P(Presses, CaretByPress, ::testing::ValuesIn(kPresses),
                         [](const ::testing::TestParamInfo<Press>& info) { return info.param.name; });

}  // namespace
