#pragma once
#include <string>

namespace kit {

/// Opens a URL in the desktop's browser through `xdg-open`, for the desktop port's Display::execute.
class UrlLauncher {
public:
    /// Whether url may be handed to the browser: it starts with "http://" or "https://" (scheme in any
    /// case, so it never starts with "-") and every byte is printable ASCII other than space; control
    /// characters, spaces and raw non-ASCII bytes (which a well-formed URL percent-encodes) are refused.
    static bool isAllowed(const std::string& url);

    /// Starts `xdg-open url` (found on PATH) with an argument vector, no shell, stdin from /dev/null and
    /// no descriptors beyond stdout and stderr, no signal blocked and SIGPIPE at its default action (a
    /// signal the process was started with ignored stays so), and returns at once; a background thread reaps
    /// the child. Returns false, starting nothing, when url is not allowed or the program cannot be started.
    static bool open(const std::string& url);
};

}  // namespace kit
