#include "kit/ui/Form.h"

#include <algorithm>
#include <cstdlib>

#include "kit/platform/Display.h"
#include "kit/ui/BorderLayout.h"
#include "kit/ui/EdtAssert.h"
#include "kit/ui/FlowLayout.h"
#include "kit/ui/Label.h"

namespace kit {

namespace {

// A press that moves this far (pixels) turns into a drag.
constexpr int kDragThreshold = 6;

// A form's own children are placed by layoutChildren; this layout only keeps them in order.
class FormLayout : public Layout {
public:
    void layoutContainer(Container&) override {}
    Dimension getPreferredSize(Container&) override { return {}; }
};

}  // namespace

Form::Form() : Form(std::string()) {}

Form::Form(const std::string& title) : Form(title, std::make_shared<FlowLayout>()) {}

Form::Form(const std::string& title, std::shared_ptr<Layout> contentLayout)
    : Container(std::make_shared<FormLayout>(), "Form") {
    build(title, std::move(contentLayout));
}

void Form::build(const std::string& title, std::shared_ptr<Layout> contentLayout) {
    titleArea_ = std::make_shared<Container>(std::make_shared<BorderLayout>(), "TitleArea");
    title_ = std::make_shared<Label>(title, "Title");
    titleArea_->insertChild(0, title_, BorderLayout::CENTER);
    contentPane_ = std::make_shared<Container>(std::move(contentLayout), "ContentPane");
    contentPane_->scrollableY_ = true;
    insertChild(0, titleArea_);
    insertChild(1, contentPane_);
}

std::string Form::getTitle() const { return title_->getText(); }

void Form::setTitle(const std::string& title) {
    KIT_ASSERT_EDT();
    title_->setText(title);
}

void Form::show() {
    KIT_ASSERT_EDT();
    Display::getInstance().setCurrent(std::static_pointer_cast<Form>(shared_from_this()));
    layoutNow();
    repaint();
}

void Form::addOrientationListener(std::shared_ptr<ActionListener> listener) {
    KIT_ASSERT_EDT();
    orientationListeners_.add(std::move(listener));
}

void Form::removeOrientationListener(const std::shared_ptr<ActionListener>& listener) {
    KIT_ASSERT_EDT();
    orientationListeners_.remove(listener.get());
}

void Form::revalidate() {
    KIT_ASSERT_EDT();
    invalidateTree();
    layoutNow();
    repaint();
}

int Form::getBottomStripHeight() const {
    auto& display = Display::getInstance();
    std::string text = display.getProperty("adPaddingBottom", "0");
    char* end = nullptr;
    long millimetres = std::strtol(text.c_str(), &end, 10);
    // Anything but a plain non-negative number of millimetres reserves nothing.
    if (text.empty() || *end != '\0' || millimetres <= 0 || millimetres > 1000) return 0;
    return display.convertToPixels(static_cast<int>(millimetres), false);
}

void Form::setFocused(const std::shared_ptr<Component>& component) {
    auto previous = focused_.lock();
    if (previous == component) return;
    focused_ = component;
    if (previous) previous->repaint();
    if (component) component->repaint();
}

void Form::placeOnScreen(int screenWidth, int screenHeight) { setBounds(0, 0, screenWidth, screenHeight); }

void Form::layoutChildren() {
    int left = getInsetPx(LEFT);
    int top = getInsetPx(TOP);
    int width = std::max(0, getWidth() - left - getInsetPx(RIGHT));
    int strip = reserveBottomStrip_ ? getBottomStripHeight() : 0;
    int bottom = std::max(top, getHeight() - getInsetPx(BOTTOM) - strip);
    int titleHeight = titleArea_->isVisible() ? std::min(titleArea_->getPreferredH(), bottom - top) : 0;
    titleArea_->setBounds(left, top, width, titleHeight);
    contentPane_->setBounds(left, top + titleHeight, width, bottom - top - titleHeight);
}

Dimension Form::calcPreferredSize() {
    Dimension title = titleArea_->isVisible() ? titleArea_->getPreferredSize() : Dimension();
    Dimension content = contentPane_->getPreferredSize();
    return Dimension(std::max(title.getWidth(), content.getWidth()) + getInsetPx(LEFT) + getInsetPx(RIGHT),
                     title.getHeight() + content.getHeight() + getInsetPx(TOP) + getInsetPx(BOTTOM) +
                         (reserveBottomStrip_ ? getBottomStripHeight() : 0));
}

void Form::layoutNow() {
    auto& display = Display::getInstance();
    int screenWidth = display.getDisplayWidth();
    int screenHeight = display.getDisplayHeight();
    placeOnScreen(screenWidth, screenHeight);
    // Wrapping children learn their width in the first pass and ask for another; a few passes settle.
    for (int pass = 0; pass < 4; ++pass) {
        needsLayout_ = false;
        layoutContainer();
        if (!needsLayout_) break;
    }
    needsLayout_ = false;
    bool rotated = laidOutWidth_ > 0 && screenWidth != laidOutWidth_ && screenHeight != laidOutHeight_;
    laidOutWidth_ = screenWidth;
    laidOutHeight_ = screenHeight;
    if (rotated) {
        ActionEvent event(this);
        orientationListeners_.fire([&](ActionListener& l) { l.actionPerformed(event); });
    }
}

void Form::componentRemoved(Component& component) {
    auto inside = [&](const std::shared_ptr<Component>& c) {
        for (const Component* p = c.get(); p != nullptr; p = p->getParent()) {
            if (p == &component) return true;
        }
        return false;
    };
    if (auto focused = focused_.lock(); focused && inside(focused)) focused_.reset();
    if (pressTarget_ && inside(pressTarget_)) pressTarget_.reset();
    if (dragOwner_ && inside(dragOwner_)) dragOwner_.reset();
}

void Form::pointerPressed(int x, int y) {
    KIT_ASSERT_EDT();
    dragOwner_.reset();
    pressTarget_ = getComponentAt(x, y);
    pressX_ = lastX_ = x;
    pressY_ = lastY_ = y;
    if (pressTarget_ && pressTarget_.get() != this) pressTarget_->pointerPressed(x, y);
}

void Form::pointerDragged(int x, int y) {
    KIT_ASSERT_EDT();
    if (!pressTarget_) return;
    if (dragOwner_) {
        dragOwner_->dragBy(x - lastX_, y - lastY_);
    } else {
        int dx = x - pressX_;
        int dy = y - pressY_;
        if (std::max(std::abs(dx), std::abs(dy)) >= kDragThreshold) {
            for (Component* c = pressTarget_.get(); c != nullptr; c = c->getParent()) {
                if (c->acceptsDrag(dx, dy)) {
                    dragOwner_ = c->shared_from_this();
                    if (pressTarget_.get() != this) pressTarget_->pressCancelled();
                    dragOwner_->dragBy(dx, dy);
                    break;
                }
            }
        }
    }
    lastX_ = x;
    lastY_ = y;
}

void Form::pointerReleased(int x, int y) {
    KIT_ASSERT_EDT();
    auto target = std::move(pressTarget_);
    auto owner = std::move(dragOwner_);
    pressTarget_.reset();
    dragOwner_.reset();
    if (owner) {
        owner->dragEnded();
    } else if (target && target.get() != this) {
        target->pointerReleased(x, y);
    }
}

}  // namespace kit
