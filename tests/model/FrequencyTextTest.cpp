/*
 * Tests the text helpers that turn frequency numbers into strings and back. formatReal prints at
 * most six decimals, trims trailing zeros but keeps one after the point, and spells infinities and
 * NaN as words. roundHalfUp, roundToDecimals and padToWidth shape numbers for display. parseReal
 * and parseInteger accept a fixed grammar and throw NumberFormatError on anything else. The last
 * two cases check that neither the global C++ locale nor a comma-using C locale changes any of
 * these texts.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <locale>
#include <random>
#include <string>

#include "model/FrequencyText.h"

namespace {

using bandora::formatReal;
using bandora::NumberFormatError;
using bandora::padToWidth;
using bandora::parseInteger;
using bandora::parseReal;
using bandora::roundHalfUp;
using bandora::roundToDecimals;

// Shared by the formatting and parsing tables, where it must map to and from the words Infinity
// and -Infinity.
constexpr double inf = std::numeric_limits<double>::infinity();

// Each value is correctly rounded to six decimals, then trailing zeros are cut down to one. For
// example, 1.23456789 rounds up at the sixth decimal to 1.234568, while 67.0 keeps a single zero.
TEST(FormatReal, SixDecimalsWithoutTrailingZeros) {
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {67.0, "67.0"},
        {434.0, "434.0"},
        {433.1, "433.1"},
        {100.0, "100.0"},
        {26.965, "26.965"},
        {27.60125, "27.60125"},
        {446.00625, "446.00625"},
        {0.30000000000000004, "0.3"},
        {0.001, "0.001"},
        {1.23456789, "1.234568"},
        {-2.5, "-2.5"},
        {9999999.5, "9999999.5"},
        // Stored as 1.0000014999999999876..., so correct rounding from the exact value goes down,
        // where rounding the decimal literal half up would give 1.000002.
        {1.0000015, "1.000001"},
        // Exact binary ties at the seventh decimal go to the even digit, as the C library's %lf.
        {0.0078125, "0.007812"},
        {0.0234375, "0.023438"},
        {0.0, "0.0"},
        {inf, "Infinity"},
        {-inf, "-Infinity"},
        {std::numeric_limits<double>::quiet_NaN(), "NaN"},
    };
    // Streaming the value into the failure message names the row that failed.
    for (const auto& c : cases) EXPECT_EQ(formatReal(c.value), c.text) << c.value;
}

// The expectations follow floor(x + 0.5) in double arithmetic. -2.5 gives floor(-2.0) = -2, and
// -0.5 gives 0. Results are saturated to the int64 range, and NaN maps to 0.
TEST(RoundHalfUp, FloorOfValuePlusHalf) {
    EXPECT_EQ(roundHalfUp(2.5), 3);
    EXPECT_EQ(roundHalfUp(-2.5), -2);
    EXPECT_EQ(roundHalfUp(-0.5), 0);
    // This is the largest double below 0.5. Adding 0.5 lands exactly halfway between 1 - 2^-53 and
    // 1.0, and ties to even round the sum to 1.0, so the floor is 1.
    EXPECT_EQ(roundHalfUp(0.49999999999999994), 1);
    EXPECT_EQ(roundHalfUp(std::numeric_limits<double>::quiet_NaN()), 0);
    // 1e300 is far beyond int64, so it clamps to the maximum; negative infinity likewise clamps to
    // the minimum.
    EXPECT_EQ(roundHalfUp(1e300), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(roundHalfUp(-inf), std::numeric_limits<std::int64_t>::min());
}

// The second argument is the number of decimal places kept.
TEST(RoundToDecimals, RemovesRepresentationNoise) {
    // Proves that the plain sum misses the decimal value, so the equality on the next line shows
    // that roundToDecimals removes the noise.
    EXPECT_NE(445.99375 + 1 * 0.0125, 446.00625);
    EXPECT_EQ(roundToDecimals(445.99375 + 1 * 0.0125, 5), 446.00625);
    EXPECT_EQ(roundToDecimals(476.4 + 2 * 0.025, 3), 476.45);
    // Once rounded, formatReal yields the short decimal text rather than a long binary tail.
    EXPECT_EQ(formatReal(roundToDecimals(476.4 + 2 * 0.025, 3)), "476.45");
    EXPECT_EQ(roundToDecimals(462.5375 + 3 * 0.025, 4), 462.6125);
}

// Width counts every character, point and integer digits included. "476.45" has six characters, so
// one zero brings it to seven. "446.00625" is already nine, longer than eight, and comes back
// unchanged. An empty text becomes all zeros.
TEST(PadToWidth, AppendsZerosNeverCuts) {
    EXPECT_EQ(padToWidth("476.45", 7), "476.450");
    EXPECT_EQ(padToWidth("462.575", 8), "462.5750");
    EXPECT_EQ(padToWidth("156.05", 7), "156.050");
    EXPECT_EQ(padToWidth("27.60125", 8), "27.60125");
    EXPECT_EQ(padToWidth("446.00625", 8), "446.00625");
    EXPECT_EQ(padToWidth("", 3), "000");
}

// Plain == cannot serve here, because NaN never equals itself and 0.0 equals -0.0. NaNs match
// whatever their sign, and zeros match only when their sign bits agree.
bool sameDouble(double a, double b) {
    return (std::isnan(a) && std::isnan(b)) || (a == b && std::signbit(a) == std::signbit(b));
}

// Accepted forms are an optional sign, digits with an optional point (at least one digit
// somewhere), an optional exponent, and an optional d/D/f/F suffix. The exact words Infinity and
// NaN may also carry a sign. Surrounding control characters and spaces are skipped.
TEST(ParseReal, AcceptsTheGrammar) {
    const struct {
        std::string text;
        double value;
    } cases[] = {
        {" 462.5625 ", 462.5625},
        {"5.", 5.0},
        {".5", 0.5},
        {"-0.5", -0.5},
        {"+1.5", 1.5},
        {"1e3", 1000.0},
        {"1E+3", 1000.0},
        {"15e-1", 1.5},
        {"7d", 7.0},
        {"7.5D", 7.5},
        {".5f", 0.5},
        {"5.F", 5.0},
        {"1e3d", 1000.0},
        {"007", 7.0},
        {"-0", -0.0},
        {std::string("\0\t\n\r\x1f 3 \x01", 10), 3.0},
        {"Infinity", inf},
        {"+Infinity", inf},
        {"-Infinity", -inf},
        {"NaN", std::numeric_limits<double>::quiet_NaN()},
        {"-NaN", std::numeric_limits<double>::quiet_NaN()},
        {"+NaN", std::numeric_limits<double>::quiet_NaN()},
        // Overflow and underflow keep the sign of the text.
        {"1e400", inf},
        {"-1e400", -inf},
        {"1.7976931348623159e308", inf},
        {"1e-400", 0.0},
        {"-1e-400", -0.0},
        {"0.000001e-999999999999999999999", 0.0},
        {"1e99999999999999999999", inf},
        {"0e99999999999", 0.0},
        // Correct rounding, ties to even, subnormals.
        {"0.1", 0.1},
        {"0.1000000000000000055511151231257827021181583404541015625", 0.1},
        {"9007199254740993", 9007199254740992.0},
        {"9007199254740995", 9007199254740996.0},
        {"1.7976931348623157e308", std::numeric_limits<double>::max()},
        {"2.2250738585072011e-308", 2.2250738585072011e-308},
        {"4.9406564584124654e-324", std::numeric_limits<double>::denorm_min()},
        {"1000e-3", 1.0},
    };
    // The explicit length of 10 keeps the embedded NUL bytes in one of the table's texts, so
    // leading and trailing NUL is skipped like other control characters.
    for (const auto& c : cases) {
        const double parsed = parseReal(c.text);
        // The message shows both the text and what it parsed to.
        EXPECT_TRUE(sameDouble(parsed, c.value)) << '"' << c.text << "\" gave " << parsed;
    }
}

// glibc's strtod is correctly rounded too; in the C locale it must agree on every text of the
// grammar, including overflow and underflow with their signs.
TEST(ParseReal, AgreesWithStrtodOnRandomTexts) {
    // A fixed seed makes every run generate the same 20000 texts, so a failure can be reproduced.
    std::mt19937_64 random(20261213);
    // Returns a value in [0, n).
    const auto pick = [&random](std::uint64_t n) { return random() % n; };
    for (int round = 0; round < 20000; ++round) {
        std::string text;
        if (pick(2) != 0) text += pick(2) != 0 ? '-' : '+';
        // When point is drawn as digits or digits + 1, the loop never reaches it and no point is
        // written. When it is 0, the text starts with ".".
        const std::uint64_t digits = 1 + pick(25);
        const std::uint64_t point = pick(digits + 2);
        for (std::uint64_t i = 0; i < digits; ++i) {
            if (i == point) text += '.';
            // One draw in three forces a zero, and a tenth of the rest also give zero. Leading
            // zeros and all-zero mantissas are therefore common.
            text += static_cast<char>('0' + (pick(3) == 0 ? 0 : pick(10)));
        }
        if (pick(2) != 0) {
            text += pick(2) != 0 ? 'e' : 'E';
            if (pick(2) != 0) text += pick(2) != 0 ? '-' : '+';
            // A third of the exponents range up to 399, which drives values past the double range
            // in both directions.
            text += std::to_string(pick(3) == 0 ? pick(400) : pick(30));
        }
        // No locale is set before this point, so strtod runs in the C locale the program starts
        // in.
        const double expected = std::strtod(text.c_str(), nullptr);
        // ASSERT stops at the first mismatch instead of reporting up to 20000 failures.
        ASSERT_TRUE(sameDouble(parseReal(text), expected)) << text;
    }
}

// The texts cover lone signs and points, doubled or misplaced signs, exponents without digits,
// doubled or stray suffixes, hex forms, and other spellings of the special words. The two adjacent
// literals near the end join into a single text: two bytes followed by 5.
TEST(ParseReal, RefusesEverythingElse) {
    const std::string cases[] = {
        "",
        "   ",
        "+",
        "-",
        ".",
        "-.",
        "+.",
        "1.2.3",
        "1..2",
        "12abc",
        "1,5",
        "1e",
        "1e+",
        "1E-",
        "e5",
        ".e1",
        "1 2",
        "--1",
        "+-1",
        "1-",
        "1e--5",
        "1e5.5",
        "1e5e5",
        "5+",
        "1dd",
        "d",
        "f",
        "1e3 x",
        "1_000",
        "0x10",
        "0x1p3",
        "inf",
        "-inf",
        "INF",
        "infinity",
        "INFINITY",
        "Infinityd",
        "nan",
        "NAN",
        "NaNd",
        "- 1",
        "\xc2\xa0"
        "5",
        "\xd9\xa3",
    };
    for (const std::string& text : cases) {
        EXPECT_THROW(parseReal(text), NumberFormatError) << '"' << text << '"';
    }
}

// The message starts with the function name and quotes the rejected text.
TEST(ParseReal, ErrorNamesTheText) {
    try {
        parseReal("12abc");
        FAIL() << "no error";
    } catch (const NumberFormatError& error) {
        EXPECT_STREQ(error.what(), "parseReal: not a number: \"12abc\"");
    }
}

// Only a minus sign is allowed. Leading zeros are fine, and the full int32 range is accepted at
// both ends.
TEST(ParseInteger, AcceptsOptionalMinusAndDigits) {
    const struct {
        const char* text;
        std::int32_t value;
    } cases[] = {
        {"07", 7},
        {"-1", -1},
        {"0", 0},
        {"-0", 0},
        {"2147483647", 2147483647},
        {"-2147483648", std::numeric_limits<std::int32_t>::min()},
        {"000000000000000000042", 42},
    };
    for (const auto& c : cases) EXPECT_EQ(parseInteger(c.text), c.value) << c.text;
}

// Rejects a plus sign, any whitespace, values one past either int32 end, decimal and exponent
// forms, hex, and non-ASCII bytes.
TEST(ParseInteger, RefusesEverythingElse) {
    const char* cases[] = {
        "",    "-",   "+7",  " 7", "7 ",  "7\n",      "2147483648", "-2147483649", "99999999999999999999",
        "1.0", "1e3", "--1", "1-", "0x1", "\xd9\xa3",
    };
    for (const char* text : cases) {
        EXPECT_THROW(parseInteger(text), NumberFormatError) << '"' << text << '"';
    }
}

// A numpunct facet with a comma as decimal point, installed as the global C++ locale.
struct CommaPunct : std::numpunct<char> {
    // With this facet in the global locale, streams built with a default locale would write ',' as
    // the decimal point.
    char do_decimal_point() const override { return ','; }
};

// Checks shared by both locale cases. "1,5" must still be refused, so a comma is never read as a
// point.
void expectPointTexts() {
    EXPECT_EQ(formatReal(27.60125), "27.60125");
    EXPECT_EQ(formatReal(67.0), "67.0");
    EXPECT_EQ(parseReal("462.5625"), 462.5625);
    EXPECT_EQ(parseReal("1e3"), 1000.0);
    EXPECT_THROW(parseReal("1,5"), NumberFormatError);
    EXPECT_EQ(parseInteger("-42"), -42);
}

TEST(FrequencyTextLocale, IndependentOfGlobalCppLocale) {
    // std::locale::global returns the locale it replaces, which is restored afterwards so later
    // cases run unchanged. The new locale takes ownership of the facet allocated here.
    const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaPunct));
    expectPointTexts();
    std::locale::global(previous);
}

TEST(FrequencyTextLocale, IndependentOfCommaCLocale) {
    // Installed locale names differ between systems, so several spellings are tried. setlocale
    // returns nullptr for any that is missing.
    const char* names[] = {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "fr_FR.UTF-8", "fr_FR.utf8"};
    const char* chosen = nullptr;
    for (const char* name : names) {
        if (std::setlocale(LC_ALL, name) != nullptr) {
            chosen = name;
            break;
        }
    }
    if (chosen == nullptr) GTEST_SKIP() << "no locale with a decimal comma is installed";
    char probe[16];
    // Confirms that the chosen C locale really prints a decimal comma before its result is
    // trusted.
    std::snprintf(probe, sizeof probe, "%.1f", 1.5);
    if (std::string(probe) != "1,5") {
        // Restores the C locale before skipping, so later cases are not run under it.
        std::setlocale(LC_ALL, "C");
        GTEST_SKIP() << chosen << " does not use a decimal comma";
    }
    expectPointTexts();
    std::setlocale(LC_ALL, "C");
}

}  // namespace
