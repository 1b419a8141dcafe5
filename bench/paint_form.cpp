// A full repaint of the application's main form with the shipped theme, in Cairo, at 720 x 1280 (a phone
// screen at the high density level) and at the desktop window's 400 x 720.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "app/free/BandoraStub.h"
#include "kit/platform/Display.h"
#include "kit/port/HeadlessPort.h"
#include "kit/port/ScreenRenderer.h"
#include "kit/ui/Form.h"

namespace {

void BM_PaintMainForm(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    const int density = static_cast<int>(state.range(2));
    auto prefs =
        std::filesystem::temp_directory_path() / ("bandora-bench-prefs-" + std::to_string(::getpid()));
    std::filesystem::create_directories(prefs);
    ::setenv("BANDORA_PREFS_DIR", prefs.c_str(), 1);
    ::unsetenv("BANDORA_ANALYTICS_URL");
    ::unsetenv("BANDORA_REGISTRATION_URL");
    kit::HeadlessPort::Options options;
    options.width = width;
    options.height = height;
    options.density = density;
    options.pixelsPerMillimetre = (density >= kit::Display::DENSITY_HIGH ? 144.0 : 96.0) / 25.4;
    options.resourceDirectory = BANDORA_BENCH_BUNDLE_DIR;
    {
        kit::HeadlessPort port(options);
        bandorafree::BandoraStub::main({});
        port.waitForIdle();
        kit::ScreenRenderer renderer;
        // The first paint converts images and glyphs; every later one is a repaint.
        port.runOnEdtAndWait(
            [&] { renderer.render(*kit::Display::getInstance().getCurrent(), width, height); });
        for (auto _ : state) {
            double seconds = 0;
            port.runOnEdtAndWait([&] {
                auto start = std::chrono::steady_clock::now();
                renderer.render(*kit::Display::getInstance().getCurrent(), width, height);
                seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            });
            state.SetIterationTime(seconds);
        }
        port.terminate();
    }
    std::filesystem::remove_all(prefs);
}

}  // namespace

BENCHMARK(BM_PaintMainForm)
    ->Args({720, 1280, kit::Display::DENSITY_HIGH})
    ->Args({400, 720, kit::Display::DENSITY_MEDIUM})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
