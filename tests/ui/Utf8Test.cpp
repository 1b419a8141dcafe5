#include <gtest/gtest.h>

#include <string>

#include "kit/ui/Utf8.h"

using namespace kit;

namespace {

// Boundaries hold on any bytes, valid or not: each step stays inside the text and moves.
TEST(Utf8, BoundariesStepWholeCharactersAndStayInsideAnyBytes) {
    struct Case {
        std::string text;
        std::size_t at;
        std::size_t next, previous, floor;
    };
    const std::string euro = "\xE2\x82\xAC";
    const Case cases[] = {
        {"a" + euro + "b", 1, 4, 0, 1}, {"a" + euro + "b", 2, 4, 1, 1},
        {"a" + euro + "b", 4, 5, 1, 4}, {"a" + euro + "b", 9, 5, 4, 5},
        {"\x80\x80x", 0, 2, 0, 0},  // stray continuation bytes at the start
        {"x\x80", 2, 2, 0, 2},          {"", 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.text) + " at " + std::to_string(c.at));
        EXPECT_EQ(utf8::next(c.text, c.at), c.next);
        EXPECT_EQ(utf8::previous(c.text, c.at), c.previous);
        EXPECT_EQ(utf8::floor(c.text, c.at), c.floor);
    }
    EXPECT_EQ(utf8::count("a" + euro + "b"), 3u);
    EXPECT_EQ(utf8::prefix(euro + euro + "c", 2), 6u);
    EXPECT_EQ(utf8::prefix("ab", 5), 2u);
}

// Repairing only the first characters gives what repairing everything and then cutting gives, wherever
// the cut falls: inside a run of broken bytes, inside a valid sequence, at the end or beyond.
TEST(Utf8, MakeValidOfTheFirstCharactersIsTheStartOfTheWholeRepair) {
    const std::string euro = "\xE2\x82\xAC";
    const std::string R = "\xEF\xBF\xBD";
    const struct {
        std::string bytes;
        std::size_t count;
        std::string expected;
    } cases[] = {
        {"\xE2\x82\xFF" + std::string("x"), 2, R + R},  // a sequence cut short, then a byte never used
        {"\xE2\x82\xFF" + std::string("x"), 3, R + R + "x"},
        {"a" + euro + euro, 2, "a" + euro},
        {"a" + euro + "\xE2\x82", 3, "a" + euro + R},
        {"\xF0\x9F\x93\xBB" + std::string(100, '\x80'), 3, "\xF0\x9F\x93\xBB" + R + R},
        {"\xC0\xAF", 1, R},  // an overlong form: each byte one mark
        {std::string(1000, '\xFF'), 0, ""},
        {"ab", 5, "ab"},
        {"", 3, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.bytes.substr(0, 12)) + " to " + std::to_string(c.count));
        EXPECT_EQ(utf8::makeValid(c.bytes, c.count), c.expected);
        const std::string whole = utf8::makeValid(c.bytes);
        EXPECT_EQ(c.expected, whole.substr(0, utf8::prefix(whole, c.count)));
    }
}

}  // namespace
