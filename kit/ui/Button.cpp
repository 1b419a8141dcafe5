#include "kit/ui/Button.h"

#include "kit/ui/EdtAssert.h"

namespace kit {

Button::Button() : Button(std::string()) {}

Button::Button(const std::string& text, const std::string& uiid) : Label(text, uiid) {
    setFocusable(true);
}

Button::Button(std::shared_ptr<Image> icon, const std::string& uiid) : Label(std::move(icon), uiid) {
    setFocusable(true);
}

void Button::addActionListener(std::shared_ptr<ActionListener> listener) {
    KIT_ASSERT_EDT();
    actionListeners_.add(std::move(listener));
}

void Button::removeActionListener(const std::shared_ptr<ActionListener>& listener) {
    KIT_ASSERT_EDT();
    actionListeners_.remove(listener.get());
}

void Button::fireActionEvent(int x, int y) {
    ActionEvent event(this, x, y);
    actionListeners_.fire([&](ActionListener& l) {
        if (!event.isConsumed()) l.actionPerformed(event);
    });
}

void Button::released() {
    KIT_ASSERT_EDT();
    fireActionEvent();
}

void Button::pointerPressed(int /*x*/, int /*y*/, int /*clicks*/) {
    if (!isEnabled()) return;
    pressedDown_ = true;
    repaint();
}

void Button::pointerReleased(int x, int y) {
    if (!pressedDown_) return;
    pressedDown_ = false;
    repaint();
    if (isEnabled() && containsPoint(x, y)) released();
}

void Button::pressCancelled() {
    pressedDown_ = false;
    repaint();
}

bool Button::keyPressed(const KeyEvent& event) {
    if ((event.key != Key::Space && event.key != Key::Enter) || event.modifiers != 0) return false;
    pressed();
    return true;
}

}  // namespace kit
