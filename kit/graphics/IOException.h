#pragma once
#include <stdexcept>
#include <string>

namespace kit {

/// The kit's I/O error: unreadable or undecodable input (image bytes, font files, bundle files).
/// Callers that report I/O errors to their own callers may catch it as std::runtime_error.
class IOException : public std::runtime_error {
public:
    explicit IOException(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace kit
