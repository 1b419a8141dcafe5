#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "kit/ui/Container.h"
#include "kit/ui/Events.h"
#include "kit/ui/ListenerList.h"

namespace kit {

class Chooser;
class Label;
class Picker;

/// A screen: a title area at the top and a content pane (UIID "ContentPane", vertically scrollable,
/// FlowLayout until another is set) under it, over the whole display less a strip at the bottom of
/// "adPaddingBottom" millimetres (a Display property) kept free for a banner. Adding, removing,
/// layouts and scrolling go to the content pane.
class Form : public Container {
public:
    Form();
    explicit Form(const std::string& title);
    Form(const std::string& title, std::shared_ptr<Layout> contentLayout);
    ~Form() override;

    std::string getComponentType() const override { return "Form"; }
    std::string getDisplayText() const override { return getTitle(); }

    std::string getTitle() const;
    void setTitle(const std::string& title);
    std::shared_ptr<Container> getContentPane() const { return contentPane_; }
    std::shared_ptr<Container> getTitleArea() const { return titleArea_; }
    std::shared_ptr<Label> getTitleComponent() const { return title_; }

    /// Makes this the current form and lays it out for the display.
    virtual void show();
    /// The form painted under this one (a dialog shows the form it opened over), or null.
    virtual std::shared_ptr<Form> getFormBeneath() const { return nullptr; }
    /// Every form painted on the screen when top is current, lowest first and top last.
    static std::vector<std::shared_ptr<Form>> paintedForms(const std::shared_ptr<Form>& top);

    /// The smallest screen (width, height) on which the form shows whole: it as narrow as it goes and
    /// the least height it needs there. Content that scrolls into view needs no room.
    virtual Dimension getMinimumScreenSize();

    /// Called after the form laid itself out for a new size in which width and height both changed.
    void addOrientationListener(std::shared_ptr<ActionListener> listener);
    void removeOrientationListener(const std::shared_ptr<ActionListener>& listener);

    /// Measures every component again and lays the form out now for the display's current size.
    void revalidate() override;
    /// Height in pixels of the free strip at the bottom.
    int getBottomStripHeight() const;

    /// The form's one focus owner, or null (as when the form first shows). Moving the focus tells the
    /// component that lost it and then the one that gained it.
    std::shared_ptr<Component> getFocused() const { return focused_.lock(); }
    void setFocused(const std::shared_ptr<Component>& component);
    /// The components Tab visits, in the order of the component tree: depth first, each container's
    /// children in the order they were added (rows, cells and pages are added in reading order; a
    /// Tabs holds its pages before its tab row), so the same stops come in the same order whatever
    /// side a layout puts a container on. Only visible, enabled, focusable components not clipped
    /// away by their containers take part.
    std::vector<std::shared_ptr<Component>> getFocusOrder();
    /// Moves the focus to the next (or previous) component of the focus order, wrapping around, and
    /// scrolls it whole into view in every scrolling container around it. With nothing focused the
    /// first (or last) one gets it.
    void moveFocus(bool backwards);

    /// Input in screen coordinates, as the kit's input entry points deliver it on the EDT. An open
    /// chooser takes everything; otherwise a press focuses the focusable component under it, and a
    /// press on something that takes no focus (a label, empty space, outside a dialog) leaves the
    /// focus where it was, telling the focus owner (a field ends its edit as Enter does); keys go to
    /// the focus owner first, and the wheel scrolls the scrollable container under the pointer. The
    /// component that took a press gets its release, the point moved along with the component when the
    /// layout moved it in between. A drag goes to the pressed component when it takes drags (see
    /// Component::takesDrags); otherwise, once it has moved a few pixels, to the innermost component
    /// around the press that accepts it (the pages of tabs swipe). The middle button goes to the
    /// component under it.
    void pointerPressed(int x, int y, int clicks) override;
    void pointerDragged(int x, int y) override;
    void pointerReleased(int x, int y) override;
    void middlePressed(int x, int y) override;
    /// notches > 0 scrolls towards the top.
    void pointerWheel(int x, int y, int notches);
    bool keyPressed(const KeyEvent& event) override;
    bool textEntered(const std::string& text) override;

    /// The open chooser of a picker on this form (its top layer), or null.
    Chooser* getChooser() const { return chooser_.get(); }
    /// A picker of this form opens or closes its chooser.
    void openChooser(const std::shared_ptr<Picker>& picker);
    void chooserClosed(const Picker& picker);

    /// Layout bookkeeping used by the event loop and by Container.
    bool needsLayout() const { return needsLayout_; }
    void setNeedsLayout() { needsLayout_ = true; }
    void layoutNow();
    /// A form repaints the whole screen: what shows over it (a chooser, a dialog) or under it changes too.
    void repaint() override;
    /// A component left this form's tree; presses, drags and focus on it end.
    void componentRemoved(Component& component);

protected:
    Container& target() override { return *contentPane_; }
    void layoutChildren() override;
    Dimension calcPreferredSize() override;
    /// Title and content measured within the width (what a dialog sizes itself by).
    Dimension calcPreferredSizeWithin(int width) override;
    int calcMinimumWidth() override;
    /// The title at its height, the content at its least height, and the bottom strip.
    int calcMinimumHeightWithin(int width) override;
    /// Sets the form's bounds on a screen of the given size: all of it, for a form.
    virtual void placeOnScreen(int screenWidth, int screenHeight);
    /// A key that neither a chooser nor the focus owner used, other than Tab; answers whether it was used.
    virtual bool unusedKey(const KeyEvent& /*event*/) { return false; }
    /// Whether the bottom strip is kept free inside this form (dialogs float above it).
    bool reserveBottomStrip_ = true;

private:
    void build(const std::string& title, std::shared_ptr<Layout> contentLayout);
    /// A screen point of the pointer moved along with the pressed component since the press landed.
    std::pair<int, int> onPressTarget(const Component& target, int x, int y) const;

    std::shared_ptr<Container> titleArea_;
    std::shared_ptr<Label> title_;
    std::shared_ptr<Container> contentPane_;
    ListenerList<ActionListener> orientationListeners_;
    std::weak_ptr<Component> focused_;
    std::shared_ptr<Component> pressTarget_;
    std::shared_ptr<Component> dragOwner_;
    // Shared so that each call into the chooser holds it until it returns: a choice closes it.
    std::shared_ptr<Chooser> chooser_;
    bool pressInChooser_ = false;
    // The pressed component takes the press's drag itself.
    bool pressTargetDrags_ = false;
    int pressX_ = 0;
    int pressY_ = 0;
    // Where the pressed component was on the screen when the press landed on it.
    int landedX_ = 0;
    int landedY_ = 0;
    int lastX_ = 0;
    int lastY_ = 0;
    bool needsLayout_ = true;
    int laidOutWidth_ = 0;
    int laidOutHeight_ = 0;
};

}  // namespace kit
