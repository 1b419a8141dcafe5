#include "kit/services/ServiceAddress.h"

#include <arpa/inet.h>
#include <netinet/in.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <stdexcept>

#include "kit/services/CurlLibrary.h"

namespace kit {

namespace {

std::string lowerCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

}  // namespace

ServiceAddress ServiceAddress::parse(const std::string& text) {
    const CurlLibrary& curl = CurlLibrary::get();
    std::unique_ptr<CURLU, decltype(curl.url_cleanup)> handle(curl.url(), curl.url_cleanup);
    if (!handle) throw std::invalid_argument("out of memory");
    // Every scheme is parsed, so that the caller can refuse one by name rather than by a parse error.
    CURLUcode parsed = curl.url_set(handle.get(), CURLUPART_URL, text.c_str(), CURLU_NON_SUPPORT_SCHEME);
    if (parsed != CURLUE_OK) throw std::invalid_argument(curl.url_strerror(parsed));

    // Whether the part is there, and its text.
    auto part = [&](CURLUPart which, std::string* value) {
        char* out = nullptr;
        CURLUcode got = curl.url_get(handle.get(), which, &out, 0);
        if (got != CURLUE_OK || out == nullptr) return false;
        if (value != nullptr) *value = out;
        curl.free(out);
        return true;
    };
    ServiceAddress address;
    part(CURLUPART_URL, &address.url_);
    part(CURLUPART_SCHEME, &address.scheme_);
    address.scheme_ = lowerCase(address.scheme_);
    part(CURLUPART_HOST, &address.host_);
    part(CURLUPART_PORT, &address.port_);
    part(CURLUPART_PATH, &address.path_);
    address.hasQuery_ = part(CURLUPART_QUERY, nullptr);
    address.hasFragment_ = part(CURLUPART_FRAGMENT, nullptr);
    address.hasUserInfo_ = part(CURLUPART_USER, nullptr) || part(CURLUPART_PASSWORD, nullptr) ||
                           part(CURLUPART_OPTIONS, nullptr);
    return address;
}

bool ServiceAddress::isLoopback() const {
    if (lowerCase(host_) == "localhost") return true;
    in_addr v4{};
    if (::inet_pton(AF_INET, host_.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
    if (host_.size() > 2 && host_.front() == '[' && host_.back() == ']') {
        in6_addr v6{};
        std::string inner = host_.substr(1, host_.size() - 2);
        if (::inet_pton(AF_INET6, inner.c_str(), &v6) != 1) return false;
        if (IN6_IS_ADDR_LOOPBACK(&v6)) return true;
        return IN6_IS_ADDR_V4MAPPED(&v6) && v6.s6_addr[12] == 127;
    }
    return false;
}

}  // namespace kit
