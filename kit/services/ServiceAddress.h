#pragma once
#include <string>

namespace kit {

/// An absolute address, read by the kit's own strict parser without the network library, so that
/// checking a configured address at start-up costs nothing. The parser accepts one plain spelling of
/// the part that decides where a request goes (scheme, user name, host, port) and refuses anything a
/// URL parser could read in more than one way; url() gives that part back in a normal form, which is
/// what the network library is handed, so whatever is decided about the address holds for the request.
class ServiceAddress {
public:
    /// What an address the kit sends to may name besides scheme, host and port.
    enum class Form {
        Full,   ///< also a path and a query
        Origin  ///< nothing else: at most a "/" after the host and port
    };

    /// Parses text. Raises std::invalid_argument saying what is wrong when text is not an absolute
    /// address of the accepted form.
    static ServiceAddress parse(const std::string& text);

    /// Parses text as an address the kit may send to: https, or plain http only to this machine (where
    /// nothing travels over a network), without a user name or password or a fragment, and of form.
    /// Raises std::invalid_argument with one line saying why not. The one rule for every request: the
    /// settings apply it when they are read, the network queue again before anything is sent.
    static ServiceAddress parseToSend(const std::string& text, Form form);

    /// text as a message may show it: any address, also one refused, without a user name and password
    /// before its host (a password is never printed); other text as it is.
    static std::string withoutUserInfo(const std::string& text);

    /// The whole address in normal form: scheme in lower case, IPv4 numbers as a.b.c.d, IPv6 numbers in
    /// their shortest form, the port without leading zeros, "/" for an empty path.
    const std::string& url() const { return url_; }
    /// In lower case.
    const std::string& scheme() const { return scheme_; }
    /// A name (labels of letters, digits, "-" and "_" joined by ".", none empty or starting with "-", at
    /// most 253 characters), an IPv4 address as a.b.c.d (what a name whose last label reads as a number
    /// must be), or an IPv6 address in brackets; empty for addresses without one ("file:///x").
    const std::string& host() const { return host_; }
    /// Empty when the address names none.
    const std::string& port() const { return port_; }
    /// "/" at least for addresses with a host.
    const std::string& path() const { return path_; }
    bool hasQuery() const { return hasQuery_; }
    bool hasFragment() const { return hasFragment_; }
    /// A user name, password or login options before the host ("http://user:secret@host/").
    bool hasUserInfo() const { return hasUserInfo_; }

    /// The host is this machine: "localhost", an IPv4 address in 127.0.0.0/8, or the IPv6 loopback
    /// address (also written as an IPv4-mapped loopback address).
    bool isLoopback() const;

private:
    ServiceAddress() = default;

    std::string url_;
    std::string scheme_;
    std::string host_;
    std::string port_;
    std::string path_;
    bool hasQuery_ = false;
    bool hasFragment_ = false;
    bool hasUserInfo_ = false;
};

}  // namespace kit
