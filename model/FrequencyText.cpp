/*
 * Converts between doubles and the decimal texts the model stores, without using the locale.
 * formatReal and parseReal go through to_chars and from_chars, roundToDecimals and roundHalfUp
 * strip binary noise before formatting, and padToWidth adds trailing zeros. parseReal checks its
 * grammar by hand before converting and takes one exact division for short plain texts. Every
 * rejected text ends in fail, which throws NumberFormatError.
 */
#include "model/FrequencyText.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace bandora {

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// The message reads parseReal: not a number: "abc", quoting the text exactly as the caller passed
// it, untrimmed.
[[noreturn]] void fail(std::string_view operation, std::string_view text) {
    std::string message(operation);
    message += ": not a number: \"";
    message += text;
    message += '"';
    throw NumberFormatError(message);
}

// Decimal exponent of the leading non-zero digit, used only to tell overflow from underflow
// when from_chars reports a result out of range; clamped so that huge exponents cannot overflow.
long long leadingDigitExponent(std::string_view mantissa, std::string_view exponent) {
    long long exp = 0;
    std::size_t i = 0;
    bool negative = false;
    if (!exponent.empty() && (exponent[0] == '+' || exponent[0] == '-')) {
        negative = exponent[0] == '-';
        i = 1;
    }
    // Capping exp at 10^9 keeps exp * 10 within long long however many exponent digits follow.
    constexpr long long limit = 1'000'000'000;
    for (; i < exponent.size(); ++i) {
        exp = exp * 10 + (exponent[i] - '0');
        if (exp > limit) exp = limit;
    }
    if (negative) exp = -exp;

    // With no point, find gives npos and min puts the point at the end: "123" has point 3.
    const std::size_t point = std::min(mantissa.find('.'), mantissa.size());
    std::size_t lead = 0;
    while (lead < mantissa.size() && (mantissa[lead] == '0' || mantissa[lead] == '.')) ++lead;
    // Digits before the point give a positive position and leading zeros after it a negative one:
    // "123.4" gives 2, while "0.00123" skips four characters to the '1' and gives -3. With
    // exponent "-400" that sums to -403, which parseReal treats as underflow.
    const long long position =
        lead < point ? static_cast<long long>(point - lead - 1) : -static_cast<long long>(lead - point);
    return exp + position;
}

}  // namespace

std::string formatReal(double x) {
    if (std::isnan(x)) return "NaN";
    if (std::isinf(x)) return x < 0 ? "-Infinity" : "Infinity";
    // The largest double needs 309 integer digits; sign, point and six decimals fit as well.
    std::array<char, 330> buffer;
    const auto result =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), x, std::chars_format::fixed, 6);
    std::string text(buffer.data(), result.ptr);
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.push_back('0');
    return text;
}

std::int64_t roundHalfUp(double x) {
    if (std::isnan(x)) return 0;
    const double floored = std::floor(x + 0.5);
    // 2^63 is exact as a double: a floored value at or above it does not fit int64, while -2^63
    // itself does, hence the two different comparisons before the cast.
    constexpr double two63 = 9223372036854775808.0;
    if (floored >= two63) return std::numeric_limits<std::int64_t>::max();
    if (floored < -two63) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(floored);
}

double roundToDecimals(double x, std::int32_t d) {
    double scale = 1.0;
    if (d >= 0) {
        // Repeated multiplication keeps scale exact while 10^d is representable; a negative d uses
        // pow instead. Example: x = 27.601250000000004 with d = 5 scales to about
        // 2760125.0000000004, rounds to 2760125 and divides back to 27.60125.
        for (std::int32_t i = 0; i < d; ++i) scale *= 10.0;
    } else {
        scale = std::pow(10.0, d);
    }
    return static_cast<double>(roundHalfUp(x * scale)) / scale;
}

std::string padToWidth(std::string t, std::int32_t width) {
    // A width of zero or less leaves t unchanged; "12.5" with width 6 becomes "12.500".
    if (width > 0 && t.size() < static_cast<std::size_t>(width)) {
        t.append(static_cast<std::size_t>(width) - t.size(), '0');
    }
    return t;
}

double parseReal(std::string_view text) {
    // Bytes 0x00 to 0x20 are trimmed from both ends, but fail still quotes the original text.
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && static_cast<unsigned char>(text[begin]) <= 0x20) ++begin;
    while (end > begin && static_cast<unsigned char>(text[end - 1]) <= 0x20) --end;
    std::string_view rest = text.substr(begin, end - begin);

    bool negative = false;
    // The sign is removed before the word forms are checked, so "-Infinity" and "+NaN" are
    // accepted; NaN ignores the sign.
    if (!rest.empty() && (rest[0] == '+' || rest[0] == '-')) {
        negative = rest[0] == '-';
        rest.remove_prefix(1);
    }
    if (rest == "Infinity") {
        return negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    }
    if (rest == "NaN") return std::numeric_limits<double>::quiet_NaN();

    if (!rest.empty()) {
        const char last = rest.back();
        if (last == 'd' || last == 'D' || last == 'f' || last == 'F') rest.remove_suffix(1);
    }

    // from_chars is laxer than this grammar (it takes "inf", "nan" and hex-like forms), so
    // the exact shape is checked first and from_chars only does the correctly rounded conversion.
    std::size_t i = 0;
    int digits = 0;
    bool point = false;
    // Scanning stops at the first character that is neither a digit nor the first point: "5." and
    // ".5" pass with one digit, and "." alone has none and fails.
    for (; i < rest.size(); ++i) {
        if (isDigit(rest[i])) {
            ++digits;
        } else if (rest[i] == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (digits == 0) fail("parseReal", text);
    const std::string_view mantissa = rest.substr(0, i);
    std::string_view exponent;
    if (i < rest.size()) {
        // Anything after the mantissa must be an exponent with at least one digit that runs to the
        // end; "1e", "1e+" and "1e5x" all fail.
        if (rest[i] != 'e' && rest[i] != 'E') fail("parseReal", text);
        const std::size_t exponentStart = ++i;
        if (i < rest.size() && (rest[i] == '+' || rest[i] == '-')) ++i;
        const std::size_t exponentDigits = i;
        while (i < rest.size() && isDigit(rest[i])) ++i;
        if (i == exponentDigits || i != rest.size()) fail("parseReal", text);
        exponent = rest.substr(exponentStart);
    }

    // Fast path for the model's own texts: at most 15 digits and no exponent make the digits an
    // exact double and 10^decimals exact too, so one IEEE division is already correctly rounded.
    if (exponent.empty() && digits <= 15) {
        std::uint64_t whole = 0;
        int decimals = 0;
        bool afterPoint = false;
        for (const char c : mantissa) {
            if (c == '.') {
                afterPoint = true;
                continue;
            }
            whole = whole * 10 + static_cast<std::uint64_t>(c - '0');
            if (afterPoint) ++decimals;
        }
        static constexpr double powersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
        // Example: "156.800" gives whole 156800 and decimals 3, so 156800 / 1e3 = 156.8. Since
        // decimals never exceeds 15, the table index stays in range.
        const double value = static_cast<double>(whole) / powersOfTen[decimals];
        return negative ? -value : value;
    }

    double value = 0.0;
    const auto result =
        std::from_chars(rest.data(), rest.data() + rest.size(), value, std::chars_format::general);
    if (result.ec == std::errc::result_out_of_range) {
        // from_chars leaves value untouched when the result is out of range, so the text's decimal
        // exponent decides: a positive one means overflow and gives infinity, anything else
        // underflow and gives zero.
        value = leadingDigitExponent(mantissa, exponent) > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    } else if (result.ec != std::errc() || result.ptr != rest.data() + rest.size()) {
        fail("parseReal", text);
    }
    return negative ? -value : value;
}

std::int32_t parseInteger(std::string_view text) {
    // The text may start with one minus and must hold nothing but digits after it. "" and "-" fail
    // at the size check, and "+5" and " 5" fail at the digit check.
    std::size_t i = text.empty() || text[0] != '-' ? 0 : 1;
    if (i == text.size()) fail("parseInteger", text);
    for (std::size_t j = i; j < text.size(); ++j) {
        if (!isDigit(text[j])) fail("parseInteger", text);
    }
    std::int32_t value = 0;
    // Shape errors are already ruled out, so a failure here is a value outside int32, such as
    // "2147483648".
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec != std::errc() || result.ptr != text.data() + text.size()) {
        fail("parseInteger", text);
    }
    return value;
}

}  // namespace bandora
