#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kit/ui/Container.h"
#include "kit/ui/Events.h"
#include "kit/ui/ListenerList.h"

namespace kit {

class ButtonGroup;
class RadioButton;

/// Pages side by side of which one shows, with a row of tab buttons (one per page) at the top,
/// bottom, left or right. Pressing a tab button or swiping the pages slides to another page; the
/// selection listeners hear of the change when the slide ends, after a focus owner on the page left
/// has lost the focus.
class Tabs : public Container {
public:
    /// Duration of a slide on the kit's clock.
    static constexpr int SLIDE_MILLIS = 200;

    Tabs();
    /// tabPlacement: Component::TOP, LEFT, BOTTOM or RIGHT.
    explicit Tabs(int tabPlacement);

    std::string getComponentType() const override { return "Tabs"; }

    /// Adds a page with its tab button. The first page added becomes the selected one.
    void addTab(const std::string& title, std::shared_ptr<Component> content);
    int getTabCount() const { return static_cast<int>(titles_.size()); }
    /// Throws std::out_of_range for an index outside 0..count-1.
    std::string getTabTitle(int index) const;
    std::shared_ptr<Component> getTabComponentAt(int index) const;
    std::shared_ptr<Component> getSelectedComponent() const;

    /// The page shown, -1 before the first tab; during a slide, the page the slide started from.
    int getSelectedIndex() const { return selected_; }
    /// Shows a page at once; the selection listeners run before this returns if it changed.
    void setSelectedIndex(int index);
    /// With slide, the pages move to the page over SLIDE_MILLIS and the selection listeners run
    /// when they arrive; without, as setSelectedIndex(index).
    void setSelectedIndex(int index, bool slide);
    bool isSliding() const { return sliding_; }

    void addSelectionListener(std::shared_ptr<SelectionListener> listener);
    void removeSelectionListener(const std::shared_ptr<SelectionListener>& listener);

    int getTabPlacement() const { return placement_; }
    /// Throws std::invalid_argument for anything but a side.
    void setTabPlacement(int placement);
    /// Takes the tab row off (the pages stay) and puts it back at its placement.
    void hideTabs();
    void showTabs();
    bool isTabsShown() const { return tabsShown_; }
    /// The tab row: one button per tab, in tab order, also while hidden.
    std::shared_ptr<Container> getTabsContainer() const { return tabsContainer_; }
    /// The container holding the pages.
    std::shared_ptr<Container> getContentPane() const { return pages_; }

    /// Current slide or swipe displacement of the pages in pixels (positive: moved right).
    int getSlideOffset() const { return offset_; }

private:
    class PagesLayout;
    class PagesContainer;
    friend class PagesLayout;
    friend class PagesContainer;

    void placeTabRow();
    void selectTabButton(int index);
    void startSlide(int target);
    bool stepSlide(std::int64_t now);
    void finishSelection(int index);
    /// A focus owner on a page no longer shown loses the focus.
    void dropFocusOffPage();
    void swipeBy(int dx);
    void swipeEnded();

    int placement_;
    bool tabsShown_ = true;
    int selected_ = -1;
    std::vector<std::string> titles_;
    std::shared_ptr<Container> tabsContainer_;
    std::shared_ptr<Container> pages_;
    std::shared_ptr<ButtonGroup> group_;
    ListenerList<SelectionListener> selectionListeners_;
    int offset_ = 0;
    bool sliding_ = false;
    int slideTarget_ = -1;
    int slideFrom_ = 0;
    std::int64_t slideStart_ = 0;
};

}  // namespace kit
