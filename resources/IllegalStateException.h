#pragma once
#include <stdexcept>
#include <string>

namespace kit {

/// An operation that cannot go on in the object's present state (a password-protected file).
class IllegalStateException : public std::logic_error {
public:
    explicit IllegalStateException(const std::string& message) : std::logic_error(message) {}
};

}  // namespace kit
