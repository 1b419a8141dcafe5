// Theme manager: cached style lookups and theme installation.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "resources/UIManager.h"
#include "tests/support/InstallPort.h"

namespace {

using testsupport::installPort;

// A theme of the size real ones have: 50 UIIDs with six keys each, some states, a few constants.
kit::ThemeTable sizeableTheme() {
    kit::ThemeTable theme;
    theme.put("name", "Bench");
    for (int i = 0; i < 50; ++i) {
        // The trailing dot lets keys be built by plain concatenation, as in "Component0.fgColor".
        const std::string uiid = "Component" + std::to_string(i) + ".";
        theme.put(uiid + "fgColor", "112233");
        theme.put(uiid + "bgColor", "fafafa");
        theme.put(uiid + "transparency", "255");
        theme.put(uiid + "padding", "2,2,4,4");
        theme.put(uiid + "margin", "1,1,1,1");
        // The value is the UIID without its dot; for example, "Component7." becomes "Component7".
        theme.put(uiid + "sel#derive", uiid.substr(0, uiid.size() - 1));
    }
    // Button has no keys of its own, only a derive entry naming Component1 and a selected
    // background.
    theme.put("Button.derive", "Component1");
    theme.put("Button.sel#bgColor", "0000ff");
    theme.put("fgColor", "101010");
    // Ten constant keys with values "0" to "9".
    for (int i = 0; i < 10; ++i) theme.put("@constant" + std::to_string(i), std::to_string(i));
    return theme;
}

void BM_CachedStyleLookup(benchmark::State& state) {
    installPort();
    kit::UIManager& manager = kit::UIManager::getInstance();
    manager.setThemeProps(sizeableTheme());
    const std::string uiid = "Button";
    // This call comes before the loop, so the first lookup's cost stays outside the timed
    // iterations.
    manager.getComponentStyle(uiid);
    for (auto _ : state) benchmark::DoNotOptimize(manager.getComponentStyle(uiid));
}
BENCHMARK(BM_CachedStyleLookup);

void BM_CachedSelectedStyleLookup(benchmark::State& state) {
    installPort();
    kit::UIManager& manager = kit::UIManager::getInstance();
    manager.setThemeProps(sizeableTheme());
    const std::string uiid = "Component7";
    manager.getComponentSelectedStyle(uiid);
    for (auto _ : state) benchmark::DoNotOptimize(manager.getComponentSelectedStyle(uiid));
}
BENCHMARK(BM_CachedSelectedStyleLookup);

void BM_InstallTheme(benchmark::State& state) {
    installPort();
    kit::UIManager& manager = kit::UIManager::getInstance();
    const kit::ThemeTable theme = sizeableTheme();
    // 314 distinct keys: the name, 50 UIIDs times six, three Button and global keys, and ten
    // constants.
    state.counters["theme keys"] = static_cast<double>(theme.size());
    for (auto _ : state) manager.setThemeProps(theme);
    // It is read after the last installation, and setting it beside theme keys shows whether
    // installing changes the key count.
    state.counters["installed keys"] = static_cast<double>(manager.getThemeProps().size());
}
BENCHMARK(BM_InstallTheme)->Unit(benchmark::kMicrosecond);

void BM_FirstStyleCreation(benchmark::State& state) {
    installPort();
    kit::UIManager& manager = kit::UIManager::getInstance();
    const kit::ThemeTable theme = sizeableTheme();
    for (auto _ : state) {
        // The reinstall is untimed, so each iteration's lookups follow a fresh installation,
        // unlike the cached benchmarks that look up once before timing.
        state.PauseTiming();
        manager.setThemeProps(theme);
        state.ResumeTiming();
        // There are fifty lookups, one for each Component UIID, and each name string is built
        // inside the timed region.
        for (int i = 0; i < 50; ++i)
            benchmark::DoNotOptimize(manager.getComponentSelectedStyle("Component" + std::to_string(i)));
    }
}
BENCHMARK(BM_FirstStyleCreation)->Unit(benchmark::kMicrosecond);

}  // namespace
