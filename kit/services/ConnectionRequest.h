#pragma once
#include <exception>
#include <istream>
#include <string>
#include <utility>
#include <vector>

namespace kit {

class NetworkManager;

/// One HTTP request for NetworkManager. Applications subclass it and override the three handlers, which
/// the kit calls on its "Network Thread" once the request has run: readResponse for a 2xx reply,
/// handleErrorResponseCode for any other status, handleException for every other failure (including a
/// readResponse that reads past the end of the reply or raises). Build it completely before queueing it.
class ConnectionRequest {
public:
    ConnectionRequest() = default;
    virtual ~ConnectionRequest() = default;
    ConnectionRequest(const ConnectionRequest&) = delete;
    ConnectionRequest& operator=(const ConnectionRequest&) = delete;

    /// POST sends the arguments as a form body; GET (the default) appends them to the address.
    void setPost(bool post) { post_ = post; }
    bool isPost() const { return post_; }

    /// The address: https, or plain http only to this machine, with no user name or password (the rule
    /// of ServiceAddress::parseToSend). An empty or refused address fails the request, saying why,
    /// without any network activity.
    void setUrl(const std::string& url) { url_ = url; }
    const std::string& getUrl() const { return url_; }

    /// Adds an argument, percent-encoded when sent. Arguments are listed in the order they were first
    /// added; adding a name again replaces its value in place. Servers must not rely on the order.
    void addArgument(const std::string& name, const std::string& value);

    /// A silent request reports its failures only to its handlers; otherwise the default handlers also
    /// print them on stderr.
    void setFailSilently(bool silent) { failSilently_ = silent; }
    bool isFailSilently() const { return failSilently_; }

    /// The arguments as name=value pairs joined by "&", names and values percent-encoded ("a b" becomes
    /// "a%20b"; only letters, digits and "-._~" stay as they are).
    std::string getArgumentsString() const;

    /// The address requested: for GET with arguments, the address followed by "?" (or "&" when it has a
    /// query already) and the arguments; otherwise the address.
    std::string createRequestURL() const;

protected:
    /// The body of a 2xx reply. Reading past its end raises, which the kit passes to handleException.
    virtual void readResponse(std::istream& input);
    /// A reply whose status is not 2xx, with the status line's reason text (empty over HTTP/2).
    virtual void handleErrorResponseCode(int code, const std::string& message);
    virtual void handleException(const std::exception& failure);

private:
    friend class NetworkManager;

    bool post_ = false;
    bool failSilently_ = false;
    std::string url_;
    std::vector<std::pair<std::string, std::string>> arguments_;
};

}  // namespace kit
