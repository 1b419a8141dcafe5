#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace kit {

/// The kit's settings: environment variables read when a service starts. Unset or empty means
/// unconfigured; a malformed number falls back to its default with a warning on stderr.
class KitSettings {
public:
    /// Directory holding the preferences file, replacing $XDG_CONFIG_HOME/bandora-free.
    static constexpr const char* PREFERENCES_DIR = "BANDORA_PREFS_DIR";
    /// Full address (http or https) that analytics hits are posted to; unset means no analytics traffic.
    static constexpr const char* ANALYTICS_URL = "BANDORA_ANALYTICS_URL";
    /// Milliseconds a request may take to connect (default 10000).
    static constexpr const char* CONNECT_TIMEOUT_MS = "BANDORA_NET_CONNECT_TIMEOUT_MS";
    /// Milliseconds a whole request may take (default 30000).
    static constexpr const char* TIMEOUT_MS = "BANDORA_NET_TIMEOUT_MS";
    /// Largest response body accepted, in bytes (default 1 MiB).
    static constexpr const char* MAX_RESPONSE_BYTES = "BANDORA_NET_MAX_RESPONSE_BYTES";

    /// The setting's text, or nothing when it is unset or empty.
    static std::optional<std::string> text(const char* name);

    /// A whole decimal number in [min, max]; the default when unset, malformed or out of range.
    static std::int64_t number(const char* name, std::int64_t defaultValue, std::int64_t min,
                               std::int64_t max);
};

}  // namespace kit
