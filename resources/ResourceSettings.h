#pragma once
#include <cstdint>

namespace kit {

/// The reader's settings: environment variables read each time a file is opened. Unset or empty means
/// the default; a malformed value falls back to the default with a warning on stderr.
class ResourceSettings {
public:
    /// Most memory, in bytes, that reading one resource file (the bundle file or one overlay) may
    /// allocate for what it decodes; a file that needs more fails to open.
    static constexpr const char* MAX_BYTES = "BANDORA_RESOURCE_MAX_BYTES";
    /// 256 MiB: a real theme takes a few megabytes, the reader's benchmark file about 67 MB.
    static constexpr std::uint64_t DEFAULT_MAX_BYTES = 256ull * 1024 * 1024;

    /// The memory cap for one file, from MAX_BYTES (1 byte up to 2^62).
    static std::uint64_t maxBytes();

private:
    ResourceSettings() = delete;
};

}  // namespace kit
