/*
 * Resolves the resource bundle folder for this process. find() collects the environment setting
 * and the executable's path from /proc/self/exe, or the current directory when /proc is
 * unreadable, and hands both to locate(). locate() then checks the setting first, and after it the
 * installed and build-tree folders, looking for the marker file.
 */
#include "kit/port/BundleLocator.h"

#include <cstdlib>
#include <system_error>

namespace kit {

std::string BundleLocator::find() {
    std::optional<std::string> setting;
    if (const char* value = std::getenv(SETTING)) setting = value;
    std::error_code error;
    std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    // Without /proc the current directory is the best guess left.
    if (error) executable = std::filesystem::current_path(error) / "bandora-free";
    return locate(setting, executable);
}

std::string BundleLocator::locate(const std::optional<std::string>& setting,
                                  const std::filesystem::path& executable) {
    // An empty setting counts as unset, so BANDORA_BUNDLE_DIR set to nothing falls through to the
    // search.
    if (setting && !setting->empty()) return *setting;
    const std::filesystem::path folder = executable.parent_path();
    // For example, /opt/app/bin/bandora-free normalises to /opt/app/share/bandora-free.
    const std::filesystem::path installed = (folder / ".." / "share" / "bandora-free").lexically_normal();
    const std::filesystem::path buildTree = (folder / ".." / "bundle").lexically_normal();
    for (const auto& candidate : {installed, buildTree}) {
        std::error_code error;
        // The error_code overload makes an unreadable candidate count as absent instead of
        // throwing.
        if (std::filesystem::is_regular_file(candidate / MARKER, error)) return candidate.string();
    }
    return installed.string();
}

}  // namespace kit
