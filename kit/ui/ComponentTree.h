#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kit {

class Button;
class Component;
class Dialog;
class Form;
class Picker;

/// One component as read back from the tree: kind, UIID, name, shown text, own visibility, bounds
/// on the screen, and its children.
struct ComponentInfo {
    std::string type;
    std::string uiid;
    std::string name;
    std::string text;
    bool visible = true;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    std::vector<ComponentInfo> children;
};

/// A point on the screen.
struct ScreenPoint {
    int x = 0;
    int y = 0;
};

/// Reads a form's component tree and locates components in it, for a driver that stands where the
/// user stands (the headless port's tests): it answers what is shown and where, and the driver acts
/// through the raw input entry points. Use on the EDT only.
class ComponentTree {
public:
    explicit ComponentTree(std::shared_ptr<Form> form);
    /// The tree of the form the Display shows (none when no form is shown).
    static ComponentTree current();

    /// The whole tree; empty when there is no form.
    ComponentInfo describe() const;
    /// A tree as indented text lines: type "text" [UIID] x,y wxh (hidden).
    static std::string dump(const ComponentInfo& info);

    /// The first component (depth first, the form itself left out) that shows text, or null.
    std::shared_ptr<Component> findByText(const std::string& text) const;
    /// Every component with that UIID, depth first.
    std::vector<std::shared_ptr<Component>> findByUIID(const std::string& uiid) const;

    /// Whether anything on the form has the focus.
    bool hasFocus() const;
    /// The form when it is a dialog, or null.
    std::shared_ptr<Dialog> getDialog() const;
    /// The button of the dialog that shows text, or null.
    std::shared_ptr<Button> findDialogButton(const std::string& text) const;
    /// The picker whose chooser is open on the form, or null.
    std::shared_ptr<Picker> getOpenPicker() const;
    /// The index of an entry of the open chooser, or nothing when none is open or it has no such entry.
    std::optional<int> findChooserEntry(const std::string& entry) const;

    /// The centre of a component's bounds on the screen.
    static ScreenPoint centreOf(const Component& component);

private:
    std::shared_ptr<Form> form_;
};

}  // namespace kit
