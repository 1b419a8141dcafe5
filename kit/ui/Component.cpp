/*
 * Implements the base widget's state-dependent styles, its bounds and screen position, its cached
 * preferred size and its repaint requests. Styles are fetched from UIManager by UIID into four
 * optional slots the first time each is asked for. setUIID empties those slots, and
 * getCurrentStyle chooses a slot from the enabled, pressed and selected states. Preferred sizes
 * are cached in preferred_ and preferredWithin_, and a fixed preferred size bypasses every
 * calculation. invalidatePreferredSize clears the caches along the parent chain, tells each form
 * on that chain to lay out again and asks for a repaint. Screen positions add up every ancestor's
 * position less its scroll offset.
 */
#include "kit/ui/Component.h"

#include "kit/platform/Display.h"
#include "kit/ui/Container.h"
#include "kit/ui/EdtAssert.h"
#include "kit/ui/EventLoop.h"
#include "kit/ui/Form.h"
#include "kit/ui/Metrics.h"
#include "resources/UIManager.h"

namespace kit {

namespace {

// The values index styles_. loadStyle maps each one to a theme lookup, and UNSELECTED is also its
// default case.
enum StyleState { UNSELECTED = 0, SELECTED = 1, PRESSED = 2, DISABLED = 3 };

}  // namespace

Component::Component(std::string uiid) : uiid_(std::move(uiid)) {}

Component::~Component() = default;

void Component::setUIID(const std::string& uiid) {
    KIT_ASSERT_EDT();
    uiid_ = uiid;
    // Resetting a slot destroys the Style it held, so any reference returned by a style getter
    // before this call must be fetched again. The next getter call loads the style under the new
    // UIID.
    for (auto& style : styles_) style.reset();
    stylesChanged();
    invalidatePreferredSize();
}

// The pressed and disabled looks are custom styles under the keys "press" and "dis". Any state
// outside 1 to 3 falls through to the unselected style.
Style Component::loadStyle(int state) const {
    auto& manager = UIManager::getInstance();
    switch (state) {
        case SELECTED: return manager.getComponentSelectedStyle(uiid_);
        case PRESSED: return manager.getComponentCustomStyle(uiid_, "press");
        case DISABLED: return manager.getComponentCustomStyle(uiid_, "dis");
        default: return manager.getComponentStyle(uiid_);
    }
}

Style& Component::getStyle() {
    if (!styles_[UNSELECTED]) styles_[UNSELECTED] = loadStyle(UNSELECTED);
    return *styles_[UNSELECTED];
}

Style& Component::getSelectedStyle() {
    if (!styles_[SELECTED]) styles_[SELECTED] = loadStyle(SELECTED);
    return *styles_[SELECTED];
}

Style& Component::getPressedStyle() {
    if (!styles_[PRESSED]) styles_[PRESSED] = loadStyle(PRESSED);
    return *styles_[PRESSED];
}

Style& Component::getDisabledStyle() {
    if (!styles_[DISABLED]) styles_[DISABLED] = loadStyle(DISABLED);
    return *styles_[DISABLED];
}

// The order of these checks sets priority: a disabled component shows its disabled look even while
// pressed or focused, and pressed wins over selected.
Style& Component::getCurrentStyle() {
    if (!enabled_) return getDisabledStyle();
    if (isPressedState()) return getPressedStyle();
    if (isSelectedState()) return getSelectedStyle();
    return getStyle();
}

// The walk starts at this component, so a Form answers itself. The const_cast only removes the
// constness that came from walking through const pointers.
Form* Component::getComponentForm() const {
    for (const Component* c = this; c != nullptr; c = c->parent_) {
        if (auto* form = dynamic_cast<const Form*>(c)) return const_cast<Form*>(form);
    }
    return nullptr;
}

// Only a width change drops the cache, and only for width-dependent components, whose height
// follows their width. Moving a component or changing its height keeps the cached size.
void Component::setBounds(int x, int y, int width, int height) {
    bool widthChanged = width != width_;
    x_ = x;
    y_ = y;
    width_ = width;
    height_ = height;
    if (widthChanged && isWidthDependent()) invalidatePreferredSize();
}

// Worked example: a child at x_ 10 inside a parent at absolute x 100 that is scrolled by 30 gets
// 100 + 10 - 30 = 80. The root's own x_ is used as it stands.
int Component::getAbsoluteX() const {
    if (!parent_) return x_;
    return parent_->getAbsoluteX() + x_ - parent_->getScrollX();
}

int Component::getAbsoluteY() const {
    if (!parent_) return y_;
    return parent_->getAbsoluteY() + y_ - parent_->getScrollY();
}

bool Component::containsPoint(int absoluteX, int absoluteY) const {
    int ax = getAbsoluteX();
    int ay = getAbsoluteY();
    return absoluteX >= ax && absoluteX < ax + width_ && absoluteY >= ay && absoluteY < ay + height_;
}

void Component::setVisible(bool visible) {
    KIT_ASSERT_EDT();
    // Returning early avoids a layout pass when nothing changed. setEnabled has no such check and
    // always repaints.
    if (visible_ == visible) return;
    visible_ = visible;
    invalidatePreferredSize();
}

void Component::setEnabled(bool enabled) {
    KIT_ASSERT_EDT();
    enabled_ = enabled;
    repaint();
}

bool Component::hasFocus() const {
    Form* form = getComponentForm();
    // Both tests must hold. The focus owner of a form that lies under a dialog keeps its place
    // there but answers false until its form is current again.
    return form != nullptr && form->getFocused().get() == this &&
           Display::getInstance().getCurrent().get() == form;
}

Dimension Component::getPreferredSize() {
    // A fixed size counts when either side is above zero, so 0 x 0 means calculated. A fixed size
    // such as 50 x 0 is returned with its zero height.
    if (fixedPreferred_.getWidth() > 0 || fixedPreferred_.getHeight() > 0) return fixedPreferred_;
    if (!preferred_) preferred_ = calcPreferredSize();
    return *preferred_;
}

Dimension Component::getPreferredSizeWithin(int width) {
    if (fixedPreferred_.getWidth() > 0 || fixedPreferred_.getHeight() > 0) return fixedPreferred_;
    // Only the last width asked is cached. Asking alternately for two widths recalculates on every
    // call.
    if (!preferredWithin_ || preferredWithin_->first != width)
        preferredWithin_.emplace(width, calcPreferredSizeWithin(width));
    return preferredWithin_->second;
}

int Component::getMinimumWidth() {
    if (fixedPreferred_.getWidth() > 0 || fixedPreferred_.getHeight() > 0) return fixedPreferred_.getWidth();
    return calcMinimumWidth();
}

int Component::getMinimumHeightWithin(int width) {
    if (fixedPreferred_.getWidth() > 0 || fixedPreferred_.getHeight() > 0) return fixedPreferred_.getHeight();
    return calcMinimumHeightWithin(width);
}

void Component::setPreferredSize(Dimension size) {
    KIT_ASSERT_EDT();
    fixedPreferred_ = size;
    invalidatePreferredSize();
}

void Component::invalidatePreferredSize() {
    // The loop includes this component. Each ancestor drops its cache because its own size is
    // measured from its children, and every Form met on the way is marked for layout.
    for (Component* c = this; c != nullptr; c = c->parent_) {
        c->dropCachedSizes();
        if (auto* form = dynamic_cast<Form*>(c)) form->setNeedsLayout();
    }
    repaint();
}

int Component::getInsetPx(int side) {
    // The insets come from the unselected style, whatever state the component is in now.
    Style& style = getStyle();
    return style.getPaddingPixels(side) + metrics::borderThickness(style);
}

Dimension Component::calcPreferredSize() {
    // Worked example: padding 4 and a 1-pixel border on every side give 10 x 10.
    return Dimension(getInsetPx(LEFT) + getInsetPx(RIGHT), getInsetPx(TOP) + getInsetPx(BOTTOM));
}

void Component::repaint() {
    auto* loop = EventLoop::current();
    // Without an event loop there is nothing to ask. Outside a form, the component asks for the
    // argument-less repaint instead of a rectangle.
    if (loop == nullptr) return;
    if (getComponentForm() == nullptr) {
        loop->requestRepaint();
        return;
    }
    // The painter keeps a component's drawing inside its bounds; the margin covers the antialiased edge
    // of a focus ring or a border.
    constexpr int kMargin = 2;
    // Worked example: a 100 x 40 component at (10, 20) asks for the rectangle (8, 18, 104, 44).
    loop->requestRepaint(ScreenRect{getAbsoluteX() - kMargin, getAbsoluteY() - kMargin, width_ + 2 * kMargin,
                                    height_ + 2 * kMargin});
}

}  // namespace kit
