#pragma once
#include <chrono>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "kit/platform/Display.h"
#include "kit/platform/Lifecycle.h"
#include "kit/ui/ComponentTree.h"
#include "kit/ui/KeyEvent.h"

namespace kit {

class Component;
class Dialog;
class EventLoop;
class Picker;
class TextField;

/// A platform without a screen, for tests. Constructing it installs it in the Display together with
/// an event loop whose EDT starts at once; destroying it stops the EDT. The calling thread plays
/// the platform's main thread: lifecycle callbacks are delivered on it.
///
/// Every driving operation posts its work onto the EDT and returns once the EDT is idle again (no
/// input event or serial call waiting, possibly inside a modal dialog), so tests are deterministic.
/// The clock only moves when the test advances it.
class HeadlessPort {
public:
    struct Options {
        int width = 320;
        int height = 480;
        int density = Display::DENSITY_MEDIUM;
        double pixelsPerMillimetre = 160.0 / 25.4;
        std::string resourceDirectory = ".";
    };

    HeadlessPort();
    explicit HeadlessPort(const Options& options);
    ~HeadlessPort();
    HeadlessPort(const HeadlessPort&) = delete;
    HeadlessPort& operator=(const HeadlessPort&) = delete;

    EventLoop& getEventLoop() const { return *loop_; }

    /// Runs fn on the EDT and returns when the EDT is idle; an exception fn throws is rethrown here.
    /// When fn opens a modal dialog this returns while fn still waits inside it. Called on the EDT it
    /// runs fn at once.
    void runOnEdtAndWait(const std::function<void()>& fn);
    /// Runs fn on the EDT and answers its result; fn must not open a modal dialog.
    template <typename Fn>
    auto callOnEdt(Fn&& fn) -> decltype(fn()) {
        std::optional<decltype(fn())> result;
        runOnEdtAndWait([&] { result.emplace(fn()); });
        return std::move(*result);
    }
    /// Queues fn as an input event without waiting.
    void post(std::function<void()> fn);
    /// Waits until the EDT is idle; throws std::runtime_error after the timeout.
    void waitForIdle(std::chrono::milliseconds timeout = std::chrono::seconds(10));

    /// Screen size (pixels) and density; a size change reaches the current form as a new layout.
    void setScreenSize(int width, int height);
    /// Swaps width and height, as turning the device does.
    void rotate();
    int getWidth() const;
    int getHeight() const;
    /// The smallest screen (width, height) the kit last asked for; 0x0 until a painted form asked.
    std::pair<int, int> getMinimumSize() const;

    /// The kit clock, in milliseconds; it starts at 0.
    std::int64_t now() const;
    /// Moves the clock on, lets the EDT step its animations, and waits for idle.
    void advanceClock(int milliseconds);

    /// The raw input a platform delivers, through the kit's input entry points (the path a real
    /// mouse and keyboard take): pointer at a screen point (a press counted as the clicks-th of
    /// presses in quick succession), the middle button, wheel notches (positive towards the top),
    /// a key going down or up with KeyEvent modifiers, and committed text.
    void pointerPress(int x, int y, int clicks = 1);
    void middlePress(int x, int y);
    void pointerDrag(int x, int y);
    void pointerRelease(int x, int y);
    void wheel(int x, int y, int notches);
    void keyDown(Key key, int modifiers = 0);
    void keyUp(Key key, int modifiers = 0);
    void textInput(const std::string& text);

    /// The in-memory system clipboard and primary selection.
    std::string getClipboardText() const;
    void setClipboardText(const std::string& text);
    std::string getPrimarySelectionText() const;
    void setPrimarySelectionText(const std::string& text);

    /// What a person does, made of the raw input above; components are located with ComponentTree.
    /// A key pressed and released.
    void pressKey(Key key, int modifiers = 0);
    /// A key that commits text, as a keyboard delivers it: the key going down, its text, the key going
    /// up. Each is handled with the EDT idle before the next arrives, as in a window where the text
    /// comes after the press was handled.
    void pressKey(Key key, const std::string& text, int modifiers = 0);
    void click(int x, int y);
    /// count clicks in quick succession at one point (2: a double click, 3: a triple click).
    void click(int x, int y, int count);
    /// Press and release at the centre of a component's screen bounds.
    void click(const std::shared_ptr<Component>& component);
    /// Press, drag in steps and release from one point to another.
    void drag(int fromX, int fromY, int toX, int toY);
    /// Types text (one change per character when a field edits); throws std::logic_error when nothing
    /// on the current form has the focus.
    void typeText(const std::string& text);
    /// Clicks a field (which focuses it and starts editing) and types into it.
    void typeInto(const std::shared_ptr<TextField>& field, const std::string& text);
    /// Backspace.
    void deleteChar();
    /// Enter, which ends a field's editing (its action listeners run).
    void endEditing();

    /// The picker whose chooser is open on the current form, or null.
    std::shared_ptr<Picker> getOpenPicker();
    /// Clicks a picker, which opens its chooser.
    void openPicker(const std::shared_ptr<Picker>& picker);
    /// Chooses an entry of the open chooser with the keys (Home, Down to it, Enter) / cancels it with
    /// Escape. Throws std::logic_error when none is open and std::invalid_argument for a choice that
    /// is not an entry (the chooser stays open).
    void choosePickerEntry(const std::string& entry);
    void cancelPicker();

    /// The dialog being shown, or null.
    std::shared_ptr<Dialog> getCurrentDialog();
    /// Presses the button of the current dialog that shows text; throws std::logic_error when there
    /// is no dialog or no such button.
    void pressDialogButton(const std::string& text);

    /// URLs handed to the browser with Display::execute, in order.
    std::vector<std::string> getOpenedUrls() const;

    /// Starts the application as the process entry point does (Display::init) and waits for idle.
    void launch(std::shared_ptr<Lifecycle> lifecycle);
    /// Platform lifecycle callbacks, delivered on the calling thread; each waits for idle afterwards.
    void resignActive();
    void enterBackground();
    void enterForeground();
    void becomeActive();
    void terminate();
    /// Ends the program that runs on this port, the way every end goes (Shutdown: the lifecycle's
    /// terminate, the EDT, the services), with status.
    [[noreturn]] void end(int status);
    bool handUrl(const std::string& url, const std::string& caller);

    /// The current form's tree.
    ComponentInfo readTree();
    /// The tree as indented text lines: type "text" [UIID] x,y wxh (hidden).
    std::string dumpTree();
    /// The first component of the current form (depth first) that shows text, or null.
    std::shared_ptr<Component> findByText(const std::string& text);
    /// Every component of the current form with that UIID, depth first.
    std::vector<std::shared_ptr<Component>> findByUIID(const std::string& uiid);

private:
    class Platform;

    void deliverLifecycle(const std::function<void(Lifecycle&)>& callback);

    std::shared_ptr<Platform> platform_;
    std::shared_ptr<EventLoop> loop_;
};

}  // namespace kit
