#pragma once
// The application on the headless port with the shipped theme, and the screens the goldens and the
// desktop check look at: every state is reached the way a person reaches it.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/Bandora.h"
#include "kit/port/HeadlessPort.h"
#include "tests/support/TestSupport.h"

namespace painttest {

/// The bundle directory holding the compiled theme.res.
std::filesystem::path bundleDir();

/// The application launched on a headless screen of width x height with the shipped theme (or the
/// theme of another bundle directory; one without a theme gives the kit's built-in one).
class AppOnScreen {
public:
    AppOnScreen(int width, int height, const std::filesystem::path& bundle = bundleDir());
    ~AppOnScreen();
    kit::HeadlessPort& port() { return *port_; }
    bandora::Bandora& main();
    void pick(const std::shared_ptr<kit::Picker>& picker, const std::string& entry);
    void search(const std::shared_ptr<kit::TextField>& field, const std::string& text);
    void selectTab(int index);
    /// The current screen as 0xAARRGGBB pixels.
    std::vector<std::uint32_t> render();

private:
    testsupport::TempDir preferences_;
    std::unique_ptr<kit::HeadlessPort> port_;
};

/// A named state: how to get there from a fresh launch.
struct Scenario {
    std::string name;
    int width;
    int height;
    std::function<void(AppOnScreen&)> reach;
};

/// Portrait, landscape, a channel with a remark, a search table, an error dialog.
const std::vector<Scenario>& scenarios();

/// Pixels differing by more than 16 levels in some channel (more than the rounding of one compositing
/// path against another); every pixel when the sizes differ.
std::size_t differingPixels(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b);
/// differingPixels as a fraction of all pixels; 1.0 when the sizes differ.
double differingFraction(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b);

/// PNG files as 0xAARRGGBB pixels (width and height set); throws std::runtime_error when unreadable.
std::vector<std::uint32_t> readPng(const std::filesystem::path& path, int& width, int& height);
void writePng(const std::filesystem::path& path, const std::vector<std::uint32_t>& pixels, int width,
              int height);

}  // namespace painttest
