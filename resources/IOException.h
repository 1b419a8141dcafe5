#pragma once
#include <stdexcept>
#include <string>

namespace kit {

/// The resource reader's one I/O error: a missing or malformed file, end of data, broken text.
class IOException : public std::runtime_error {
public:
    explicit IOException(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace kit
