/*
 * Turns a request's ordered arguments into percent-encoded name=value text and works out the
 * address to request. The default handlers print failures on standard error unless the request is
 * silent, with any user name and password taken out of the address.
 */
#include "kit/services/ConnectionRequest.h"

#include <iostream>

#include "kit/services/ServiceAddress.h"

namespace kit {

namespace {

std::string percentEncode(const std::string& text) {
    static constexpr char HEX[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (unsigned char c : text) {
        bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                          c == '-' || c == '.' || c == '_' || c == '~';
        if (unreserved) {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            // Each byte is encoded on its own in uppercase: a space (0x20) becomes "%20", a byte
            // 0xC3 becomes "%C3".
            out.push_back(HEX[c >> 4]);
            out.push_back(HEX[c & 0xf]);
        }
    }
    return out;
}

}  // namespace

void ConnectionRequest::addArgument(const std::string& name, const std::string& value) {
    // A linear search; a repeated name keeps the place where it was first added.
    for (auto& argument : arguments_) {
        if (argument.first == name) {
            argument.second = value;
            return;
        }
    }
    arguments_.emplace_back(name, value);
}

std::string ConnectionRequest::getArgumentsString() const {
    std::string out;
    for (const auto& [name, value] : arguments_) {
        if (!out.empty()) out.push_back('&');
        out += percentEncode(name) + '=' + percentEncode(value);
    }
    return out;
}

std::string ConnectionRequest::createRequestURL() const {
    // For POST the arguments are not part of the address.
    if (post_ || arguments_.empty()) return url_;
    std::string base = url_.substr(0, url_.find('#'));
    return base + (base.find('?') == std::string::npos ? '?' : '&') + getArgumentsString();
}

void ConnectionRequest::readResponse(std::istream&) {}

void ConnectionRequest::handleErrorResponseCode(int code, const std::string& message) {
    if (!failSilently_)
        std::cerr << "bandora-free: " << ServiceAddress::withoutUserInfo(url_) << " answered " << code << ' '
                  << message << '\n';
}

void ConnectionRequest::handleException(const std::exception& failure) {
    if (!failSilently_)
        std::cerr << "bandora-free: " << ServiceAddress::withoutUserInfo(url_)
                  << " failed: " << failure.what() << '\n';
}

}  // namespace kit
