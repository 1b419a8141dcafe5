#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "kit/services/ServiceAddress.h"

namespace kit {

/// The kit's settings: environment variables read when a service starts. Unset or empty means
/// unconfigured; a malformed number falls back to its default with a warning on stderr, a refused
/// address reads as unconfigured after one line on stderr.
class KitSettings {
public:
    /// Directory holding the preferences file, replacing $XDG_CONFIG_HOME/bandora-free.
    static constexpr const char* PREFERENCES_DIR = "BANDORA_PREFS_DIR";
    /// Full address that analytics hits are posted to (a service address, see address()); unset means no
    /// analytics traffic.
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

    /// What a service address may name besides scheme, host and port.
    using AddressForm = ServiceAddress::Form;

    /// The service address in setting name, as ServiceAddress::parseToSend accepts it: https, or plain
    /// http only to this machine, without a user name or password. Anything else, or an address that is
    /// not of form, is refused with one line on stderr and reads as unset. Never loads the network
    /// library: checking an address costs nothing at start-up.
    static std::optional<ServiceAddress> address(const char* name, AddressForm form);
};

}  // namespace kit
