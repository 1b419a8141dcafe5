#pragma once
#include <stdexcept>

namespace kit {

/// A request that could not be carried out: no address, refused connection, timeout, a reply that is not
/// HTTP or is too large. Handed to ConnectionRequest::handleException.
class NetworkException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace kit
