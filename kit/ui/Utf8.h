#pragma once
#include <string>
#include <string_view>

namespace kit {

/// Text that comes into the kit from outside (typed, pasted) is only trusted once it is valid UTF-8.
namespace utf8 {

/// The bytes as valid UTF-8: every well-formed sequence kept, every maximal ill-formed part (a stray
/// continuation byte, a sequence cut short, an overlong form, a surrogate, a value beyond U+10FFFF)
/// replaced by one U+FFFD, as the Unicode standard recommends.
std::string makeValid(std::string_view bytes);

}  // namespace utf8
}  // namespace kit
