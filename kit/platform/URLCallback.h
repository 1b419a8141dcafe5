#pragma once
#include <string>

namespace kit {

/// Implemented by an application main class that wants a say on the URLs handed to it.
class URLCallback {
public:
    virtual ~URLCallback() = default;
    virtual bool shouldApplicationHandleURL(const std::string& url, const std::string& caller) = 0;
};

}  // namespace kit
