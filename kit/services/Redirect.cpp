#include "kit/services/Redirect.h"

#include <memory>
#include <stdexcept>

#include "kit/services/CurlLibrary.h"
#include "kit/services/NetworkException.h"

namespace kit {

namespace {

constexpr const char* REFUSED = "redirected to a refused address: ";

}  // namespace

bool Redirect::isRedirect(long status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

bool Redirect::keepsMethod(long status) {
    return status == 307 || status == 308;
}

ServiceAddress Redirect::target(const CurlLibrary& curl, const std::string& from,
                                const std::string& location) {
    auto cleanup = [&curl](CURLU* handle) { curl.url_cleanup(handle); };
    std::unique_ptr<CURLU, decltype(cleanup)> url(curl.url(), cleanup);
    if (!url) throw NetworkException("cannot read the redirect's address");
    // The flags libcurl follows a Location with: spaces and bytes outside ASCII are percent-encoded
    // rather than refused.
    if (curl.url_set(url.get(), CURLUPART_URL, from.c_str(), 0) != CURLUE_OK ||
        curl.url_set(url.get(), CURLUPART_URL, location.c_str(), CURLU_URLENCODE | CURLU_ALLOW_SPACE) !=
            CURLUE_OK ||
        curl.url_set(url.get(), CURLUPART_FRAGMENT, nullptr, 0) != CURLUE_OK)
        throw NetworkException(std::string(REFUSED) + "its Location cannot be read");
    char* text = nullptr;
    if (curl.url_get(url.get(), CURLUPART_URL, &text, 0) != CURLUE_OK || text == nullptr)
        throw NetworkException(std::string(REFUSED) + "its Location cannot be read");
    std::string resolved(text);
    curl.free(text);
    try {
        ServiceAddress address = ServiceAddress::parseToSend(resolved, ServiceAddress::Form::Full);
        // Plain http, which the rule allows to this machine, is not where a redirect may lead: a host
        // elsewhere could otherwise send the request on to any plain http service of this machine.
        if (address.scheme() != "https") throw std::invalid_argument("a redirect leads to https only");
        return address;
    } catch (const std::invalid_argument& failure) {
        throw NetworkException(REFUSED + std::string(failure.what()));
    }
}

}  // namespace kit
