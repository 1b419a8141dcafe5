#include "kit/ui/Form.h"

#include <algorithm>
#include <cstdlib>

#include "kit/platform/Display.h"
#include "kit/ui/BorderLayout.h"
#include "kit/ui/Chooser.h"
#include "kit/ui/EdtAssert.h"
#include "kit/ui/EventLoop.h"
#include "kit/ui/FlowLayout.h"
#include "kit/ui/Label.h"
#include "kit/ui/Picker.h"

namespace kit {

namespace {

// A press that moves this far (pixels) turns into a drag.
constexpr int kDragThreshold = 6;
// Pixels one notch of the wheel scrolls.
constexpr int kWheelStep = 48;

// Whether a component can show on the screen: it and every ancestor are visible, and no ancestor
// that does not scroll clips it away entirely (a page of tabs slid out of view). What a scrolling
// container hides can be scrolled into view.
bool showsOnScreen(const Component& component) {
    int left = component.getAbsoluteX();
    int top = component.getAbsoluteY();
    int right = left + component.getWidth();
    int bottom = top + component.getHeight();
    for (const Component* c = &component; c != nullptr; c = c->getParent()) {
        if (!c->isVisible()) return false;
        if (auto* container = dynamic_cast<const Container*>(c);
            c != &component && container && (container->isScrollableX() || container->isScrollableY())) {
            // Scrolled into view, the component shows wherever this container shows.
            left = c->getAbsoluteX();
            top = c->getAbsoluteY();
            right = left + c->getWidth();
            bottom = top + c->getHeight();
        }
        left = std::max(left, c->getAbsoluteX());
        top = std::max(top, c->getAbsoluteY());
        right = std::min(right, c->getAbsoluteX() + c->getWidth());
        bottom = std::min(bottom, c->getAbsoluteY() + c->getHeight());
        if (left >= right || top >= bottom) return false;
    }
    return true;
}

void collectFocusable(const Container& container, std::vector<std::shared_ptr<Component>>& out) {
    for (const auto& child : container.getChildren()) {
        if (!child->isVisible()) continue;
        if (child->isFocusable() && child->isEnabled() && showsOnScreen(*child)) out.push_back(child);
        if (auto* inner = dynamic_cast<const Container*>(child.get())) collectFocusable(*inner, out);
    }
}

// The container that scrolls vertically under a point: the deepest one that can still move that way.
Container* scrollableAt(Form& form, int x, int y, int dy) {
    std::shared_ptr<Component> hit = form.getComponentAt(x, y);
    for (Component* c = hit.get(); c != nullptr; c = c->getParent()) {
        auto* container = dynamic_cast<Container*>(c);
        if (container == nullptr || !container->isScrollableY()) continue;
        const int max = container->getScrollDimension().getHeight() - container->getHeight();
        if ((dy < 0 && container->getScrollY() > 0) || (dy > 0 && container->getScrollY() < max))
            return container;
    }
    return nullptr;
}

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

Form::~Form() = default;

void Form::build(const std::string& title, std::shared_ptr<Layout> contentLayout) {
    titleArea_ = std::make_shared<Container>(std::make_shared<BorderLayout>(), "TitleArea");
    title_ = std::make_shared<Label>(title, "Title");
    titleArea_->insertChild(0, title_, BorderLayout::CENTER);
    contentPane_ = std::make_shared<Container>(std::move(contentLayout), "ContentPane");
    contentPane_->scrollableY_ = true;
    insertChild(0, titleArea_);
    insertChild(1, contentPane_);
}

std::string Form::getTitle() const {
    return title_->getText();
}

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

std::vector<std::shared_ptr<Form>> Form::paintedForms(const std::shared_ptr<Form>& top) {
    std::vector<std::shared_ptr<Form>> forms;
    // A form met twice would paint under itself: the chain ends there.
    for (auto form = top; form && std::find(forms.begin(), forms.end(), form) == forms.end();
         form = form->getFormBeneath()) {
        forms.push_back(form);
    }
    std::reverse(forms.begin(), forms.end());
    return forms;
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
    if (previous) {
        previous->focusLost();
        previous->repaint();
    }
    // What the loser ran (an end of editing with its listeners) may have moved the focus on again.
    if (component && focused_.lock() == component) {
        component->focusGained();
        component->repaint();
    }
}

std::vector<std::shared_ptr<Component>> Form::getFocusOrder() {
    // The tree, not the screen: where a layout puts a container (tabs as a column at the left, say) must
    // not pull its stops ahead of the content they belong after.
    std::vector<std::shared_ptr<Component>> order;
    collectFocusable(*this, order);
    return order;
}

void Form::moveFocus(bool backwards) {
    KIT_ASSERT_EDT();
    auto order = getFocusOrder();
    if (order.empty()) return;
    const auto count = static_cast<std::ptrdiff_t>(order.size());
    auto at = std::find(order.begin(), order.end(), getFocused());
    std::ptrdiff_t index = 0;
    if (at == order.end()) {
        index = backwards ? count - 1 : 0;
    } else {
        index = ((at - order.begin()) + (backwards ? count - 1 : 1)) % count;
    }
    auto next = order[static_cast<std::size_t>(index)];
    setFocused(next);
    // Into view in every scrolling container around it, not only the one it sits in (a field in a
    // table cell is brought up by the page that scrolls), and where it is once the edit the focus
    // left has run its listeners, which may have laid the form out again.
    if (getFocused() == next) scrollComponentToVisible(next);
}

void Form::placeOnScreen(int screenWidth, int screenHeight) {
    setBounds(0, 0, screenWidth, screenHeight);
}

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

Dimension Form::calcPreferredSizeWithin(int width) {
    const int inner = std::max(1, width - getInsetPx(LEFT) - getInsetPx(RIGHT));
    Dimension title = titleArea_->isVisible() ? titleArea_->getPreferredSizeWithin(inner) : Dimension();
    Dimension content = contentPane_->getPreferredSizeWithin(inner);
    return Dimension(std::max(title.getWidth(), content.getWidth()) + getInsetPx(LEFT) + getInsetPx(RIGHT),
                     title.getHeight() + content.getHeight() + getInsetPx(TOP) + getInsetPx(BOTTOM) +
                         (reserveBottomStrip_ ? getBottomStripHeight() : 0));
}

int Form::calcMinimumWidth() {
    const int title = titleArea_->isVisible() ? titleArea_->getMinimumWidth() : 0;
    return std::max(title, contentPane_->getMinimumWidth()) + getInsetPx(LEFT) + getInsetPx(RIGHT);
}

int Form::calcMinimumHeightWithin(int width) {
    const int inner = std::max(1, width - getInsetPx(LEFT) - getInsetPx(RIGHT));
    const int title = titleArea_->isVisible() ? titleArea_->getPreferredSizeWithin(inner).getHeight() : 0;
    return title + contentPane_->getMinimumHeightWithin(inner) + getInsetPx(TOP) + getInsetPx(BOTTOM) +
           (reserveBottomStrip_ ? getBottomStripHeight() : 0);
}

Dimension Form::getMinimumScreenSize() {
    const int width = getMinimumWidth();
    return Dimension(width, getMinimumHeightWithin(width));
}

void Form::repaint() {
    if (auto* loop = EventLoop::current()) loop->requestRepaint();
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
    if (chooser_) {
        if (auto picker = chooser_->getPicker(); !picker || inside(picker)) chooser_.reset();
    }
}

void Form::pointerPressed(int x, int y, int clicks) {
    KIT_ASSERT_EDT();
    dragOwner_.reset();
    pressTarget_.reset();
    pressTargetDrags_ = false;
    pressInChooser_ = chooser_ != nullptr;
    if (auto chooser = chooser_) {
        chooser->pointerPressed(x, y);
        return;
    }
    auto target = getComponentAt(x, y);
    pressX_ = lastX_ = x;
    pressY_ = lastY_ = y;
    if (target) {
        landedX_ = target->getAbsoluteX();
        landedY_ = target->getAbsoluteY();
    }
    std::shared_ptr<Component> focus;
    for (Component* c = target.get(); c != nullptr && c != this; c = c->getParent()) {
        if (c->isFocusable() && c->isEnabled()) {
            focus = c->shared_from_this();
            break;
        }
    }
    if (focus) {
        setFocused(focus);
    } else if (auto owner = getFocused()) {
        // As on a desktop, what takes no focus leaves it where it is: a click in a message's text
        // keeps Space and Enter on its button. A field's edit still ends, as it did when such a press
        // took the focus away, so what the end of an edit runs runs at the same moments.
        owner->pressedElsewhere();
    }
    // Ending an edit may have run listeners that changed the form; the press goes where it landed.
    if (target && target.get() != this && target->getComponentForm() == this) {
        pressTarget_ = target;
        const auto [atX, atY] = onPressTarget(*target, x, y);
        target->pointerPressed(atX, atY, clicks);
        pressTargetDrags_ = target->takesDrags();
    }
}

void Form::pointerDragged(int x, int y) {
    KIT_ASSERT_EDT();
    if (!pressTarget_ || pressInChooser_) return;
    if (pressTargetDrags_) {
        const auto [atX, atY] = onPressTarget(*pressTarget_, x, y);
        // Held while it runs: what it calls may end the press.
        auto target = pressTarget_;
        target->pointerDragged(atX, atY);
    } else if (dragOwner_) {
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
    if (pressInChooser_) {
        pressInChooser_ = false;
        if (auto chooser = chooser_) chooser->pointerReleased(x, y);
        return;
    }
    auto target = std::move(pressTarget_);
    auto owner = std::move(dragOwner_);
    pressTarget_.reset();
    dragOwner_.reset();
    pressTargetDrags_ = false;
    if (owner) {
        owner->dragEnded();
    } else if (target && target.get() != this) {
        const auto [atX, atY] = onPressTarget(*target, x, y);
        target->pointerReleased(atX, atY);
    }
}

std::pair<int, int> Form::onPressTarget(const Component& target, int x, int y) const {
    // The user pressed the component where it was drawn; whatever moved it since (an end of editing
    // that laid the form out again) must not move the point off it.
    return {x + target.getAbsoluteX() - landedX_, y + target.getAbsoluteY() - landedY_};
}

void Form::middlePressed(int x, int y) {
    KIT_ASSERT_EDT();
    // An open chooser covers the form and has nothing to paste into.
    if (chooser_) return;
    if (auto target = getComponentAt(x, y); target && target.get() != this) target->middlePressed(x, y);
}

void Form::pointerWheel(int x, int y, int notches) {
    KIT_ASSERT_EDT();
    if (auto chooser = chooser_) {
        chooser->wheel(notches);
    } else if (Container* container = scrollableAt(*this, x, y, -notches)) {
        container->setScrollY(container->getScrollY() - notches * kWheelStep);
    }
    repaint();
}

bool Form::keyPressed(const KeyEvent& event) {
    KIT_ASSERT_EDT();
    // The open list takes every key from the form; the keys it has no use for type into its search.
    if (auto chooser = chooser_) return chooser->keyPressed(event);
    if (auto focused = getFocused(); focused && focused->keyPressed(event)) return true;
    if (event.key == Key::Tab && !event.ctrl() && !event.alt()) {
        moveFocus(event.shift());
        return true;
    }
    return unusedKey(event);
}

bool Form::textEntered(const std::string& text) {
    KIT_ASSERT_EDT();
    if (auto chooser = chooser_) {
        chooser->textEntered(text);
        repaint();
        return true;
    }
    auto focused = getFocused();
    return focused && focused->textEntered(text);
}

void Form::openChooser(const std::shared_ptr<Picker>& picker) {
    KIT_ASSERT_EDT();
    chooser_ = std::make_shared<Chooser>(picker);
    pressInChooser_ = false;
    repaint();
}

void Form::chooserClosed(const Picker& picker) {
    if (chooser_ && chooser_->getPicker().get() == &picker) chooser_.reset();
    repaint();
}

}  // namespace kit
