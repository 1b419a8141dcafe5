#include "kit/ui/Input.h"

#include <algorithm>

#include "kit/platform/Display.h"
#include "kit/ui/EdtAssert.h"
#include "kit/ui/EventLoop.h"
#include "kit/ui/Form.h"
#include "kit/ui/Utf8.h"

namespace kit::input {

namespace {

std::shared_ptr<Form> current() {
    KIT_ASSERT_EDT();
    return Display::getInstance().getCurrent();
}

KeyStroke* keyStroke() {
    auto* loop = EventLoop::current();
    return loop != nullptr ? &loop->getKeyStroke() : nullptr;
}

}  // namespace

void pointerPressed(int x, int y, int clicks) {
    if (auto form = current()) form->pointerPressed(x, y, std::max(1, clicks));
}

void pointerDragged(int x, int y) {
    if (auto form = current()) form->pointerDragged(x, y);
}

void pointerReleased(int x, int y) {
    if (auto form = current()) form->pointerReleased(x, y);
}

void middlePressed(int x, int y) {
    if (auto form = current()) form->middlePressed(x, y);
}

void wheel(int x, int y, int notches) {
    if (auto form = current(); form && notches != 0) form->pointerWheel(x, y, notches);
}

void keyPressed(Key key, int modifiers) {
    auto form = current();
    KeyStroke* stroke = keyStroke();
    const auto press = stroke ? stroke->pressStarted() : 0;
    const bool used = form && form->keyPressed(KeyEvent{key, modifiers});
    if (stroke) stroke->pressEnded(press, used);
}

void keyReleased(Key /*key*/, int /*modifiers*/) {
    // Every key acts as it goes down; the release only ends its keystroke.
    current();
    if (KeyStroke* stroke = keyStroke()) stroke->released();
}

void textEntered(const std::string& text) {
    auto form = current();
    // The text of a key that acted is not typed: not into what the key opened, nor into the form that a
    // message the key closed leaves showing when the text comes in a later pass.
    if (KeyStroke* stroke = keyStroke(); stroke && !stroke->textIsTyped()) return;
    if (form && !text.empty()) form->textEntered(utf8::makeValid(text));
}

void screenResized() {
    // Not only the form on top: a dialog shows the form beneath it, which must fit the screen too.
    for (const auto& form : Form::paintedForms(current())) form->layoutNow();
    if (auto* loop = EventLoop::current()) loop->requestRepaint();
}

}  // namespace kit::input
