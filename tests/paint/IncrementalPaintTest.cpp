// A screen painted frame by frame, each frame only where the kit reports damage, must show what a screen
// painted whole shows, pixel for pixel, after every action a person takes.
#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <sstream>

#include "kit/platform/Display.h"
#include "kit/port/ScreenRenderer.h"
#include "kit/ui/BoxLayout.h"
#include "kit/ui/Container.h"
#include "kit/ui/EventLoop.h"
#include "kit/ui/Form.h"
#include "kit/ui/Label.h"
#include "kit/ui/Picker.h"
#include "kit/ui/Tabs.h"
#include "kit/ui/TextField.h"
#include "tests/paint/AppScreens.h"

namespace {

using painttest::AppOnScreen;

// Prints a damage rectangle as width x height + x + y, so a 40 by 20 rectangle at 10, 5 reads
// "40x20+10+5"; no rectangle means the frame was painted whole.
std::string describe(const std::optional<kit::ScreenRect>& damage) {
    if (!damage) return "whole";
    std::ostringstream out;
    out << damage->width << "x" << damage->height << "+" << damage->x << "+" << damage->y;
    return out.str();
}

// The first pixel where two images differ, for the failure message.
std::string firstDifference(const std::vector<std::uint32_t>& kept, const std::vector<std::uint32_t>& whole,
                            int width) {
    // Pixels are in rows of width, so index i is the point (i % width, i / width): with width 400,
    // index 1205 is (5, 3). Returns an empty string when the images are equal.
    if (kept.size() != whole.size()) return "the sizes differ";
    for (std::size_t i = 0; i < kept.size(); ++i) {
        if (kept[i] == whole[i]) continue;
        std::ostringstream out;
        out << "first at (" << i % width << ", " << i / width << "): " << std::hex << kept[i]
            << " painted in part, " << whole[i] << " painted whole";
        return out.str();
    }
    return {};
}

// Installs a painter that paints each frame into a renderer kept across frames, with the damage the
// event loop hands over, and compares it with the same frame painted whole by a fresh renderer.
class KeptScreen {
public:
    // The painter is set from the event thread, since EventLoop::current() is read there. The
    // repaint request makes a first frame go through this painter before the first check.
    explicit KeptScreen(kit::HeadlessPort& port) : port_(port) {
        port_.runOnEdtAndWait([this] {
            auto* loop = kit::EventLoop::current();
            loop->setPainter([this](kit::Form& form, const std::optional<kit::ScreenRect>& damage) {
                paint(form, damage);
            });
            loop->requestRepaint();
        });
    }
    // The painter captures this, so it is removed before the object goes; a frame painted later
    // would otherwise call into a destroyed KeptScreen.
    ~KeptScreen() {
        port_.runOnEdtAndWait([] { kit::EventLoop::current()->setPainter(nullptr); });
    }

    // After an action: every frame it painted matched, and the kept image shows the state now.
    void check(const std::string& step) {
        // Failures that paint recorded during the frames are reported under this step's trace,
        // then cleared so that each is reported only once.
        SCOPED_TRACE(step);
        for (const auto& failure : failures_) ADD_FAILURE() << failure;
        failures_.clear();
        // Also catches an action that changed the screen without bringing a frame: the kept image,
        // untouched since the last frame, is compared with a fresh whole rendering of the current
        // form at the kept size.
        port_.runOnEdtAndWait([&] {
            auto form = kit::Display::getInstance().getCurrent();
            kit::ScreenRenderer whole;
            whole.render(*form, kept_.getWidth(), kept_.getHeight());
            const auto keptPixels = kept_.copyPixels();
            const auto wholePixels = whole.copyPixels();
            EXPECT_TRUE(keptPixels == wholePixels)
                << "after the last frame: " << firstDifference(keptPixels, wholePixels, kept_.getWidth());
        });
    }

    int partialFrames() const { return partialFrames_; }

private:
    // The kept renderer paints only the damage over its retained pixels, while a fresh renderer
    // paints everything at the display's size. A frame counts as partial only when it had a damage
    // rectangle and the kept image is at the display size afterwards.
    void paint(kit::Form& form, const std::optional<kit::ScreenRect>& damage) {
        auto& display = kit::Display::getInstance();
        const int width = display.getDisplayWidth();
        const int height = display.getDisplayHeight();
        kept_.render(form, width, height, damage);
        kit::ScreenRenderer whole;
        whole.render(form, width, height);
        if (damage && kept_.getWidth() == width && kept_.getHeight() == height) ++partialFrames_;
        const auto keptPixels = kept_.copyPixels();
        const auto wholePixels = whole.copyPixels();
        // A mismatch is recorded rather than asserted here; check reports it under the step it
        // belongs to.
        if (keptPixels != wholePixels) {
            failures_.push_back("a frame with damage " + describe(damage) + ": " +
                                firstDifference(keptPixels, wholePixels, width));
        }
    }

    kit::HeadlessPort& port_;
    kit::ScreenRenderer kept_;
    int partialFrames_ = 0;
    std::vector<std::string> failures_;
};

// The centre of a component on the screen.
std::pair<int, int> centreOf(kit::HeadlessPort& port, const std::shared_ptr<kit::Component>& component) {
    // Positions are read on the event thread, where the layout lives.
    return port.callOnEdt([&] {
        return std::pair(component->getAbsoluteX() + component->getWidth() / 2,
                         component->getAbsoluteY() + component->getHeight() / 2);
    });
}

// A label that grows moves what follows it: the frame after paints that where it went and where it was.
TEST(IncrementalPaint, WhatALayoutMovesIsPaintedAgain) {
    kit::HeadlessPort port;
    std::shared_ptr<kit::Label> grows;
    std::shared_ptr<kit::Label> follows;
    port.runOnEdtAndWait([&] {
        auto form = std::make_shared<kit::Form>("Layout");
        auto row = std::make_shared<kit::Container>(std::make_shared<kit::BoxLayout>(kit::BoxLayout::Y_AXIS));
        grows = std::make_shared<kit::Label>("A");
        follows = std::make_shared<kit::Label>("B");
        row->addComponent(grows);
        row->addComponent(follows);
        form->addComponent(row);
        form->show();
    });
    KeptScreen screen(port);
    screen.check("showing the form");
    // The follower's position before the label grows; a larger Y afterwards shows the layout
    // really moved it, and the check shows both places were painted again.
    const int before = port.callOnEdt([&] { return follows->getAbsoluteY(); });
    port.runOnEdtAndWait([&] { grows->setPreferredSize(kit::Dimension(80, 90)); });
    screen.check("the label grown");
    EXPECT_GT(port.callOnEdt([&] { return follows->getAbsoluteY(); }), before);
}

TEST(IncrementalPaint, EveryActionLeavesTheScreenAsAWholeRepaintPaintsIt) {
    AppOnScreen app(400, 720);
    auto& port = app.port();
    auto& main = app.main();
    KeptScreen screen(port);
    screen.check("launch");

    // One Tab more than there are stops, so the focus wraps round the whole order at least once in
    // each direction.
    const int stops = port.callOnEdt(
        [] { return static_cast<int>(kit::Display::getInstance().getCurrent()->getFocusOrder().size()); });
    for (int i = 0; i <= stops; ++i) {
        port.pressKey(kit::Key::Tab);
        screen.check("Tab " + std::to_string(i));
    }
    for (int i = 0; i <= stops; ++i) {
        port.pressKey(kit::Key::Tab, kit::KeyEvent::SHIFT);
        screen.check("Shift+Tab " + std::to_string(i));
    }
    // Kept so that the end of the test can require more partial frames from the later actions than
    // from focus moves alone.
    const int afterTabs = screen.partialFrames();
    EXPECT_GT(afterTabs, 0) << "moving the focus paints only the two components";

    // Digits, then a letter and a Backspace into the channel field, then ending the edit.
    port.typeInto(main.getChannelField(), "1");
    screen.check("typing 1");
    port.pressKey(kit::Key::None, "6");
    screen.check("typing 6");
    port.pressKey(kit::Key::None, "x");
    screen.check("typing a letter");
    port.deleteChar();
    screen.check("Backspace");
    port.endEditing();
    screen.check("Enter");

    // The chooser is opened, moved and cancelled before a type and channel are really picked.
    port.openPicker(main.getTypePicker());
    screen.check("opening the type picker");
    port.pressKey(kit::Key::Down);
    screen.check("Down in the chooser");
    port.cancelPicker();
    screen.check("cancelling the chooser");
    app.pick(main.getTypePicker(), "Marine VHF");
    screen.check("choosing a type");
    app.pick(main.getChannelPicker(), "16");
    screen.check("choosing a channel");
    port.pressKey(kit::Key::Tab);
    screen.check("Tab after choosing");

    // A drag from 120 pixels right of the tabs' centre to 120 left of it swipes to the other tab.
    // The clock is advanced a third of the slide and then a whole slide, so frames part way
    // through and at the end are both checked.
    const auto [x, y] = centreOf(port, main.getTabs());
    port.drag(x + 120, y, x - 120, y);
    screen.check("swiping to the other tab");
    port.advanceClock(kit::Tabs::SLIDE_MILLIS / 3);
    screen.check("the slide part way");
    port.advanceClock(kit::Tabs::SLIDE_MILLIS);
    screen.check("the slide at its end");

    // ".." brings up a message dialog, asserted here, with Tab and Ok tried in it before a real
    // frequency is searched.
    app.search(main.getFrequencySearchField(), "..");
    ASSERT_TRUE(port.getCurrentDialog());
    screen.check("a message");
    port.pressKey(kit::Key::Tab);
    screen.check("Tab in the message");
    port.pressDialogButton("Ok");
    screen.check("the message closed");
    app.search(main.getFrequencySearchField(), "446.00625");
    screen.check("a search table");
    port.pressKey(kit::Key::Tab);
    screen.check("Tab after the search");

    // The wheel is turned at the tabs' centre, three steps one way and two back, with focus moves
    // in between.
    port.wheel(x, y, -3);
    screen.check("scrolling down");
    port.pressKey(kit::Key::Tab, kit::KeyEvent::SHIFT);
    screen.check("Shift+Tab in the scrolled page");
    port.wheel(x, y, 2);
    screen.check("scrolling up");
    port.pressKey(kit::Key::Tab);
    screen.check("Tab in the scrolled page");

    // Swapping the dimensions gives the wider screen; every frame so far must have matched, and at
    // least one partial frame must have come after the focus rounds.
    port.setScreenSize(720, 400);
    screen.check("a wider screen");
    port.pressKey(kit::Key::Tab);
    screen.check("Tab on the wider screen");
    EXPECT_GT(screen.partialFrames(), afterTabs);
}

TEST(IncrementalPaint, RandomActionsLeaveTheScreenAsAWholeRepaintPaintsIt) {
    AppOnScreen app(400, 720);
    auto& port = app.port();
    auto& main = app.main();
    KeptScreen screen(port);
    // A fixed seed gives the same 300 actions on every run, so a failing action number can be
    // repeated.
    std::mt19937 random(20261214u);
    // pick(n) draws evenly from 0 to n - 1: pick(3) is 0, 1 or 2.
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    const std::vector<std::shared_ptr<kit::Picker>> pickers{main.getTypePicker(), main.getChannelPicker(),
                                                            main.getSubchannelPicker()};
    const std::string typed = "0123456789.,x ";
    for (int i = 0; i < 300; ++i) {
        std::string step = "action " + std::to_string(i) + ": ";
        // With a chooser open, one time in three it is cancelled; otherwise Down and Enter are
        // equally likely.
        if (port.getOpenPicker()) {
            step += "in the chooser";
            if (pick(3) == 0) {
                port.cancelPicker();
            } else {
                port.pressKey(pick(2) == 0 ? kit::Key::Down : kit::Key::Enter);
            }
        } else if (port.getCurrentDialog() && pick(2) == 0) {
            step += "Ok";
            port.pressDialogButton("Ok");
        } else {
            switch (pick(9)) {
                case 0:
                    step += "Tab";
                    port.pressKey(kit::Key::Tab);
                    break;
                case 1:
                    step += "Shift+Tab";
                    port.pressKey(kit::Key::Tab, kit::KeyEvent::SHIFT);
                    break;
                case 2: {
                    const std::string text(1, typed[pick(static_cast<int>(typed.size()))]);
                    step += "typing " + text;
                    port.pressKey(kit::Key::None, text);
                    break;
                }
                case 3:
                    step += "Backspace";
                    port.pressKey(kit::Key::Backspace);
                    break;
                case 4:
                    step += "Enter";
                    port.pressKey(kit::Key::Enter);
                    break;
                case 5: {
                    const int x = pick(port.getWidth());
                    const int y = pick(port.getHeight());
                    step += "a click at " + std::to_string(x) + ", " + std::to_string(y);
                    port.click(x, y);
                    break;
                }
                case 6:
                    step += "the wheel";
                    port.wheel(pick(port.getWidth()), pick(port.getHeight()), pick(7) - 3);
                    break;
                case 7:
                    // No picker is opened under a message; the step is still checked, with no
                    // action named.
                    if (port.getCurrentDialog()) break;
                    step += "opening a picker";
                    port.openPicker(pickers[pick(3)]);
                    break;
                default:
                    // Cases 8 and above advance the clock by up to one slide's length less a
                    // millisecond.
                    step += "time passing";
                    port.advanceClock(pick(kit::Tabs::SLIDE_MILLIS));
                    break;
            }
        }
        screen.check(step);
        // Stops at the first failing action, since every later frame would differ from the same
        // cause.
        if (::testing::Test::HasFailure()) break;
    }
    EXPECT_GT(screen.partialFrames(), 0);
}

}  // namespace
