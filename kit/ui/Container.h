#pragma once
#include <memory>
#include <string>
#include <vector>

#include "kit/ui/Component.h"
#include "kit/ui/Layout.h"

namespace kit {

/// A component holding others, placed by its Layout (a FlowLayout unless another is set).
class Container : public Component {
public:
    Container();
    explicit Container(std::shared_ptr<Layout> layout, std::string uiid = "Container");
    ~Container() override;

    std::string getComponentType() const override { return "Container"; }

    /// Appends a child. Throws std::invalid_argument for null, for a component that already has a
    /// parent and for this container or one of its ancestors.
    void addComponent(std::shared_ptr<Component> child);
    /// Inserts a child before position index (0 to getComponentCount()).
    void addComponent(int index, std::shared_ptr<Component> child);
    /// Adds a child with a layout constraint such as BorderLayout's "Center"; the child that held
    /// that position before is removed.
    void addComponent(const std::string& constraint, std::shared_ptr<Component> child);
    /// Removes a child; a component that is not a child of this container is left alone.
    void removeComponent(const std::shared_ptr<Component>& child);
    void removeAll();
    /// Whether component is this container's child or a deeper descendant.
    bool contains(const std::shared_ptr<Component>& component) const;
    /// Position of a child, -1 when it is not one.
    int getComponentIndex(const std::shared_ptr<Component>& child) const;
    int getComponentCount() const;
    std::shared_ptr<Component> getComponentAt(int index) const;
    const std::vector<std::shared_ptr<Component>>& getChildren() const { return children_; }

    void setLayout(std::shared_ptr<Layout> layout);
    Layout& getLayout() const;

    void setScrollableX(bool scrollable);
    void setScrollableY(bool scrollable);
    void setScrollable(bool scrollable) { setScrollableY(scrollable); }
    bool isScrollableX() const;
    bool isScrollableY() const;
    int getScrollX() const { return scrollX_; }
    int getScrollY() const { return scrollY_; }
    /// Scroll offsets, kept within the content; 0 on an axis that does not scroll.
    void setScrollX(int x);
    void setScrollY(int y);
    /// Size of the children's area (at least the container's own size).
    Dimension getScrollDimension() const;
    /// Scrolls each scrolling container from the descendant's parent up to this one so that the
    /// descendant shows in it whole, or from its start where it is larger than the container.
    void scrollComponentToVisible(const std::shared_ptr<Component>& component);

    /// Measures and lays the whole form out again now (just this container when it is in no form).
    virtual void revalidate();
    /// Lays out the children and then, recursively, their children.
    void layoutContainer();

    /// The deepest visible component under a screen point, or null when the point is outside.
    std::shared_ptr<Component> getComponentAt(int absoluteX, int absoluteY);

    bool isWidthDependent() const override;
    void invalidateTree() override;
    bool acceptsDrag(int dx, int dy) override;
    void dragBy(int dx, int dy) override;

protected:
    Dimension calcPreferredSize() override;
    Dimension calcPreferredSizeWithin(int width) override;
    int calcMinimumWidth() override;
    int calcMinimumHeightWithin(int width) override;
    /// The container that receives children added through the public operations (a form's
    /// content pane); this one unless overridden.
    virtual Container& target() { return *this; }
    const Container& target() const { return const_cast<Container*>(this)->target(); }
    /// Adds a child to this very container, bypassing target().
    void insertChild(int index, std::shared_ptr<Component> child, const std::string& constraint = {});
    void removeChild(Component& child);
    virtual void layoutChildren();

private:
    friend class Form;

    std::vector<std::shared_ptr<Component>> children_;
    std::shared_ptr<Layout> layout_;
    bool scrollableX_ = false;
    bool scrollableY_ = false;
    int scrollX_ = 0;
    int scrollY_ = 0;
    int laidOutWidth_ = 0;
};

}  // namespace kit
