#pragma once
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "kit/graphics/Dimension.h"
#include "kit/graphics/Style.h"
#include "kit/ui/KeyEvent.h"

namespace kit {

class Container;
class Form;
class Graphics;

/// The base of every widget: a UIID naming its styles, bounds relative to its parent, visibility,
/// a cached preferred size, pointer handlers and the paint hook. Components are shared objects
/// (make them with std::make_shared); a parent owns its children, a child knows its parent.
///
/// Everything here runs on the EDT; mutating operations check it (KIT_ASSERT_EDT).
class Component : public std::enable_shared_from_this<Component> {
public:
    /// Sides and alignments (also text positions: LEFT puts the text at the left of the icon).
    static constexpr int TOP = 0;
    static constexpr int LEFT = 1;
    static constexpr int BOTTOM = 2;
    static constexpr int RIGHT = 3;
    static constexpr int CENTER = 4;

    explicit Component(std::string uiid = "Component");
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    /// The name of the component's kind ("Label", "Button", ...), for reading the tree back.
    virtual std::string getComponentType() const { return "Component"; }
    /// The text the component shows, if any, for reading the tree back.
    virtual std::string getDisplayText() const { return {}; }

    const std::string& getUIID() const { return uiid_; }
    /// Takes the styles of another UIID from the theme manager; the old ones are dropped.
    virtual void setUIID(const std::string& uiid);

    /// The styles of the four states, fetched from UIManager by UIID on first use. The references
    /// stay valid until the next setUIID.
    Style& getStyle();
    Style& getUnselectedStyle() { return getStyle(); }
    Style& getSelectedStyle();
    Style& getPressedStyle();
    Style& getDisabledStyle();
    /// The style of the state the component is in now.
    Style& getCurrentStyle();

    Container* getParent() const { return parent_; }
    /// The form this component is in, or null while it is not in one.
    Form* getComponentForm() const;

    const std::string& getName() const { return name_; }
    void setName(const std::string& name) { name_ = name; }

    int getX() const { return x_; }
    int getY() const { return y_; }
    int getWidth() const { return width_; }
    int getHeight() const { return height_; }
    void setX(int x) { x_ = x; }
    void setY(int y) { y_ = y; }
    void setWidth(int width) { width_ = width; }
    void setHeight(int height) { height_ = height; }
    void setSize(int width, int height) { width_ = width, height_ = height; }
    void setBounds(int x, int y, int width, int height);
    /// Position on the screen, with the scroll offsets of every ancestor applied.
    int getAbsoluteX() const;
    int getAbsoluteY() const;
    /// Whether the screen point lies inside this component's bounds.
    bool containsPoint(int absoluteX, int absoluteY) const;

    bool isVisible() const { return visible_; }
    /// Hidden components take no space in their parent's layout.
    void setVisible(bool visible);
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isFocusable() const { return focusable_; }
    void setFocusable(bool focusable) { focusable_ = focusable; }
    /// Whether this is the focus owner of the form the keys go to (the current one). The focus owner of
    /// a form beneath a message keeps its place there but has no focus until that form is current again.
    bool hasFocus() const;
    /// Selected look (a chosen radio button, a focused field).
    virtual bool isSelectedState() const { return hasFocus(); }
    virtual bool isPressedState() const { return false; }

    /// Preferred size without margins: content plus padding and border. Cached until something that
    /// changes it calls invalidatePreferredSize.
    Dimension getPreferredSize();
    int getPreferredW() { return getPreferredSize().getWidth(); }
    int getPreferredH() { return getPreferredSize().getHeight(); }
    /// Preferred size when at most width pixels (margins excluded) are there to take. A component whose
    /// height follows its width answers its size wrapped to that width, whatever width it has now, so
    /// that a layout can measure it before placing it; any other answers getPreferredSize(). Cached
    /// for the last width asked until the preferred size is invalidated.
    Dimension getPreferredSizeWithin(int width);
    /// The narrowest width (margins excluded) at which the component still shows whole: wrapping text
    /// as narrow as its widest word, a row that wraps as narrow as its widest child, a container that
    /// scrolls sideways with nothing of its content. A fixed preferred size is its own minimum.
    int getMinimumWidth();
    /// The least height at which the component shows whole when width pixels wide: what its layout
    /// cannot shrink at its preferred height, nothing of the content of a container that scrolls
    /// vertically.
    int getMinimumHeightWithin(int width);
    /// Fixes the preferred size; a 0 x 0 size returns to the calculated one.
    void setPreferredSize(Dimension size);
    /// Whether the preferred height follows the width (wrapping text, wrapping rows). Such a
    /// component drops its cached size when its width changes, and the form lays out again.
    virtual bool isWidthDependent() const { return false; }
    /// Drops the cached preferred size of this component and its ancestors and asks for a layout.
    void invalidatePreferredSize();
    /// Drops the cached preferred sizes of this component and every descendant, so that style
    /// changes made through the style references are measured again.
    virtual void invalidateTree() { dropCachedSizes(); }

    int getMarginPx(int side) { return getStyle().getMarginPixels(side); }
    /// Padding plus border thickness on one side.
    int getInsetPx(int side);

    /// Asks for a repaint of this component.
    virtual void repaint();
    /// Draws the component; the painter arrives with the port's painting.
    virtual void paint(Graphics& /*g*/) {}

    /// Pointer input in screen coordinates, sent by the form to the deepest component under the point.
    /// clicks counts the presses in quick succession at about one place: 2 for the second press of a
    /// double click, 3 for a triple click.
    virtual void pointerPressed(int /*x*/, int /*y*/, int /*clicks*/) {}
    virtual void pointerReleased(int /*x*/, int /*y*/) {}
    /// Whether a drag that begins on this component is its own (a field selects text with it): it then
    /// gets every move through pointerDragged from the first on, and no container around it takes the
    /// drag over (no swipe, no scroll). Asked once the press has been delivered.
    virtual bool takesDrags() const { return false; }
    /// The pointer moved, still pressed, during a drag this component takes.
    virtual void pointerDragged(int /*x*/, int /*y*/) {}
    /// The middle button went down over the component (on X11 desktops it pastes the primary selection).
    virtual void middlePressed(int /*x*/, int /*y*/) {}
    /// A press turned into a drag that another component took over.
    virtual void pressCancelled() {}
    /// Whether this component takes over a drag that moved by (dx, dy) since the press.
    virtual bool acceptsDrag(int /*dx*/, int /*dy*/) { return false; }
    /// The pointer moved by (dx, dy) during a drag this component took over.
    virtual void dragBy(int /*dx*/, int /*dy*/) {}
    virtual void dragEnded() {}

    /// A key went down while this component has the focus; answers whether it used the key (an unused
    /// one goes on to the form: Tab moves the focus, a dialog takes Enter and Escape). A key that types
    /// is left unused: the text it commits follows, and the text of a used key is dropped.
    virtual bool keyPressed(const KeyEvent& /*event*/) { return false; }
    /// Text the user committed (typed characters) while this component has the focus.
    virtual bool textEntered(const std::string& /*text*/) { return false; }
    /// The form's focus came to this component / left it.
    virtual void focusGained() {}
    virtual void focusLost() {}
    /// A press on the form landed on something that takes no focus, and this component, the focus
    /// owner, keeps the focus. A field ends its edit here as Enter does.
    virtual void pressedElsewhere() {}

protected:
    /// Content size plus padding and border; the default is padding and border alone.
    virtual Dimension calcPreferredSize();
    /// The size when at most width wide; the default is the preferred size.
    virtual Dimension calcPreferredSizeWithin(int /*width*/) { return getPreferredSize(); }
    /// The minimum width and height behind getMinimumWidth and getMinimumHeightWithin; the defaults
    /// are the preferred width and the preferred height within the width.
    virtual int calcMinimumWidth() { return getPreferredSize().getWidth(); }
    virtual int calcMinimumHeightWithin(int width) { return getPreferredSizeWithin(width).getHeight(); }
    /// Called after setUIID replaced the styles.
    virtual void stylesChanged() {}

private:
    friend class Container;

    Style loadStyle(int state) const;
    void dropCachedSizes() {
        preferred_.reset();
        preferredWithin_.reset();
    }

    std::string uiid_;
    std::string name_;
    Container* parent_ = nullptr;
    int x_ = 0;
    int y_ = 0;
    int width_ = 0;
    int height_ = 0;
    bool visible_ = true;
    bool enabled_ = true;
    bool focusable_ = false;
    std::optional<Style> styles_[4];
    std::optional<Dimension> preferred_;
    /// The width last measured within and the size found.
    std::optional<std::pair<int, Dimension>> preferredWithin_;
    Dimension fixedPreferred_;
};

}  // namespace kit
