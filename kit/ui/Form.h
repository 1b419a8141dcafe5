#pragma once
#include <memory>
#include <string>

#include "kit/ui/Container.h"
#include "kit/ui/Events.h"
#include "kit/ui/ListenerList.h"

namespace kit {

class Label;

/// A screen: a title area at the top and a content pane (UIID "ContentPane", vertically scrollable,
/// FlowLayout until another is set) under it, over the whole display less a strip at the bottom of
/// "adPaddingBottom" millimetres (a Display property) kept free for a banner. Adding, removing,
/// layouts and scrolling go to the content pane.
class Form : public Container {
public:
    Form();
    explicit Form(const std::string& title);
    Form(const std::string& title, std::shared_ptr<Layout> contentLayout);

    std::string getComponentType() const override { return "Form"; }
    std::string getDisplayText() const override { return getTitle(); }

    std::string getTitle() const;
    void setTitle(const std::string& title);
    std::shared_ptr<Container> getContentPane() const { return contentPane_; }
    std::shared_ptr<Container> getTitleArea() const { return titleArea_; }
    std::shared_ptr<Label> getTitleComponent() const { return title_; }

    /// Makes this the current form and lays it out for the display.
    virtual void show();

    /// Called after the form laid itself out for a new size in which width and height both changed.
    void addOrientationListener(std::shared_ptr<ActionListener> listener);
    void removeOrientationListener(const std::shared_ptr<ActionListener>& listener);

    /// Measures every component again and lays the form out now for the display's current size.
    void revalidate() override;
    /// Height in pixels of the free strip at the bottom.
    int getBottomStripHeight() const;

    std::shared_ptr<Component> getFocused() const { return focused_.lock(); }
    void setFocused(const std::shared_ptr<Component>& component);

    /// Pointer input in screen coordinates, as the port delivers it on the EDT.
    void pointerPressed(int x, int y) override;
    void pointerDragged(int x, int y);
    void pointerReleased(int x, int y) override;

    /// Layout bookkeeping used by the event loop and by Container.
    bool needsLayout() const { return needsLayout_; }
    void setNeedsLayout() { needsLayout_ = true; }
    void layoutNow();
    /// A component left this form's tree; presses, drags and focus on it end.
    void componentRemoved(Component& component);

protected:
    Container& target() override { return *contentPane_; }
    void layoutChildren() override;
    Dimension calcPreferredSize() override;
    /// A form takes the screen, not a place in another layout.
    Dimension calcPreferredSizeWithin(int /*width*/) override { return getPreferredSize(); }
    /// Sets the form's bounds on a screen of the given size: all of it, for a form.
    virtual void placeOnScreen(int screenWidth, int screenHeight);
    /// Whether the bottom strip is kept free inside this form (dialogs float above it).
    bool reserveBottomStrip_ = true;

private:
    void build(const std::string& title, std::shared_ptr<Layout> contentLayout);

    std::shared_ptr<Container> titleArea_;
    std::shared_ptr<Label> title_;
    std::shared_ptr<Container> contentPane_;
    ListenerList<ActionListener> orientationListeners_;
    std::weak_ptr<Component> focused_;
    std::shared_ptr<Component> pressTarget_;
    std::shared_ptr<Component> dragOwner_;
    int pressX_ = 0;
    int pressY_ = 0;
    int lastX_ = 0;
    int lastY_ = 0;
    bool needsLayout_ = true;
    int laidOutWidth_ = 0;
    int laidOutHeight_ = 0;
};

}  // namespace kit
