#pragma once
#include <string>

struct SDL_Window;

namespace kit {

/// The picture the desktop shows for a window (task bar, switcher), read from a PNG file.
class WindowIcon {
public:
    /// Gives window the icon in the PNG file at path. A missing file is no error (a build tree may have
    /// none); one that cannot be read is said in one line on standard error.
    static void apply(SDL_Window* window, const std::string& path);
};

}  // namespace kit
