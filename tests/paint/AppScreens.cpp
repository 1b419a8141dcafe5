/*
 * Helpers for screenshot tests. AppOnScreen starts the app on a headless port with its own
 * preferences directory, drives pickers, the search field and tabs, and renders the screen to
 * pixels. scenarios lists named window sizes, each with the steps that set up its screen.
 * differingPixels and differingFraction compare two renders with a tolerance per channel, and
 * readPng and writePng move pixels between PNG files and vectors through cairo.
 */
#include "tests/paint/AppScreens.h"

#include <cairo.h>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

#include "app/free/Bandora.h"
#include "app/free/BandoraStub.h"
#include "kit/platform/Display.h"
#include "kit/port/ScreenRenderer.h"
#include "kit/ui/Container.h"
#include "kit/ui/Picker.h"
#include "kit/ui/Tabs.h"
#include "kit/ui/TextField.h"

namespace painttest {

std::filesystem::path bundleDir() {
    return BANDORA_TEST_BUNDLE_DIR;
}

// The environment is set before the port and the app start, so the app sees the fresh preferences
// directory and the two URLs unset. The app is started only after the port exists. waitForIdle
// then lets its first screen finish before any step runs.
AppOnScreen::AppOnScreen(int width, int height, const std::filesystem::path& bundle) {
    ::setenv("BANDORA_PREFS_DIR", preferences_.path().c_str(), 1);
    ::unsetenv("BANDORA_ANALYTICS_URL");
    ::unsetenv("BANDORA_REGISTRATION_URL");
    kit::HeadlessPort::Options options;
    options.width = width;
    options.height = height;
    // The desktop window's scale on a 96 dpi screen.
    options.density = kit::Display::DENSITY_MEDIUM;
    // 96 dots per inch divided by 25.4 millimetres per inch gives about 3.78 pixels per
    // millimetre.
    options.pixelsPerMillimetre = 96 / 25.4;
    options.resourceDirectory = bundle.string();
    port_ = std::make_unique<kit::HeadlessPort>(options);
    bandorafree::BandoraStub::main({});
    port_->waitForIdle();
}

AppOnScreen::~AppOnScreen() = default;

bandora::Bandora& AppOnScreen::main() {
    // The main form is reached through the Display singleton's lifecycle. Anything other than a
    // BandoraStub, or a missing app or form, throws logic_error.
    auto stub =
        std::dynamic_pointer_cast<bandorafree::BandoraStub>(kit::Display::getInstance().getLifecycle());
    if (!stub || !stub->getApp() || !stub->getApp()->getMainForm()) throw std::logic_error("no main form");
    return *stub->getApp()->getMainForm();
}

// The picker must be open before one of its entries can be chosen.
void AppOnScreen::pick(const std::shared_ptr<kit::Picker>& picker, const std::string& entry) {
    port_->openPicker(picker);
    port_->choosePickerEntry(entry);
}

void AppOnScreen::search(const std::shared_ptr<kit::TextField>& field, const std::string& text) {
    port_->typeInto(field, text);
    // Ends the edit session after typing, so the field is no longer being edited when the scenario
    // renders.
    port_->endEditing();
}

void AppOnScreen::selectTab(int index) {
    auto tabs = main().getTabs();
    // The tab button is read through callOnEdt, so it is fetched on that thread.
    auto button = port_->callOnEdt([&] { return tabs->getTabsContainer()->getComponentAt(index); });
    port_->click(button);
    // Advancing the clock past the slide duration, with 50 ms to spare, lets the tab animation
    // finish before a render.
    port_->advanceClock(kit::Tabs::SLIDE_MILLIS + 50);
}

std::vector<std::uint32_t> AppOnScreen::render() {
    return kit::renderScreen(*port_);
}

const std::vector<Scenario>& scenarios() {
    // Built once on first use. Each scenario gives a name, a width and height, and steps run on
    // the started app.
    static const std::vector<Scenario> all{
        {"portrait", 400, 720, [](AppOnScreen&) {}},
        {"landscape", 720, 400, [](AppOnScreen&) {}},
        {"channel-remark", 400, 720,
         [](AppOnScreen& app) {
             app.pick(app.main().getTypePicker(), "Marine VHF");
             app.pick(app.main().getChannelPicker(), "16");
         }},
        {"search-table", 400, 720,
         [](AppOnScreen& app) {
             app.selectTab(1);
             app.search(app.main().getFrequencySearchField(), "446.00625");
         }},
        {"dialog", 400, 720,
         [](AppOnScreen& app) {
             app.selectTab(1);
             app.search(app.main().getFrequencySearchField(), "..");
         }},
    };
    return all;
}

std::size_t differingPixels(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
    // When the sizes differ, the count is the larger size, so the renders count as entirely
    // different.
    if (a.size() != b.size()) return std::max(a.size(), b.size());
    std::size_t differing = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Only the three low bytes are compared, so the top byte never matters. A pixel counts
        // once if any channel differs by more than 16: for low bytes 0x10 and 0x21, d is 16 − 33 =
        // −17, which counts.
        for (int shift : {0, 8, 16}) {
            int d = static_cast<int>((a[i] >> shift) & 0xff) - static_cast<int>((b[i] >> shift) & 0xff);
            if (d > 16 || d < -16) {
                ++differing;
                break;
            }
        }
    }
    return differing;
}

double differingFraction(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
    // A size mismatch or an empty vector returns 1.0, which also avoids dividing by zero.
    if (a.size() != b.size() || a.empty()) return 1.0;
    return static_cast<double>(differingPixels(a, b)) / static_cast<double>(a.size());
}

std::vector<std::uint32_t> readPng(const std::filesystem::path& path, int& width, int& height) {
    cairo_surface_t* surface = cairo_image_surface_create_from_png(path.c_str());
    // On failure cairo returns an error surface, which must still be destroyed before throwing.
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        throw std::runtime_error("cannot read " + path.string());
    }
    // Flushing first makes any pending drawing visible in the data read below.
    cairo_surface_flush(surface);
    width = cairo_image_surface_get_width(surface);
    height = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        const auto* row =
            reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < width; ++x)
            pixels[static_cast<std::size_t>(y) * width + x] = row[x] | 0xff000000u;
    }
    cairo_surface_destroy(surface);
    return pixels;
}

void writePng(const std::filesystem::path& path, const std::vector<std::uint32_t>& pixels, int width,
              int height) {
    // RGB24 keeps each pixel as a 32-bit word whose top byte cairo ignores.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < width; ++x) row[x] = pixels[static_cast<std::size_t>(y) * width + x];
    }
    // Marking the surface dirty after the direct writes tells cairo that its data has changed
    // before it encodes the PNG.
    cairo_surface_mark_dirty(surface);
    cairo_status_t status = cairo_surface_write_to_png(surface, path.c_str());
    cairo_surface_destroy(surface);
    // The status is saved before the surface is destroyed, and is checked only afterwards so the
    // surface is freed on both paths.
    if (status != CAIRO_STATUS_SUCCESS) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace painttest
