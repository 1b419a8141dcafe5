// Layout of a form of 200 components, the screen it needs, the EDT round trip of an input event,
// typing into a field and pasting a large text into one, on the headless port.
#include <benchmark/benchmark.h>

#include <atomic>
#include <condition_variable>
#include <mutex>

#include "kit/port/HeadlessPort.h"
#include "kit/ui/BoxLayout.h"
#include "kit/ui/Button.h"
#include "kit/ui/EventLoop.h"
#include "kit/ui/FlowLayout.h"
#include "kit/ui/Form.h"
#include "kit/ui/Input.h"
#include "kit/ui/Label.h"
#include "kit/ui/TextField.h"

namespace {

// 50 rows of a flow container holding a label, a field and a button: 200 components.
std::shared_ptr<kit::Form> buildForm(std::vector<std::shared_ptr<kit::Label>>& labels) {
    auto form = std::make_shared<kit::Form>("Bench", std::make_shared<kit::BoxLayout>(kit::BoxLayout::Y_AXIS));
    for (int i = 0; i < 50; ++i) {
        auto row = std::make_shared<kit::Container>(std::make_shared<kit::FlowLayout>());
        auto label = std::make_shared<kit::Label>("Frequency " + std::to_string(i));
        row->addComponent(label);
        row->addComponent(std::make_shared<kit::TextField>("446.00625", 12));
        row->addComponent(std::make_shared<kit::Button>("Search"));
        form->addComponent(row);
        labels.push_back(label);
    }
    return form;
}

void BM_LayoutForm200(benchmark::State& state) {
    kit::HeadlessPort port;
    port.runOnEdtAndWait([&] {
        std::vector<std::shared_ptr<kit::Label>> labels;
        auto form = buildForm(labels);
        form->show();
        int n = 0;
        for (auto _ : state) {
            // One text changes, then the whole form is laid out again.
            ++n;
            labels[static_cast<std::size_t>(n % 50)]->setText("Changed " + std::to_string(n));
            form->revalidate();
        }
    });
}
BENCHMARK(BM_LayoutForm200)->UseRealTime()->Unit(benchmark::kMicrosecond);

// What the event loop asks before every frame: the screen the laid-out form needs.
void BM_ScreenNeededByForm200(benchmark::State& state) {
    kit::HeadlessPort port;
    port.runOnEdtAndWait([&] {
        std::vector<std::shared_ptr<kit::Label>> labels;
        auto form = buildForm(labels);
        form->show();
        for (auto _ : state) benchmark::DoNotOptimize(form->getMinimumScreenSize());
    });
}
BENCHMARK(BM_ScreenNeededByForm200)->UseRealTime()->Unit(benchmark::kMicrosecond);

void BM_EdtRoundTrip(benchmark::State& state) {
    kit::HeadlessPort port;
    auto& loop = port.getEventLoop();
    std::mutex mutex;
    std::condition_variable done;
    bool ran = false;
    for (auto _ : state) {
        {
            std::lock_guard<std::mutex> lock(mutex);
            ran = false;
        }
        loop.postInput([&] {
            std::lock_guard<std::mutex> lock(mutex);
            ran = true;
            done.notify_one();
        });
        std::unique_lock<std::mutex> lock(mutex);
        done.wait(lock, [&] { return ran; });
    }
}
BENCHMARK(BM_EdtRoundTrip)->UseRealTime()->Unit(benchmark::kMicrosecond);

// One text event of n characters into an empty focused field allowed n, through the input entry point:
// each character is an edit with a listener, and the whole should cost in proportion to n.
void BM_TypeIntoField(benchmark::State& state) {
    const auto n = static_cast<int>(state.range(0));
    const std::string typed(static_cast<std::size_t>(n), '7');
    kit::HeadlessPort port;
    port.runOnEdtAndWait([&] {
        auto form = std::make_shared<kit::Form>("Bench");
        auto field = std::make_shared<kit::TextField>("", 12);
        field->setMaxSize(n);
        std::size_t changes = 0;
        field->addDataChangeListener(kit::makeDataChangedListener([&](int, int) { ++changes; }));
        form->addComponent(field);
        form->show();
        field->startEditing();
        for (auto _ : state) {
            field->setText("");
            kit::input::textEntered(typed);
        }
        benchmark::DoNotOptimize(changes);
    });
    state.SetComplexityN(n);
}
BENCHMARK(BM_TypeIntoField)
    ->Arg(1000)
    ->Arg(8000)
    ->Complexity(benchmark::oN)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// Ctrl+V with 10 MiB of invalid UTF-8 on the clipboard into a field of 12 characters, full (arg 0) or
// empty (arg 1): only what fits is repaired, so the paste costs about what fetching the clipboard's
// copy does, not the repair of 10 MiB into 30.
void BM_PasteLargeInvalidText(benchmark::State& state) {
    const bool full = state.range(0) == 0;
    kit::HeadlessPort port;
    port.setClipboardText(std::string(std::size_t{10} << 20, '\xFF'));
    port.runOnEdtAndWait([&] {
        auto form = std::make_shared<kit::Form>("Bench");
        auto field = std::make_shared<kit::TextField>("", 12);
        field->setMaxSize(12);
        form->addComponent(field);
        form->show();
        field->startEditing();
        const std::string before = full ? "446.00625000" : "";
        for (auto _ : state) {
            field->setText(before);
            field->keyPressed(kit::KeyEvent{kit::keyOf('v'), kit::KeyEvent::CTRL});
        }
        benchmark::DoNotOptimize(field->getText());
    });
}
BENCHMARK(BM_PasteLargeInvalidText)->Arg(0)->Arg(1)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
