#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "model/NumberFormatError.h"

namespace bandora {

/// Writes x with six decimals, correctly rounded, then drops trailing zeros but keeps one digit
/// after the point: 67 gives "67.0", 27.60125 gives "27.60125", 0.30000000000000004 gives "0.3".
/// The decimal separator is always the point, whatever the process locale.
/// Infinities and NaN give "Infinity", "-Infinity" and "NaN"; zero gives "0.0".
std::string formatReal(double x);

/// floor(x + 0.5) with the sum computed in double precision: 2.5 gives 3, -2.5 gives -2,
/// 0.49999999999999994 gives 1. NaN gives 0; values beyond the 64-bit range saturate.
std::int64_t roundHalfUp(double x);

/// roundHalfUp(x * 10^d) / 10^d, with 10^d exact for 0 <= d <= 22. Removes the representation
/// noise of a computed frequency such as 445.99375 + 0.0125 before it is written as text.
double roundToDecimals(double x, std::int32_t d);

/// Appends '0' until t has width characters; a longer text is returned unchanged.
std::string padToWidth(std::string t, std::int32_t width);

/// Reads a decimal real, independent of the process locale.
/// Grammar, after removing characters U+0000..U+0020 at both ends:
///   [+-] ( digits-with-at-most-one-point [(e|E) [+-] digits] [d|D|f|F] | "Infinity" | "NaN" )
/// where the mantissa holds at least one digit. The result is correctly rounded (ties to even);
/// overflow gives infinity and underflow zero, with the sign of the text.
/// @throws NumberFormatError for every other text.
double parseReal(std::string_view text);

/// Reads an int32 written as [-]digits (leading zeros allowed, nothing trimmed, no plus sign).
/// @throws NumberFormatError for every other text and for values outside the int32 range.
std::int32_t parseInteger(std::string_view text);

}  // namespace bandora
