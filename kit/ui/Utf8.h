#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace kit {

/// Text that comes into the kit from outside (typed, pasted) is only trusted once it is valid UTF-8;
/// inside the kit, text is cut and counted on character boundaries.
namespace utf8 {

/// The bytes as valid UTF-8: every well-formed sequence kept, every maximal ill-formed part (a stray
/// continuation byte, a sequence cut short, an overlong form, a surrogate, a value beyond U+10FFFF)
/// replaced by one U+FFFD, as the Unicode standard recommends.
std::string makeValid(std::string_view bytes);
/// The first count characters of makeValid(bytes), reading only the bytes they come from: what is cut
/// off costs nothing, however long and however broken.
std::string makeValid(std::string_view bytes, std::size_t count);

/// Character boundaries are the byte offsets that do not fall on a continuation byte, plus the end.
/// On text that is not valid UTF-8 they still lie inside it, and every step moves at least one byte.

/// Whether the byte continues a sequence (10xxxxxx).
constexpr bool continues(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}
/// The boundary after the character at, or the end.
std::size_t next(std::string_view text, std::size_t at);
/// The boundary before at, or 0.
std::size_t previous(std::string_view text, std::size_t at);
/// at moved back onto a boundary (at most the end).
std::size_t floor(std::string_view text, std::size_t at);
/// The number of characters (bytes that start one).
std::size_t count(std::string_view text);
/// The byte length of the first count characters of text (all of it when it has fewer).
std::size_t prefix(std::string_view text, std::size_t count);

}  // namespace utf8
}  // namespace kit
