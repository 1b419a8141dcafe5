/*
 * Keeps an ordered list of shared-owned children, each holding a raw parent_ back pointer, and
 * lets a Layout size and place them. Public operations act on target(), which a subclass can point
 * at another container, while insertChild and removeChild always act on this one. The layout is
 * told of every add and remove, and may hand back a child that a new one displaces.
 * layoutContainer places the children, keeps the scroll offsets within getScrollDimension, then
 * recurses into visible child containers. Operations that change the tree assert they run on the
 * EDT.
 */
#include "kit/ui/Container.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

#include "kit/ui/EdtAssert.h"
#include "kit/ui/EventLoop.h"
#include "kit/ui/FlowLayout.h"
#include "kit/ui/Form.h"

namespace kit {

Container::Container() : Container(std::make_shared<FlowLayout>()) {}

// A null layout falls back to a FlowLayout, and setLayout rejects null, so layout_ is never null.
Container::Container(std::shared_ptr<Layout> layout, std::string uiid)
    : Component(std::move(uiid)), layout_(layout ? std::move(layout) : std::make_shared<FlowLayout>()) {}

Container::~Container() {
    // Children may still be owned elsewhere; clearing their back pointer stops them from referring
    // to a destroyed parent.
    for (auto& child : children_) child->parent_ = nullptr;
}

void Container::addComponent(std::shared_ptr<Component> child) {
    KIT_ASSERT_EDT();
    Container& t = target();
    t.insertChild(static_cast<int>(t.children_.size()), std::move(child));
}

void Container::addComponent(int index, std::shared_ptr<Component> child) {
    KIT_ASSERT_EDT();
    Container& t = target();
    // An index equal to the count appends: with three children, 0 to 3 are accepted.
    if (index < 0 || index > static_cast<int>(t.children_.size())) {
        throw std::out_of_range("Container::addComponent: index " + std::to_string(index) + " outside 0.." +
                                std::to_string(t.children_.size()));
    }
    t.insertChild(index, std::move(child));
}

void Container::addComponent(const std::string& constraint, std::shared_ptr<Component> child) {
    KIT_ASSERT_EDT();
    Container& t = target();
    t.insertChild(static_cast<int>(t.children_.size()), std::move(child), constraint);
}

void Container::insertChild(int index, std::shared_ptr<Component> child, const std::string& constraint) {
    if (!child) throw std::invalid_argument("Container::addComponent: null component");
    if (child->parent_ != nullptr) {
        throw std::invalid_argument("Container::addComponent: the component is already in a container");
    }
    // Walks from this container up through its ancestors; if the child is any of them, adding it
    // would make the tree a cycle.
    for (const Component* c = this; c != nullptr; c = c->parent_) {
        if (c == child.get()) throw std::invalid_argument("Container::addComponent: a container cannot hold itself");
    }
    if (Component* displaced = layout_->addLayoutComponent(constraint, *child)) {
        if (displaced != child.get()) {
            // For example, with A, B and C and index 3, displacing B leaves two children, so the
            // index becomes 2, the end.
            removeChild(*displaced);
            // The displaced component sat before the insertion point, which moves back by one.
            index = std::min(index, static_cast<int>(children_.size()));
        }
    }
    // The back pointer is set before the insert, and the cached preferred size is dropped
    // afterwards because the content changed.
    child->parent_ = this;
    children_.insert(children_.begin() + index, std::move(child));
    invalidatePreferredSize();
}

void Container::removeChild(Component& child) {
    auto it = std::find_if(children_.begin(), children_.end(),
                           [&](const std::shared_ptr<Component>& c) { return c.get() == &child; });
    if (it == children_.end()) return;
    std::shared_ptr<Component> keep = *it;  // alive until it is fully detached
    // The layout and the form are told while the child is still linked. The form is found from
    // this container, so a child removed from a container in no form sends no form notification.
    layout_->removeLayoutComponent(child);
    if (Form* form = getComponentForm()) form->componentRemoved(child);
    child.parent_ = nullptr;
    children_.erase(it);
    invalidatePreferredSize();
}

void Container::removeComponent(const std::shared_ptr<Component>& child) {
    KIT_ASSERT_EDT();
    if (child) target().removeChild(*child);
}

void Container::removeAll() {
    KIT_ASSERT_EDT();
    Container& t = target();
    while (!t.children_.empty()) t.removeChild(*t.children_.back());
    // With no content left, any scroll offset would point past the end.
    t.scrollX_ = 0;
    t.scrollY_ = 0;
}

bool Container::contains(const std::shared_ptr<Component>& component) const {
    if (!component) return false;
    const Container& t = target();
    // The walk starts at the component itself and checks each parent link, so target itself is
    // never reported as contained.
    for (const Component* c = component.get(); c != nullptr; c = c->parent_) {
        if (c->parent_ == &t) return true;
    }
    return false;
}

int Container::getComponentIndex(const std::shared_ptr<Component>& child) const {
    const auto& children = target().children_;
    auto it = std::find(children.begin(), children.end(), child);
    // A null child gives -1.
    return it == children.end() || !child ? -1 : static_cast<int>(it - children.begin());
}

int Container::getComponentCount() const { return static_cast<int>(target().children_.size()); }

std::shared_ptr<Component> Container::getComponentAt(int index) const {
    const auto& children = target().children_;
    if (index < 0 || index >= static_cast<int>(children.size())) {
        throw std::out_of_range("Container::getComponentAt: index " + std::to_string(index) + " outside 0.." +
                                std::to_string(children.size()));
    }
    return children[static_cast<std::size_t>(index)];
}

void Container::setLayout(std::shared_ptr<Layout> layout) {
    KIT_ASSERT_EDT();
    if (!layout) throw std::invalid_argument("Container::setLayout: null layout");
    Container& t = target();
    t.layout_ = std::move(layout);
    t.invalidatePreferredSize();
}

Layout& Container::getLayout() const { return *target().layout_; }

void Container::setScrollableX(bool scrollable) {
    KIT_ASSERT_EDT();
    Container& t = target();
    t.scrollableX_ = scrollable;
    if (!scrollable) t.scrollX_ = 0;
    t.invalidatePreferredSize();
}

void Container::setScrollableY(bool scrollable) {
    KIT_ASSERT_EDT();
    Container& t = target();
    t.scrollableY_ = scrollable;
    if (!scrollable) t.scrollY_ = 0;
    t.invalidatePreferredSize();
}

bool Container::isScrollableX() const { return target().scrollableX_; }

bool Container::isScrollableY() const { return target().scrollableY_; }

Dimension Container::getScrollDimension() const {
    int right = getWidth();
    int bottom = getHeight();
    auto* self = const_cast<Container*>(this);
    for (const auto& child : children_) {
        if (!child->isVisible()) continue;
        // The content reaches each visible child's far edge plus its margin and this container's
        // inset. For example, width 100 and a child at x 80, width 40, margin 5, inset 10 give
        // 135.
        right = std::max(right, child->getX() + child->getWidth() + child->getMarginPx(RIGHT) + self->getInsetPx(RIGHT));
        bottom = std::max(bottom,
                          child->getY() + child->getHeight() + child->getMarginPx(BOTTOM) + self->getInsetPx(BOTTOM));
    }
    return Dimension(right, bottom);
}

void Container::setScrollX(int x) {
    // The largest offset is the content size minus the view. Content 300 high in a view 200 high
    // allows 0 to 100. An axis that does not scroll is held at 0.
    int max = scrollableX_ ? std::max(0, getScrollDimension().getWidth() - getWidth()) : 0;
    int clamped = std::clamp(x, 0, max);
    // A repaint is requested only when the offset actually changes.
    if (clamped != scrollX_) {
        scrollX_ = clamped;
        repaint();
    }
}

void Container::setScrollY(int y) {
    int max = scrollableY_ ? std::max(0, getScrollDimension().getHeight() - getHeight()) : 0;
    int clamped = std::clamp(y, 0, max);
    if (clamped != scrollY_) {
        scrollY_ = clamped;
        repaint();
    }
}

void Container::scrollComponentToVisible(const std::shared_ptr<Component>& component) {
    KIT_ASSERT_EDT();
    if (!component || !contains(component)) return;
    // Walk up from the component, bringing it into view inside each scrollable ancestor up to this one.
    for (Container* scroller = component->parent_; scroller != nullptr; scroller = scroller->parent_) {
        if (scroller->scrollableX_ || scroller->scrollableY_) {
            // The difference of absolute positions, plus the scroller's current offset, gives the
            // component's position in the scroller's content.
            int x = component->getAbsoluteX() - scroller->getAbsoluteX() + scroller->scrollX_;
            int y = component->getAbsoluteY() - scroller->getAbsoluteY() + scroller->scrollY_;
            // The far edge into view first, then the near one: what is larger than the view shows
            // its start.
            if (scroller->scrollableY_) {
                // With a view 200 high at offset 0, a component at y 250 and 100 high scrolls to
                // 150. If it were 300 high, it would first scroll to 350 and then back to 250, its
                // top.
                if (y + component->getHeight() > scroller->scrollY_ + scroller->getHeight())
                    scroller->setScrollY(y + component->getHeight() - scroller->getHeight());
                if (y < scroller->scrollY_) scroller->setScrollY(y);
            }
            if (scroller->scrollableX_) {
                if (x + component->getWidth() > scroller->scrollX_ + scroller->getWidth())
                    scroller->setScrollX(x + component->getWidth() - scroller->getWidth());
                if (x < scroller->scrollX_) scroller->setScrollX(x);
            }
        }
        // Scrollers above this container are left alone. contains() has ensured this container
        // lies on the walk.
        if (scroller == this) break;
    }
}

void Container::revalidate() {
    KIT_ASSERT_EDT();
    // Inside a form, the whole form is invalidated and laid out, not just this subtree.
    if (Form* form = getComponentForm()) {
        form->invalidateTree();
        form->layoutNow();
    } else {
        invalidateTree();
        layoutContainer();
    }
    repaint();
}

void Container::layoutContainer() {
    // Whatever moved is painted again where it went and where it was: the whole screen.
    if (auto* loop = EventLoop::current()) loop->requestRepaint();
    // laidOutWidth_ starts at 0, so the first layout at any non-zero width drops the caches too.
    if (getWidth() != laidOutWidth_) {
        // Wrapping children measure against this container's width: their sizes are stale now.
        laidOutWidth_ = getWidth();
        for (auto& child : children_) {
            if (child->isWidthDependent()) child->dropCachedSizes();
        }
    }
    layoutChildren();
    // Keep scroll offsets inside the content after children moved or shrank.
    setScrollX(scrollX_);
    setScrollY(scrollY_);
    for (auto& child : children_) {
        if (!child->isVisible()) continue;
        // Hidden child containers are skipped and keep their previous layout.
        if (auto* container = dynamic_cast<Container*>(child.get())) container->layoutContainer();
    }
}

void Container::layoutChildren() { layout_->layoutContainer(*this); }

std::shared_ptr<Component> Container::getComponentAt(int absoluteX, int absoluteY) {
    // A point inside this container that hits no child returns this container itself.
    if (!isVisible() || !containsPoint(absoluteX, absoluteY)) return nullptr;
    // Later children are checked first, since they are placed over earlier ones. A child container
    // that returns null lets the search continue with the siblings.
    for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
        const auto& child = *it;
        if (!child->isVisible()) continue;
        if (auto* container = dynamic_cast<Container*>(child.get())) {
            if (auto hit = container->getComponentAt(absoluteX, absoluteY)) return hit;
        } else if (child->containsPoint(absoluteX, absoluteY)) {
            return child;
        }
    }
    return shared_from_this();
}

void Container::invalidateTree() {
    Component::invalidateTree();
    // Each child's own override recurses further down.
    for (auto& child : children_) child->invalidateTree();
}

bool Container::isWidthDependent() const { return layout_->isWidthDependent(); }

bool Container::acceptsDrag(int dx, int dy) {
    Dimension content = getScrollDimension();
    // Ties count as vertical: dx 5 and dy 5 test the Y axis. A drag is taken only when the content
    // is larger than the view on that axis.
    bool vertical = std::abs(dy) >= std::abs(dx);
    if (vertical) return scrollableY_ && content.getHeight() > getHeight();
    return scrollableX_ && content.getWidth() > getWidth();
}

void Container::dragBy(int dx, int dy) {
    // The offset moves against the drag: dragging down by 10 scrolls the offset back by 10,
    // clamped at 0.
    if (scrollableX_) setScrollX(scrollX_ - dx);
    if (scrollableY_) setScrollY(scrollY_ - dy);
}

Dimension Container::calcPreferredSize() { return layout_->getPreferredSize(*this); }

Dimension Container::calcPreferredSizeWithin(int width) {
    return layout_->getPreferredSizeWithin(*this, width);
}

// What scrolls into view needs no room on that axis.
int Container::calcMinimumWidth() {
    // Only the insets are needed, since the children scroll into view.
    if (scrollableX_) return getInsetPx(LEFT) + getInsetPx(RIGHT);
    return layout_->getMinimumWidth(*this);
}

int Container::calcMinimumHeightWithin(int width) {
    if (scrollableY_) return getInsetPx(TOP) + getInsetPx(BOTTOM);
    return layout_->getMinimumHeightWithin(*this, width);
}

}  // namespace kit
