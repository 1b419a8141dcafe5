#pragma once
// An X server of the test's own on a virtual framebuffer, and the tools that look at its windows.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/Process.h"

namespace testsupport {

/// One virtual screen's geometry, and what it reports of itself.
struct ScreenSettings {
    std::string geometry = "1024x800x24";
    /// The resolution the server reports; its default when 0.
    int dpi = 0;
    /// The resource database on the root window (as desktop settings set it), when not empty.
    std::string resources;
};

class VirtualScreen {
public:
    /// The first of the server and the tools (xdotool, import, xprop) that is not installed; empty
    /// when all are.
    static std::string missingTool();

    VirtualScreen() = default;
    ~VirtualScreen();
    VirtualScreen(const VirtualScreen&) = delete;
    VirtualScreen& operator=(const VirtualScreen&) = delete;

    /// Starts the server on a display number it finds free and returns once the server has answered a
    /// connection; the failure says why not.
    testing::AssertionResult start(const ScreenSettings& settings = {});

    /// ":N", once started.
    const std::string& display() const { return display_; }

    /// Runs a tool on this display; answers its standard output.
    std::string output(const std::vector<std::string>& argv) const;

    /// Waits until a window whose name matches the pattern (xdotool's) appears, while app runs; answers
    /// its id, or an empty text when app ended or the time ran out.
    std::string findWindow(const std::string& namePattern, Process& app,
                           std::chrono::seconds limit = std::chrono::seconds(30)) const;

    /// Writes the window as the screen shows it to a PNG file; answers whether that worked.
    bool screenshot(const std::string& window, const std::filesystem::path& png) const;

private:
    std::unique_ptr<Process> server_;
    std::string display_;
};

}  // namespace testsupport
