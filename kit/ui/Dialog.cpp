#include "kit/ui/Dialog.h"

#include <algorithm>
#include <stdexcept>

#include "kit/platform/Display.h"
#include "kit/ui/BorderLayout.h"
#include "kit/ui/BoxLayout.h"
#include "kit/ui/Button.h"
#include "kit/ui/EdtAssert.h"
#include "kit/ui/EventLoop.h"
#include "kit/ui/SpanLabel.h"

namespace kit {

Dialog::Dialog() : Dialog(std::string()) {}

Dialog::Dialog(const std::string& title) : Form(title, std::make_shared<BorderLayout>()) {
    reserveBottomStrip_ = false;
    setUIID("Dialog");
    getTitleArea()->setUIID("DialogTitleArea");
    getTitleComponent()->setUIID("DialogTitle");
    getContentPane()->setUIID("DialogContentPane");
    getContentPane()->setScrollableY(false);
}

bool Dialog::show(const std::string& title, const std::string& text, const std::string& okText,
                  const std::string& cancelText) {
    KIT_ASSERT_EDT();
    auto dialog = std::make_shared<Dialog>(title);
    dialog->body_ = std::make_shared<SpanLabel>(text, "DialogBody");
    dialog->addComponent(BorderLayout::CENTER, dialog->body_);
    auto commands =
        std::make_shared<Container>(std::make_shared<BoxLayout>(BoxLayout::X_AXIS), "DialogCommandArea");
    // The answer lives in the dialog: a dialog kept across the background can be shown again after
    // this call has returned, and its buttons must still have somewhere to write.
    std::weak_ptr<Component> weak = dialog->weak_from_this();
    auto addButton = [&](const std::string& label, bool answer) {
        auto button = std::make_shared<Button>(label, "DialogButton");
        button->addActionListener(makeActionListener([weak, answer](ActionEvent&) {
            if (auto self = std::static_pointer_cast<Dialog>(weak.lock())) {
                self->accepted_ = answer;
                self->dispose();
            }
        }));
        commands->addComponent(button);
        dialog->buttons_.push_back(button);
    };
    addButton(okText, true);
    if (!cancelText.empty()) addButton(cancelText, false);
    dialog->addComponent(BorderLayout::SOUTH, commands);
    dialog->showModal();
    return dialog->accepted_;
}

void Dialog::showModal() {
    KIT_ASSERT_EDT();
    auto& display = Display::getInstance();
    auto self = std::static_pointer_cast<Form>(shared_from_this());
    if (waiting_) {
        // Shown already, its loop further down the EDT's stack (as when the application shows the
        // dialog it kept across the background): another loop would nest without end and make the
        // dialog its own form beneath.
        if (!disposed_) {
            display.setCurrent(self);
            layoutNow();
            repaint();
        }
        return;
    }
    EventLoop* loop = EventLoop::current();
    if (loop == nullptr) throw std::logic_error("Dialog::showModal: no event loop");
    std::shared_ptr<Form> previous = display.getCurrent();
    previous_ = previous;
    disposed_ = false;
    display.setCurrent(self);
    layoutNow();
    if (!buttons_.empty()) {
        setFocused(buttons_.front());
    } else if (!getFocused()) {
        moveFocus(false);
    }
    repaint();
    struct Waiting {
        bool& flag;
        explicit Waiting(bool& f) : flag(f) { flag = true; }
        ~Waiting() { flag = false; }
    } waiting(waiting_);
    loop->runUntil([this] { return disposed_; });
    disposed_ = true;
    if (display.getCurrent().get() == this) display.setCurrent(previous);
    if (previous) previous->setNeedsLayout();
    repaint();
}

void Dialog::dispose() {
    KIT_ASSERT_EDT();
    disposed_ = true;
}

std::string Dialog::getBodyText() const {
    return body_ ? body_->getText() : std::string();
}

namespace {

// The free space kept between a dialog and each edge of a screen screenWidth wide.
int marginOn(int screenWidth) {
    return std::max(screenWidth / 20, 1);
}

}  // namespace

Dimension Dialog::sizeOn(int screenWidth) {
    // As wide as it wants up to most of the screen; the height is that of the text wrapped at the
    // width the dialog gets, whatever width it had before.
    const int available = std::max(1, screenWidth - 2 * marginOn(screenWidth));
    const int width = std::clamp(getPreferredSizeWithin(available).getWidth(), 1, available);
    return Dimension(width, getPreferredSizeWithin(width).getHeight());
}

void Dialog::placeOnScreen(int screenWidth, int screenHeight) {
    const Dimension size = sizeOn(screenWidth);
    const int height = std::clamp(size.getHeight(), 1, std::max(1, screenHeight - 2 * marginOn(screenWidth)));
    setBounds((screenWidth - size.getWidth()) / 2, (screenHeight - height) / 2, size.getWidth(), height);
}

Dimension Dialog::getMinimumScreenSize() {
    const int narrowest = getMinimumWidth();
    int screenWidth = narrowest;
    while (screenWidth - 2 * marginOn(screenWidth) < narrowest) ++screenWidth;
    return Dimension(screenWidth, sizeOn(screenWidth).getHeight() + 2 * marginOn(screenWidth));
}

bool Dialog::unusedKey(const KeyEvent& event) {
    if (buttons_.empty() || event.modifiers != 0) return false;
    if (event.key == Key::Enter) {
        buttons_.front()->pressed();
        return true;
    }
    if (event.key == Key::Escape) {
        buttons_.back()->pressed();
        return true;
    }
    return false;
}

}  // namespace kit
