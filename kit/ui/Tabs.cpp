/*
 * Builds a tabbed container: a BorderLayout with the pages container in the centre and the row of
 * tab buttons on the side given by the placement. PagesLayout lines the pages up one page-width
 * apart, shifts them so the selected page is in view and then moves them all by offset_; swipes
 * and slides work only by changing offset_ and laying out again. A new selection either goes
 * straight to finishSelection, or goes through startSlide, a slide that the event loop steps
 * through stepSlide, and then finishSelection. finishSelection sets selected_, takes the focus off
 * a page that is no longer shown and then tells the selection listeners. All tab buttons share one
 * ButtonGroup, and each button slides to its own page.
 */
#include "kit/ui/Tabs.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

#include "kit/platform/Display.h"
#include "kit/ui/BorderLayout.h"
#include "kit/ui/BoxLayout.h"
#include "kit/ui/ButtonGroup.h"
#include "kit/ui/EdtAssert.h"
#include "kit/ui/EventLoop.h"
#include "kit/ui/Form.h"
#include "kit/ui/RadioButton.h"

namespace kit {

// Pages side by side, the selected one in view, all moved by the slide offset.
class Tabs::PagesLayout : public Layout {
public:
    explicit PagesLayout(Tabs& tabs) : tabs_(tabs) {}

    void layoutContainer(Container& parent) override {
        int left = parent.getInsetPx(Component::LEFT);
        int top = parent.getInsetPx(Component::TOP);
        int w = std::max(0, parent.getWidth() - left - parent.getInsetPx(Component::RIGHT));
        int h = std::max(0, parent.getHeight() - top - parent.getInsetPx(Component::BOTTOM));
        // selected_ is -1 until the first tab is added, so it is clamped to 0 for the position
        // sums.
        int selected = std::max(0, tabs_.selected_);
        const auto& pages = parent.getChildren();
        for (std::size_t i = 0; i < pages.size(); ++i) {
            // Page i sits (i - selected) widths from the inner left edge, plus the offset: with
            // width 300, selected 1 and offset -60, page 0 is at left - 360, page 1 at left - 60
            // and page 2 at left + 240.
            int x = left + (static_cast<int>(i) - selected) * w + tabs_.offset_;
            pages[i]->setBounds(x, top, w, h);
        }
    }

    Dimension getPreferredSize(Container& parent) override {
        int w = 0;
        int h = 0;
        for (const auto& page : parent.getChildren()) {
            // Width and height are maximised separately, so they may come from different pages.
            w = std::max(w, page->getPreferredW());
            h = std::max(h, page->getPreferredH());
        }
        return Dimension(w + parent.getInsetPx(Component::LEFT) + parent.getInsetPx(Component::RIGHT),
                         h + parent.getInsetPx(Component::TOP) + parent.getInsetPx(Component::BOTTOM));
    }

    // Every page fills the container in turn.
    int getMinimumWidth(Container& parent) override {
        int w = 0;
        for (const auto& page : parent.getChildren()) w = std::max(w, page->getMinimumWidth());
        return w + parent.getInsetPx(Component::LEFT) + parent.getInsetPx(Component::RIGHT);
    }

    int getMinimumHeightWithin(Container& parent, int width) override {
        // The inner width is kept at 1 or more, so no page is asked for its height within a zero
        // or negative width.
        const int inner =
            std::max(1, width - parent.getInsetPx(Component::LEFT) - parent.getInsetPx(Component::RIGHT));
        int h = 0;
        for (const auto& page : parent.getChildren()) h = std::max(h, page->getMinimumHeightWithin(inner));
        return h + parent.getInsetPx(Component::TOP) + parent.getInsetPx(Component::BOTTOM);
    }

private:
    Tabs& tabs_;
};

// The pages' container takes horizontal drags as swipes.
class Tabs::PagesContainer : public Container {
public:
    explicit PagesContainer(Tabs& tabs) : Container(std::make_shared<PagesLayout>(tabs), "TabbedPane"), tabs_(tabs) {}

    // A drag becomes a swipe only when there is another page and the move is more horizontal than
    // vertical.
    bool acceptsDrag(int dx, int dy) override { return tabs_.getTabCount() > 1 && std::abs(dx) > std::abs(dy); }
    void dragBy(int dx, int /*dy*/) override { tabs_.swipeBy(dx); }
    void dragEnded() override { tabs_.swipeEnded(); }

private:
    Tabs& tabs_;
};

Tabs::Tabs() : Tabs(TOP) {}

Tabs::Tabs(int tabPlacement) : Container(std::make_shared<BorderLayout>(), "Tabs"), placement_(tabPlacement) {
    // placeTabRow uses placement_ directly as the index into kPositions, so values outside
    // TOP..RIGHT are refused here.
    if (placement_ < TOP || placement_ > RIGHT) {
        throw std::invalid_argument("Tabs: placement " + std::to_string(tabPlacement) + " is not a side");
    }
    group_ = std::make_shared<ButtonGroup>();
    int axis = placement_ == LEFT || placement_ == RIGHT ? BoxLayout::Y_AXIS : BoxLayout::X_AXIS;
    tabsContainer_ = std::make_shared<Container>(std::make_shared<BoxLayout>(axis), "TabsContainer");
    pages_ = std::make_shared<PagesContainer>(*this);
    // The pages take index 0 in the centre; placeTabRow adds the tab row after them.
    insertChild(0, pages_, BorderLayout::CENTER);
    placeTabRow();
}

void Tabs::placeTabRow() {
    // The row is taken off first, so placeTabRow can run again on a placement change, hide or show
    // without adding the row twice. With the tabs hidden it stays off.
    if (tabsContainer_->getParent() == this) removeChild(*tabsContainer_);
    if (!tabsShown_) return;
    int axis = placement_ == LEFT || placement_ == RIGHT ? BoxLayout::Y_AXIS : BoxLayout::X_AXIS;
    auto* box = dynamic_cast<BoxLayout*>(&tabsContainer_->getLayout());
    // A row on the left or right stacks its buttons vertically. The layout is replaced only when
    // its axis is wrong, so a call that keeps the axis leaves the existing layout alone.
    if (box == nullptr || box->getAxis() != axis) tabsContainer_->setLayout(std::make_shared<BoxLayout>(axis));
    static constexpr const char* kPositions[] = {BorderLayout::NORTH, BorderLayout::WEST, BorderLayout::SOUTH,
                                                 BorderLayout::EAST};
    insertChild(static_cast<int>(getChildren().size()), tabsContainer_, kPositions[placement_]);
}

void Tabs::addTab(const std::string& title, std::shared_ptr<Component> content) {
    KIT_ASSERT_EDT();
    if (!content) throw std::invalid_argument("Tabs::addTab: null content");
    // This is read before the page is added, so it equals the new page's index, which the button's
    // listener keeps.
    int index = getTabCount();
    pages_->addComponent(std::move(content));
    titles_.push_back(title);
    auto button = std::make_shared<RadioButton>(title, "Tab");
    button->setToggle(true);
    // Pressing the button slides to this tab's page.
    button->addActionListener(makeActionListener([this, index](ActionEvent&) { setSelectedIndex(index, true); }));
    group_->add(button);
    tabsContainer_->addComponent(button);
    // The first tab is selected by setting selected_ directly, so no selection listener runs.
    // Otherwise the selected tab's button is marked again, except during a slide, where the slide
    // target's button stays marked.
    if (selected_ < 0) {
        selected_ = 0;
        selectTabButton(0);
    } else if (!sliding_) {
        selectTabButton(selected_);
    }
    invalidatePreferredSize();
}

std::string Tabs::getTabTitle(int index) const {
    if (index < 0 || index >= getTabCount()) {
        throw std::out_of_range("Tabs::getTabTitle: index " + std::to_string(index) + " outside 0.." +
                                std::to_string(getTabCount() - 1));
    }
    return titles_[static_cast<std::size_t>(index)];
}

std::shared_ptr<Component> Tabs::getTabComponentAt(int index) const { return pages_->getComponentAt(index); }

std::shared_ptr<Component> Tabs::getSelectedComponent() const {
    // Gives null before the first tab is added.
    return selected_ < 0 ? nullptr : pages_->getComponentAt(selected_);
}

void Tabs::setSelectedIndex(int index) { setSelectedIndex(index, false); }

void Tabs::setSelectedIndex(int index, bool slide) {
    KIT_ASSERT_EDT();
    if (index < 0 || index >= getTabCount()) {
        throw std::out_of_range("Tabs::setSelectedIndex: index " + std::to_string(index) + " outside 0.." +
                                std::to_string(getTabCount() - 1));
    }
    // Without slide, or with no event loop to run an animation, the change happens at once.
    // Clearing sliding_ cancels a running slide (its next stepSlide returns false), and the
    // listeners run now if the index changed.
    if (!slide || EventLoop::current() == nullptr) {
        sliding_ = false;
        offset_ = 0;
        selectTabButton(index);
        finishSelection(index);
        return;
    }
    // At rest on the requested page there is nothing to do. If a slide is running or the offset is
    // not 0, the same index still slides back.
    if (index == selected_ && !sliding_ && offset_ == 0) return;
    startSlide(index);
}

void Tabs::selectTabButton(int index) {
    // Indices without a button are ignored.
    if (index >= 0 && index < group_->getButtonCount()) group_->setSelected(index);
}

void Tabs::startSlide(int target) {
    slideTarget_ = target;
    // The slide starts from the current offset, so a slide begun mid-swipe or mid-slide carries on
    // from where the pages are.
    slideFrom_ = offset_;
    slideStart_ = Display::getInstance().currentTimeMillis();
    selectTabButton(target);
    // Only one animation is ever registered; a second call only moves its target and restarts its
    // clock.
    if (sliding_) return;  // the running animation carries on towards the new target
    sliding_ = true;
    // The animation holds only a weak pointer; once the Tabs is gone, lock fails and the callback
    // returns false.
    std::weak_ptr<Component> weak = weak_from_this();
    EventLoop::current()->addAnimation([weak](std::int64_t now) {
        auto self = std::static_pointer_cast<Tabs>(weak.lock());
        return self && self->stepSlide(now);
    });
}

bool Tabs::stepSlide(std::int64_t now) {
    if (!sliding_) return false;
    int width = pages_->getWidth();
    // selected_ is still the old page during a slide, so the target is in view at (selected_ -
    // target) widths: one page to the right gives -width.
    int finalOffset = (selected_ - slideTarget_) * width;
    // Width 300 going to the next page: finalOffset is -300, and 100 ms into the 200 ms slide t is
    // 0.5 and the offset is -150.
    double t = std::clamp(static_cast<double>(now - slideStart_) / SLIDE_MILLIS, 0.0, 1.0);
    offset_ = slideFrom_ + static_cast<int>((finalOffset - slideFrom_) * t);
    // At the end the offset goes back to 0 while selected_ becomes the target, which keeps the
    // same page in view.
    if (t >= 1.0) {
        sliding_ = false;
        offset_ = 0;
        finishSelection(slideTarget_);
        return false;
    }
    pages_->layoutContainer();
    repaint();
    return true;
}

void Tabs::finishSelection(int index) {
    int old = selected_;
    selected_ = index;
    pages_->layoutContainer();
    repaint();
    // Layout and repaint always run; focus handling and listeners run only on a real change.
    if (old != index) {
        dropFocusOffPage();
        selectionListeners_.fire([&](SelectionListener& l) { l.selectionChanged(old, index); });
    }
}

void Tabs::dropFocusOffPage() {
    Form* form = getComponentForm();
    auto owner = form != nullptr ? form->getFocused() : nullptr;
    if (!owner) return;
    // This walks up from the focus owner to the direct child of pages_, the page that holds it.
    // For a focus owner outside the pages it reaches null and the focus stays.
    const Component* page = owner.get();
    while (page != nullptr && page->getParent() != pages_.get()) page = page->getParent();
    // Keys would go on reaching a component nobody sees (a swipe begins with a press that leaves the
    // focus where it was); Tab starts again from the first stop.
    if (page != nullptr && page != getSelectedComponent().get()) form->setFocused(nullptr);
}

void Tabs::swipeBy(int dx) {
    // While a slide is running it alone moves offset_, so swipe moves are dropped.
    if (sliding_) return;
    int width = pages_->getWidth();
    // A left drag (negative) is allowed only when there is a next page, a right drag only when
    // there is a previous one, each up to one page width: with width 300 on the first of three
    // tabs the range is [-300, 0].
    int min = selected_ + 1 < getTabCount() ? -width : 0;
    int max = selected_ > 0 ? width : 0;
    offset_ = std::clamp(offset_ + dx, min, max);
    pages_->layoutContainer();
    repaint();
}

void Tabs::swipeEnded() {
    if (sliding_) return;
    // A swipe moves on past a quarter of the width: with width 300, an offset of -80 (below -75)
    // goes to the next page, while -70 slides back to the current one.
    int threshold = pages_->getWidth() / 4;
    int target = selected_;
    if (offset_ < -threshold && selected_ + 1 < getTabCount()) target = selected_ + 1;
    if (offset_ > threshold && selected_ > 0) target = selected_ - 1;
    // Otherwise a slide always runs, even back to selected_, to bring the offset back to 0.
    if (offset_ == 0 && target == selected_) return;
    startSlide(target);
}

void Tabs::addSelectionListener(std::shared_ptr<SelectionListener> listener) {
    KIT_ASSERT_EDT();
    selectionListeners_.add(std::move(listener));
}

void Tabs::removeSelectionListener(const std::shared_ptr<SelectionListener>& listener) {
    KIT_ASSERT_EDT();
    // Listeners are matched by pointer.
    selectionListeners_.remove(listener.get());
}

void Tabs::setTabPlacement(int placement) {
    KIT_ASSERT_EDT();
    if (placement < TOP || placement > RIGHT) {
        throw std::invalid_argument("Tabs::setTabPlacement: " + std::to_string(placement) + " is not a side");
    }
    // placeTabRow moves the row to the new side and changes its axis if needed.
    placement_ = placement;
    placeTabRow();
}

void Tabs::hideTabs() {
    KIT_ASSERT_EDT();
    // placeTabRow reads tabsShown_, so the flag is set before it is called.
    tabsShown_ = false;
    placeTabRow();
}

void Tabs::showTabs() {
    KIT_ASSERT_EDT();
    tabsShown_ = true;
    placeTabRow();
}

}  // namespace kit
