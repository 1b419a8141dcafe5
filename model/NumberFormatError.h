#pragma once

#include <stdexcept>
#include <string>

namespace bandora {

/// Raised by parseReal and parseInteger for a text they do not accept. Callers catch it and
/// show their own message; the message here only names the conversion and the text.
class NumberFormatError : public std::invalid_argument {
public:
    explicit NumberFormatError(const std::string& message) : std::invalid_argument(message) {}
};

}  // namespace bandora
