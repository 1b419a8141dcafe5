// Text arriving in a field from outside the kit, typed or pasted, through the headless port's raw input.
#include <gtest/gtest.h>

#include <string>

#include "kit/ui/BoxLayout.h"
#include "kit/ui/Form.h"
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
    {"StrayContinuationTyped", 12, "4", false, "\x80\x80" "5", "4" + R + R + "5"},
    {"LeadByteWithoutItsContinuation", 12, "", false, "\xC3(", R + "("},
    {"SequenceCutShortAtTheEndIsOneMark", 12, "7", true, "\xE2\x82", "7" + R},
    {"OverlongFormEachByteAMark", 12, "", false, "\xC0\xAF", R + R},
    {"SurrogateHalfEachByteAMark", 12, "", true, "\xED\xA0\x80", R + R + R},
    {"BeyondTheLastCodePoint", 12, "", true, "\xF4\x90\x80\x80", R + R + R + R},
    {"ByteNeverInUtf8", 12, "", false, "a\xFF" "b", "a" + R + "b"},
    {"ValidTextIsKept", 12, "", true, "\xE2\x82\xAC\xF0\x9F\x93\xBB", "\xE2\x82\xAC\xF0\x9F\x93\xBB"},
    {"ValidPasteLongerThanTheRoomLeftIsCutInCharacters", 4, "12", true, "\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC",
     "12\xE2\x82\xAC\xE2\x82\xAC"},
    {"InvalidTypedTextCountsOneCharacterPerMark", 3, "1", false, "\x80\x80\x80\x80", "1" + R + R},
};

INSTANTIATE_TEST_SUITE_P(Arrivals, TextArrival, ::testing::ValuesIn(kArrivals),
                         [](const ::testing::TestParamInfo<Arrival>& info) { return info.param.name; });

}  // namespace
