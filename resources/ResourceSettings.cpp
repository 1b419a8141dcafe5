/*
 * Reads the per-file memory cap from the environment variable named by MAX_BYTES as plain decimal
 * digits; an unset or empty variable gives the default without a warning.
 */
#include "resources/ResourceSettings.h"

#include <charconv>
#include <cstdlib>
#include <iostream>
#include <string_view>

namespace kit {

std::uint64_t ResourceSettings::maxBytes() {
    constexpr std::uint64_t MAX = 1ull << 62;
    const char* value = std::getenv(MAX_BYTES);
    if (value == nullptr || *value == '\0') return DEFAULT_MAX_BYTES;
    const std::string_view text(value);
    std::uint64_t parsed = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    // The whole text must parse as one unsigned number from 1 to 2^62, so "10M", "-5", "0" or a
    // value too large for 64 bits all warn and fall back to the default.
    if (error != std::errc() || end != text.data() + text.size() || parsed < 1 || parsed > MAX) {
        std::cerr << "bandora-free: " << MAX_BYTES << "=\"" << text
                  << "\" is not a number of bytes from 1 to " << MAX << "; using " << DEFAULT_MAX_BYTES
                  << '\n';
        return DEFAULT_MAX_BYTES;
    }
    return parsed;
}

}  // namespace kit
