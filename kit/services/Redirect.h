#pragma once
#include <string>

#include "kit/services/ServiceAddress.h"

namespace kit {

class CurlLibrary;

/// A reply that sends a request on to another address. The network queue follows it itself, one hop at a
/// time, so that every address of the chain is a request of its own: it meets ServiceAddress::parseToSend
/// and gets the proxy choice of its own host.
class Redirect {
public:
    /// The statuses that lead on when the reply names a Location: 301, 302, 303, 307 and 308.
    static bool isRedirect(long status);

    /// Whether the next hop repeats a POST with its body: after 307 and 308 it does; after 301, 302 and
    /// 303 it becomes a GET without a body, as browsers and libcurl make it.
    static bool keepsMethod(long status);

    /// The address location (absolute or relative) leads to from the address from, resolved as libcurl
    /// resolves it when it follows a redirect, without the fragment (which no request carries). Raises
    /// NetworkException, saying why, when location cannot be read or the address is refused: one that
    /// ServiceAddress::parseToSend refuses, or plain http (a redirect leads to https only).
    static ServiceAddress target(const CurlLibrary& curl, const std::string& from,
                                 const std::string& location);
};

}  // namespace kit
