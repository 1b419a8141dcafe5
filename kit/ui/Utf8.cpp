#include "kit/ui/Utf8.h"

#include <algorithm>

namespace kit::utf8 {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// How many continuation bytes follow a lead byte, and the range its first continuation byte must lie
// in (narrower than 80..BF where that rules out overlong forms, surrogates and values past U+10FFFF).
struct Lead {
    int following;
    unsigned char low;
    unsigned char high;
};

Lead leadOf(unsigned char b) {
    if (b >= 0xC2 && b <= 0xDF) return {1, 0x80, 0xBF};
    if (b == 0xE0) return {2, 0xA0, 0xBF};
    if (b == 0xED) return {2, 0x80, 0x9F};
    if (b >= 0xE1 && b <= 0xEF) return {2, 0x80, 0xBF};
    if (b == 0xF0) return {3, 0x90, 0xBF};
    if (b >= 0xF1 && b <= 0xF3) return {3, 0x80, 0xBF};
    if (b == 0xF4) return {3, 0x80, 0x8F};
    return {0, 0, 0};  // a continuation byte or a byte UTF-8 never uses
}

}  // namespace

std::string makeValid(std::string_view bytes) {
    return makeValid(bytes, bytes.size());
}

std::string makeValid(std::string_view bytes, std::size_t count) {
    std::string out;
    out.reserve(std::min(bytes.size(), count));
    std::size_t i = 0;
    for (std::size_t made = 0; i < bytes.size() && made < count; ++made) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b < 0x80) {
            out.push_back(bytes[i++]);
            continue;
        }
        const Lead lead = leadOf(b);
        std::size_t end = i + 1;
        for (int k = 0; k < lead.following && end < bytes.size(); ++k, ++end) {
            const auto c = static_cast<unsigned char>(bytes[end]);
            if (c < (k == 0 ? lead.low : 0x80) || c > (k == 0 ? lead.high : 0xBF)) break;
        }
        if (lead.following > 0 && end - i == static_cast<std::size_t>(lead.following) + 1) {
            out.append(bytes.substr(i, end - i));
        } else {
            out.append(kReplacement);
        }
        // A byte that broke a sequence starts the next part.
        i = end;
    }
    return out;
}

}  // namespace kit::utf8

namespace kit::utf8 {

std::size_t next(std::string_view text, std::size_t at) {
    if (at >= text.size()) return text.size();
    ++at;
    while (at < text.size() && continues(text[at])) ++at;
    return at;
}

std::size_t previous(std::string_view text, std::size_t at) {
    at = std::min(at, text.size());
    if (at == 0) return 0;
    --at;
    while (at > 0 && continues(text[at])) --at;
    return at;
}

std::size_t floor(std::string_view text, std::size_t at) {
    at = std::min(at, text.size());
    while (at > 0 && at < text.size() && continues(text[at])) --at;
    return at;
}

std::size_t count(std::string_view text) {
    std::size_t n = 0;
    for (char c : text) n += continues(c) ? 0 : 1;
    return n;
}

std::size_t prefix(std::string_view text, std::size_t count) {
    std::size_t end = 0;
    for (std::size_t i = 0; i < count && end < text.size(); ++i) end = next(text, end);
    return end;
}

}  // namespace kit::utf8
