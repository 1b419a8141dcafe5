#include "kit/services/ServiceAddress.h"

#include <arpa/inet.h>
#include <netinet/in.h>

#include <algorithm>
#include <cctype>
#include <stdexcept>
#include <string_view>

namespace kit {

namespace {

std::string lowerCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// The longest name the name system can look up.
constexpr std::size_t MAX_HOST_NAME = 253;

bool isAlpha(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

bool isHexDigit(char c) {
    return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// A label that an IPv4 parser would read as a number: decimal, octal ("017") or hexadecimal ("0x1f"),
// where browsers read a bare "0x" as a number too.
bool isNumericLabel(std::string_view label) {
    if (label.size() >= 2 && label[0] == '0' && (label[1] == 'x' || label[1] == 'X'))
        return std::all_of(label.begin() + 2, label.end(), isHexDigit);
    return !label.empty() && std::all_of(label.begin(), label.end(), isDigit);
}

// "[" IPv6 "]" in its shortest form; no zone ("%eth0"), which would name an interface too.
std::string parseIpv6(std::string_view inner) {
    in6_addr address{};
    if (::inet_pton(AF_INET6, std::string(inner).c_str(), &address) != 1)
        throw std::invalid_argument("the host in brackets is not an IPv6 address");
    char text[INET6_ADDRSTRLEN] = {};
    ::inet_ntop(AF_INET6, &address, text, sizeof text);
    return "[" + std::string(text) + "]";
}

// A name of at most 253 characters: labels of letters, digits, "-" and "_" joined by ".", none empty or
// starting with "-"; or an IPv4 address in any of the forms the system's address parser reads (one to
// four numbers), given back as a.b.c.d.
std::string parseHostName(std::string_view host) {
    if (host.empty()) throw std::invalid_argument("no host");
    if (host.size() > MAX_HOST_NAME) throw std::invalid_argument("the host is longer than 253 characters");
    std::size_t labelStart = 0;
    for (std::size_t i = 0; i <= host.size(); ++i) {
        if (i == host.size() || host[i] == '.') {
            if (i == labelStart) throw std::invalid_argument("the host has an empty label");
            labelStart = i + 1;
            continue;
        }
        char c = host[i];
        if (i == labelStart && c == '-') throw std::invalid_argument("a label of the host starts with \"-\"");
        if (!isAlpha(c) && !isDigit(c) && c != '-' && c != '_')
            throw std::invalid_argument("the host holds a character other than letters, digits, \"-\", "
                                        "\"_\" and \".\"");
    }
    // A name never ends in a number; one that does is an IPv4 address or nothing, so that no reader
    // can take it for the other.
    std::string_view last = host.substr(host.rfind('.') == std::string_view::npos ? 0 : host.rfind('.') + 1);
    if (!isNumericLabel(last)) return std::string(host);
    in_addr address{};
    if (::inet_aton(std::string(host).c_str(), &address) == 0)
        throw std::invalid_argument("the host is not an IPv4 address");
    char text[INET_ADDRSTRLEN] = {};
    ::inet_ntop(AF_INET, &address, text, sizeof text);
    return text;
}

// 1 to 65535 in decimal, given back without leading zeros.
std::string parsePort(std::string_view port) {
    // The length first: five digits at most is what keeps the sum below in range.
    bool ok = !port.empty() && port.size() <= 5 && std::all_of(port.begin(), port.end(), isDigit);
    long value = 0;
    if (ok) {
        for (char c : port) value = value * 10 + (c - '0');
    }
    if (!ok || value < 1 || value > 65535)
        throw std::invalid_argument("the port is not a number from 1 to 65535");
    return std::to_string(value);
}

// Why the kit sends nothing to address, or empty when it may.
std::string refusal(const ServiceAddress& address, ServiceAddress::Form form) {
    if (address.scheme() != "https" && address.scheme() != "http") return "only http and https are allowed";
    // Checked before the host: a user name ahead of a loopback-looking text is how a check of the
    // text's start is fooled.
    if (address.hasUserInfo()) return "a user name or password is not allowed";
    if (address.scheme() == "http" && !address.isLoopback())
        return "plain http is allowed only to this machine (localhost, 127.x.x.x, [::1]); use https";
    if (form == ServiceAddress::Form::Origin &&
        (address.path() != "/" || address.hasQuery() || address.hasFragment()))
        return "only a scheme, host and port are allowed, without a path, query or fragment";
    if (address.hasFragment()) return "a fragment (\"#...\") is not allowed";
    return {};
}

}  // namespace

// address   = scheme "://" authority [ path ] [ "?" query ] [ "#" fragment ]
// authority = [ userinfo "@" ] host [ ":" port ];  path = "/" *char;  char = any printable ASCII
ServiceAddress ServiceAddress::parse(const std::string& text) {
    for (unsigned char c : text) {
        if (c <= 0x20 || c >= 0x7f)
            throw std::invalid_argument("a space, control character or byte outside ASCII is not allowed");
    }
    ServiceAddress address;
    std::string_view rest = text;

    std::size_t colon = rest.find(':');
    if (colon == 0 || colon == std::string_view::npos || !isAlpha(rest[0]) ||
        !std::all_of(rest.begin(), rest.begin() + colon,
                     [](char c) { return isAlpha(c) || isDigit(c) || c == '+' || c == '-' || c == '.'; }))
        throw std::invalid_argument("no scheme");
    address.scheme_ = lowerCase(std::string(rest.substr(0, colon)));
    rest.remove_prefix(colon + 1);
    if (rest.substr(0, 2) != "//") throw std::invalid_argument("no \"//\" after the scheme");
    rest.remove_prefix(2);

    // The authority ends where the path, query or fragment begins, as every URL parser agrees.
    std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    rest.remove_prefix(authority.size());
    std::string userInfo;
    if (std::size_t at = authority.rfind('@'); at != std::string_view::npos) {
        address.hasUserInfo_ = true;
        userInfo = std::string(authority.substr(0, at + 1));
        authority.remove_prefix(at + 1);
    }
    if (!authority.empty() && authority.front() == '[') {
        std::size_t close = authority.find(']');
        if (close == std::string_view::npos) throw std::invalid_argument("no \"]\" after the IPv6 address");
        address.host_ = parseIpv6(authority.substr(1, close - 1));
        std::string_view after = authority.substr(close + 1);
        if (!after.empty() && after.front() != ':')
            throw std::invalid_argument("text after the IPv6 address");
        if (!after.empty()) address.port_ = parsePort(after.substr(1));
    } else if (!authority.empty() || address.hasUserInfo_) {
        std::size_t portColon = authority.find(':');
        address.host_ = parseHostName(authority.substr(0, portColon));
        if (portColon != std::string_view::npos) address.port_ = parsePort(authority.substr(portColon + 1));
    } else if (address.scheme_ == "http" || address.scheme_ == "https") {
        throw std::invalid_argument("no host");
    }

    std::size_t fragment = rest.find('#');
    std::string_view beforeFragment = rest.substr(0, fragment);
    std::size_t query = beforeFragment.find('?');
    address.path_ = std::string(beforeFragment.substr(0, query));
    if (address.path_.empty() && !address.host_.empty()) address.path_ = "/";
    address.hasQuery_ = query != std::string_view::npos;
    address.hasFragment_ = fragment != std::string_view::npos;

    address.url_ = address.scheme_ + "://" + userInfo + address.host_;
    if (!address.port_.empty()) address.url_ += ":" + address.port_;
    address.url_ += address.path_;
    if (address.hasQuery_) address.url_ += beforeFragment.substr(query);
    if (address.hasFragment_) address.url_ += rest.substr(fragment);
    return address;
}

ServiceAddress ServiceAddress::parseToSend(const std::string& text, Form form) {
    ServiceAddress address;
    try {
        address = parse(text);
    } catch (const std::invalid_argument& failure) {
        throw std::invalid_argument(std::string("not an address: ") + failure.what());
    }
    if (std::string reason = refusal(address, form); !reason.empty()) throw std::invalid_argument(reason);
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

// A refused address may carry a user name and password before its host; everything from the scheme's
// "://" to the last "@" before the path, query or fragment goes.
std::string ServiceAddress::withoutUserInfo(const std::string& text) {
    const auto separator = text.find("://");
    if (separator == std::string::npos) return text;
    const auto start = separator + 3;
    const auto end = text.find_first_of("/?#", start);
    const auto at = text.rfind('@', end == std::string::npos ? std::string::npos : end);
    if (at == std::string::npos || at < start || (end != std::string::npos && at > end)) return text;
    return text.substr(0, start) + text.substr(at + 1);
}

}  // namespace kit
