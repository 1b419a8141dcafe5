#pragma once
#include <filesystem>
#include <optional>
#include <string>

namespace kit {

/// Finds the desktop program's resource bundle, the folder that holds theme.res, without any path
/// compiled in, so that the same binary runs from the build tree and from wherever it is installed.
class BundleLocator {
public:
    /// The environment setting that names the bundle folder and wins over everything else.
    static constexpr const char* SETTING = "BANDORA_BUNDLE_DIR";
    /// The file whose presence marks a folder as the bundle.
    static constexpr const char* MARKER = "theme.res";

    /// The bundle of this process: the setting when set, else the folder found next to the running
    /// executable (/proc/self/exe) by locate().
    static std::string find();

    /// The bundle for an executable at executable: setting when given and not empty; else
    /// <executable's folder>/../share/bandora-free (an installed program) or <executable's folder>/../bundle
    /// (the build tree), the first that holds MARKER; else the installed place, so that the error about
    /// the missing theme names where it was looked for.
    static std::string locate(const std::optional<std::string>& setting,
                              const std::filesystem::path& executable);

private:
    BundleLocator() = delete;
};

}  // namespace kit
