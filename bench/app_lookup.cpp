// The application on the headless port: a typed channel number up to the laid-out result, and a
// frequency search up to its laid-out table. With the shipped theme from the build's bundle directory and no
// network settings: nothing leaves the process.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/Bandora.h"
#include "app/free/Bandora.h"
#include "app/free/BandoraStub.h"
#include "kit/platform/Display.h"
#include "kit/port/HeadlessPort.h"
#include "kit/ui/Button.h"
#include "kit/ui/Container.h"
#include "kit/ui/Form.h"
#include "kit/ui/Picker.h"
#include "kit/ui/TextField.h"

namespace {

// Owns one running application for a benchmark. The constructor points the preferences at a fresh
// temporary directory, clears both URL variables, starts a 480 x 800 headless port on the build's
// bundle, runs the stub's main and keeps the main form. The destructor shuts the port down before
// deleting that directory.
class App {
public:
    App() {
        // mkdtemp rewrites the six X characters in place, so the pattern has to be a writable
        // array rather than a string literal; if no directory can be made the run aborts.
        char pattern[] = "/tmp/bandora-bench-XXXXXX";
        if (::mkdtemp(pattern) == nullptr) std::abort();
        dir_ = pattern;
        ::setenv("BANDORA_PREFS_DIR", dir_.c_str(), 1);
        ::unsetenv("BANDORA_ANALYTICS_URL");
        ::unsetenv("BANDORA_REGISTRATION_URL");
        kit::HeadlessPort::Options options;
        options.width = 480;
        options.height = 800;
        options.resourceDirectory = BANDORA_BENCH_BUNDLE_DIR;
        port_ = std::make_unique<kit::HeadlessPort>(options);
        bandorafree::BandoraStub::main({});
        // Waits until the port is idle, so the lifecycle and its main form exist before they are
        // fetched below.
        port_->waitForIdle();
        auto stub =
            std::dynamic_pointer_cast<bandorafree::BandoraStub>(kit::Display::getInstance().getLifecycle());
        main_ = stub->getApp()->getMainForm();
    }
    ~App() {
        port_.reset();
        std::filesystem::remove_all(dir_);
    }
    kit::HeadlessPort& port() { return *port_; }
    bandora::Bandora& main() { return *main_; }

private:
    std::filesystem::path dir_;
    std::unique_ptr<kit::HeadlessPort> port_;
    std::shared_ptr<bandora::Bandora> main_;
};

// Lays the form out only when something has invalidated it, so an unchanged form adds no layout
// cost.
void layOut(kit::Form& form) {
    if (form.needsLayout()) form.layoutNow();
}

void BM_TypedChannelToLaidOutResult(benchmark::State& state) {
    App app;
    auto& m = app.main();
    // The type, the chooser round trip and the subchannel are set once on the event thread, before
    // and outside the timed loop.
    app.port().runOnEdtAndWait([&] {
        m.getTypePicker()->openChooser();
        m.getTypePicker()->closeChooser("PMR");
        m.getSubchannelField()->setText("12");
    });
    int n = 0;
    for (auto _ : state) {
        // Cycles "1" to "8" so each iteration types a different channel: n = 0 gives "1", n = 7
        // gives "8", n = 8 gives "1" again.
        std::string channel = std::to_string(1 + (n++ % 8));
        app.port().runOnEdtAndWait([&] {
            m.getChannelField()->setText(channel);
            layOut(*m.getForm());
        });
    }
}
// The work runs on the event thread while this thread waits, so wall time measures it and this
// thread's CPU time would not.
BENCHMARK(BM_TypedChannelToLaidOutResult)->UseRealTime()->Unit(benchmark::kMicrosecond);

// Alternating texts of the same number get past the repeat test every time.
void searchBench(benchmark::State& state, const char* first, const char* second) {
    App app;
    auto& m = app.main();
    // Expects the search container's first child to be a container whose second child is the
    // search button.
    auto cell = std::dynamic_pointer_cast<kit::Container>(m.getFrequencySearchContainer()->getComponentAt(0));
    auto button = std::dynamic_pointer_cast<kit::Button>(cell->getComponentAt(1));
    int n = 0;
    for (auto _ : state) {
        const char* text = (n++ % 2) ? first : second;
        app.port().runOnEdtAndWait([&] {
            m.getFrequencySearchField()->setText(text);
            button->pressed();
            layOut(*m.getForm());
        });
    }
}

void BM_FrequencySearchTwoHits(benchmark::State& state) {
    // The same frequency written with a point and with a comma as the decimal separator.
    searchBench(state, "433.5", "433,5");
}
BENCHMARK(BM_FrequencySearchTwoHits)->UseRealTime()->Unit(benchmark::kMicrosecond);

void BM_FrequencySearchMarineHit(benchmark::State& state) {
    searchBench(state, "156.05", "156,05");
}
BENCHMARK(BM_FrequencySearchMarineHit)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace
