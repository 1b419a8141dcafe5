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

}  // namespace
