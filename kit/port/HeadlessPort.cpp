/*
 * A screenless port for tests. Platform answers the kit's Port queries from the Options it was
 * built with, plus a clock and screen size that only the test moves, and it records opened URLs
 * and the minimum size in memory. Constructing a HeadlessPort installs the Platform and an
 * EventLoop in the Display and starts the EDT. Each driving call posts its input to the EDT and
 * then blocks in waitForIdle, so a test step is finished before the next one starts. Queries about
 * components run on the EDT through callOnEdt, because the tree is read there.
 */
#include "kit/port/HeadlessPort.h"

#include <atomic>
#include <mutex>
#include <stdexcept>

#include "kit/platform/Clipboard.h"
#include "kit/platform/Shutdown.h"
#include "kit/ui/Button.h"
#include "kit/ui/EventLoop.h"
#include "kit/ui/Input.h"
#include "kit/ui/Picker.h"
#include "kit/ui/TextField.h"

namespace kit {

namespace {

// The text of a clipboard or of the primary selection, set by the EDT or by the test's thread.
class MemoryClipboard : public Clipboard {
public:
    // Returns a copy taken under the lock, so the EDT and the test's thread can read and write the
    // text at the same time without seeing a partly written string.
    std::string getText() override {
        std::lock_guard<std::mutex> lock(mutex_);
        return text_;
    }
    void setText(const std::string& text) override {
        std::lock_guard<std::mutex> lock(mutex_);
        text_ = text;
    }

private:
    std::mutex mutex_;
    std::string text_;
};

}  // namespace

// Width, height and clock are atomics because the test thread changes them while the EDT reads
// them. The URL list and the minimum size are guarded by mutex_. Density, millimetre scale and
// resource directory never change after construction.
class HeadlessPort::Platform : public Port {
public:
    explicit Platform(const Options& options)
        : width_(options.width),
          height_(options.height),
          density_(options.density),
          pixelsPerMillimetre_(options.pixelsPerMillimetre),
          resourceDirectory_(options.resourceDirectory) {}

    int getDeviceDensity() override { return density_; }
    double getPixelsPerMillimetre() override { return pixelsPerMillimetre_; }
    int getDisplayWidth() override { return width_; }
    int getDisplayHeight() override { return height_; }
    std::string getResourceDirectory() override { return resourceDirectory_; }
    std::string getPlatformName() override { return "linux"; }
    std::vector<std::string> getPlatformOverrides() override { return {"desktop", "linux"}; }
    // Starts at 0 and changes only through advance, so time-based behaviour depends on the test
    // alone.
    std::int64_t currentTimeMillis() override { return clock_; }

    // Records the URL instead of opening it. The lock is needed because the EDT appends here while
    // the test thread reads the list through urls().
    void execute(const std::string& url) override {
        std::lock_guard<std::mutex> lock(mutex_);
        urls_.push_back(url);
    }

    // Returns a copy, so the caller can walk the list without holding the lock.
    std::vector<std::string> urls() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return urls_;
    }

    Clipboard* getClipboard() override { return &clipboard_; }
    Clipboard* getPrimarySelection() override { return &primary_; }

    void setMinimumSize(int width, int height) override {
        std::lock_guard<std::mutex> lock(mutex_);
        minimum_ = {width, height};
    }
    std::pair<int, int> minimumSize() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return minimum_;
    }

    // Storing the size does not tell the kit about it. setScreenSize posts the resize event after
    // this call.
    void setSize(int width, int height) {
        width_ = width;
        height_ = height;
    }
    // Moves the clock without waking anything. advanceClock posts an event afterwards so the EDT
    // notices.
    void advance(int milliseconds) { clock_ += milliseconds; }

private:
    std::atomic<int> width_;
    std::atomic<int> height_;
    int density_;
    double pixelsPerMillimetre_;
    std::string resourceDirectory_;
    std::atomic<std::int64_t> clock_{0};
    mutable std::mutex mutex_;
    std::vector<std::string> urls_;
    MemoryClipboard clipboard_;
    MemoryClipboard primary_;
    std::pair<int, int> minimum_{0, 0};
};

HeadlessPort::HeadlessPort() : HeadlessPort(Options()) {}

// The port and the event dispatch are installed in the Display before the loop starts, so the
// EDT's first work already finds them.
HeadlessPort::HeadlessPort(const Options& options)
    : platform_(std::make_shared<Platform>(options)), loop_(std::make_shared<EventLoop>()) {
    auto& display = Display::getInstance();
    display.setPort(platform_);
    display.setEventDispatch(loop_);
    loop_->start();
}

// The loop is stopped first, so no EDT work runs while the current form and the dispatch are
// cleared from the Display.
HeadlessPort::~HeadlessPort() {
    loop_->stop();
    auto& display = Display::getInstance();
    display.setCurrent(nullptr);
    display.setEventDispatch(nullptr);
}

void HeadlessPort::post(std::function<void()> fn) {
    loop_->postInput(std::move(fn));
}

void HeadlessPort::waitForIdle(std::chrono::milliseconds timeout) {
    // A timeout becomes std::runtime_error, so a hung EDT fails the test instead of blocking it.
    if (!loop_->waitForIdle(timeout)) throw std::runtime_error("HeadlessPort: the EDT did not become idle");
}

void HeadlessPort::runOnEdtAndWait(const std::function<void()>& fn) {
    // Already on the EDT (a driver helper called from inside fn): waiting for idle would wait for itself.
    if (loop_->isEdtThread()) {
        fn();
        return;
    }
    // Shared with the posted event, which may outlive this call when fn waits in a modal dialog.
    auto failure = std::make_shared<std::exception_ptr>();
    auto done = std::make_shared<std::atomic<bool>>(false);
    // fn is copied into the event, which keeps its own copy when this call returns before fn
    // finishes.
    post([fn, failure, done] {
        try {
            fn();
        } catch (...) {
            *failure = std::current_exception();
        }
        *done = true;
    });
    waitForIdle();
    // If fn is still waiting inside a modal dialog when the EDT goes idle, done is false and
    // nothing is rethrown. An exception fn throws later is stored in the shared failure only.
    if (*done && *failure) std::rethrow_exception(*failure);
}

void HeadlessPort::setScreenSize(int width, int height) {
    platform_->setSize(width, height);
    // The size is stored before the event is posted, so screenResized on the EDT reads the new
    // width and height.
    post([] { input::screenResized(); });
    waitForIdle();
}

void HeadlessPort::rotate() {
    // Reads the current size and passes it back swapped. For example, 320x480 becomes 480x320, and
    // a layout follows.
    setScreenSize(getHeight(), getWidth());
}

int HeadlessPort::getWidth() const {
    return platform_->getDisplayWidth();
}

int HeadlessPort::getHeight() const {
    return platform_->getDisplayHeight();
}

std::pair<int, int> HeadlessPort::getMinimumSize() const {
    return platform_->minimumSize();
}

std::int64_t HeadlessPort::now() const {
    return platform_->currentTimeMillis();
}

void HeadlessPort::advanceClock(int milliseconds) {
    platform_->advance(milliseconds);
    // The empty event gives the EDT a turn after the clock moved, so it can step animations
    // against the new time before idle is reached.
    post([] {});
    waitForIdle();
}

void HeadlessPort::pointerPress(int x, int y, int clicks) {
    post([x, y, clicks] { input::pointerPressed(x, y, clicks); });
    waitForIdle();
}

void HeadlessPort::middlePress(int x, int y) {
    post([x, y] { input::middlePressed(x, y); });
    waitForIdle();
}

void HeadlessPort::pointerDrag(int x, int y) {
    post([x, y] { input::pointerDragged(x, y); });
    waitForIdle();
}

void HeadlessPort::pointerRelease(int x, int y) {
    post([x, y] { input::pointerReleased(x, y); });
    waitForIdle();
}

void HeadlessPort::wheel(int x, int y, int notches) {
    post([x, y, notches] { input::wheel(x, y, notches); });
    waitForIdle();
}

void HeadlessPort::keyDown(Key key, int modifiers) {
    post([key, modifiers] { input::keyPressed(key, modifiers); });
    waitForIdle();
}

void HeadlessPort::keyUp(Key key, int modifiers) {
    post([key, modifiers] { input::keyReleased(key, modifiers); });
    waitForIdle();
}

void HeadlessPort::textInput(const std::string& text) {
    post([text] { input::textEntered(text); });
    waitForIdle();
}

std::string HeadlessPort::getClipboardText() const {
    return platform_->getClipboard()->getText();
}

void HeadlessPort::setClipboardText(const std::string& text) {
    platform_->getClipboard()->setText(text);
}

std::string HeadlessPort::getPrimarySelectionText() const {
    return platform_->getPrimarySelection()->getText();
}

void HeadlessPort::setPrimarySelectionText(const std::string& text) {
    platform_->getPrimarySelection()->setText(text);
}

void HeadlessPort::pressKey(Key key, int modifiers) {
    keyDown(key, modifiers);
    keyUp(key, modifiers);
}

void HeadlessPort::pressKey(Key key, const std::string& text, int modifiers) {
    keyDown(key, modifiers);
    textInput(text);
    keyUp(key, modifiers);
}

void HeadlessPort::click(int x, int y) {
    pointerPress(x, y);
    pointerRelease(x, y);
}

void HeadlessPort::click(int x, int y, int count) {
    // Presses are numbered 1 to count, each followed by a release at the same point. For count 3
    // the presses carry 1, 2 and 3. A count of zero or less sends nothing.
    for (int clicks = 1; clicks <= count; ++clicks) {
        pointerPress(x, y, clicks);
        pointerRelease(x, y);
    }
}

void HeadlessPort::click(const std::shared_ptr<Component>& component) {
    if (!component) throw std::invalid_argument("HeadlessPort::click: null component");
    // The centre is computed on the EDT, which owns the tree. Capturing component by reference is
    // valid because callOnEdt returns only after the lambda ran.
    const ScreenPoint centre = callOnEdt([&] { return ComponentTree::centreOf(*component); });
    click(centre.x, centre.y);
}

void HeadlessPort::drag(int fromX, int fromY, int toX, int toY) {
    // Intermediate points use integer division and the last one equals the target. For example,
    // from x=0 to x=10 the drags land on 1, 2, 3, 5, 6, 7, 8 and 10, and the release comes at 10.
    constexpr int kSteps = 8;
    pointerPress(fromX, fromY);
    for (int i = 1; i <= kSteps; ++i) {
        pointerDrag(fromX + (toX - fromX) * i / kSteps, fromY + (toY - fromY) * i / kSteps);
    }
    pointerRelease(toX, toY);
}

void HeadlessPort::typeText(const std::string& text) {
    // Focus is checked on the EDT before any text is sent, so text never goes unseen to a form
    // without a focused component.
    if (!callOnEdt([] { return ComponentTree::current().hasFocus(); }))
        throw std::logic_error("HeadlessPort: nothing has the focus");
    textInput(text);
}

void HeadlessPort::typeInto(const std::shared_ptr<TextField>& field, const std::string& text) {
    click(field);
    typeText(text);
}

void HeadlessPort::deleteChar() {
    pressKey(Key::Backspace);
}

void HeadlessPort::endEditing() {
    pressKey(Key::Enter);
}

std::shared_ptr<Picker> HeadlessPort::getOpenPicker() {
    return callOnEdt([] { return ComponentTree::current().getOpenPicker(); });
}

void HeadlessPort::openPicker(const std::shared_ptr<Picker>& picker) {
    click(picker);
}

void HeadlessPort::choosePickerEntry(const std::string& entry) {
    if (!getOpenPicker()) throw std::logic_error("HeadlessPort::choosePickerEntry: no chooser is open");
    // The entry's position is looked up on the EDT. An empty result means the name is not an
    // entry, and in that case no key is sent and the chooser stays open.
    const auto index = callOnEdt([&] { return ComponentTree::current().findChooserEntry(entry); });
    if (!index)
        throw std::invalid_argument("HeadlessPort::choosePickerEntry: \"" + entry + "\" is not an entry");
    // Each key goes down and up as on a keyboard, queued at once rather than waited for one by one.
    auto press = [this](Key key) {
        post([key] {
            input::keyPressed(key, 0);
            input::keyReleased(key, 0);
        });
    };
    press(Key::Home);
    // Home moves to the first entry, then Down is sent once per position. For index 2 the keys are
    // Home, Down, Down, Enter, and the test waits for idle only once at the end.
    for (int i = 0; i < *index; ++i) press(Key::Down);
    press(Key::Enter);
    waitForIdle();
}

void HeadlessPort::cancelPicker() {
    if (!getOpenPicker()) throw std::logic_error("HeadlessPort::cancelPicker: no chooser is open");
    // The open chooser is checked first, so Escape is never sent to a form without one.
    pressKey(Key::Escape);
}

std::shared_ptr<Dialog> HeadlessPort::getCurrentDialog() {
    return callOnEdt([] { return ComponentTree::current().getDialog(); });
}

void HeadlessPort::pressDialogButton(const std::string& text) {
    if (!getCurrentDialog()) throw std::logic_error("HeadlessPort::pressDialogButton: no dialog is showing");
    // The button is found by its text on the EDT, then clicked at its centre through the raw
    // pointer path.
    auto button = callOnEdt([&] { return ComponentTree::current().findDialogButton(text); });
    if (!button)
        throw std::logic_error("HeadlessPort::pressDialogButton: the dialog has no button \"" + text + "\"");
    click(button);
}

std::vector<std::string> HeadlessPort::getOpenedUrls() const {
    return platform_->urls();
}

void HeadlessPort::launch(std::shared_ptr<Lifecycle> lifecycle) {
    // init runs on the calling thread, which plays the platform's main thread. The wait then lets
    // the EDT finish the start-up work init posted.
    Display::getInstance().init(std::move(lifecycle));
    waitForIdle();
}

void HeadlessPort::deliverLifecycle(const std::function<void(Lifecycle&)>& callback) {
    // The callback runs on the calling thread and is skipped when no lifecycle is installed. The
    // test waits for idle in both cases.
    if (auto lifecycle = Display::getInstance().getLifecycle()) callback(*lifecycle);
    waitForIdle();
}

void HeadlessPort::resignActive() {
    deliverLifecycle([](Lifecycle& l) { l.applicationWillResignActive(); });
}

void HeadlessPort::enterBackground() {
    deliverLifecycle([](Lifecycle& l) { l.applicationDidEnterBackground(); });
}

void HeadlessPort::enterForeground() {
    deliverLifecycle([](Lifecycle& l) { l.applicationWillEnterForeground(); });
}

void HeadlessPort::becomeActive() {
    deliverLifecycle([](Lifecycle& l) { l.applicationDidBecomeActive(); });
}

void HeadlessPort::terminate() {
    deliverLifecycle([](Lifecycle& l) { l.applicationWillTerminate(); });
}

void HeadlessPort::end(int status) {
    Shutdown::end(status);
}

bool HeadlessPort::handUrl(const std::string& url, const std::string& caller) {
    // Stays true when no lifecycle is installed, so a URL counts as accepted by default.
    bool accepted = true;
    deliverLifecycle([&](Lifecycle& l) { accepted = l.shouldApplicationHandleURL(url, caller); });
    return accepted;
}

ComponentInfo HeadlessPort::readTree() {
    return callOnEdt([] { return ComponentTree::current().describe(); });
}

// The tree is read on the EDT, and only the formatting of its snapshot happens on the calling
// thread.
std::string HeadlessPort::dumpTree() {
    return ComponentTree::dump(readTree());
}

std::shared_ptr<Component> HeadlessPort::findByText(const std::string& text) {
    return callOnEdt([&] { return ComponentTree::current().findByText(text); });
}

std::vector<std::shared_ptr<Component>> HeadlessPort::findByUIID(const std::string& uiid) {
    return callOnEdt([&] { return ComponentTree::current().findByUIID(uiid); });
}

}  // namespace kit
