/*
 * Reads back the form a ComponentTree holds, either as a nested ComponentInfo snapshot or by
 * searching its live components. Every search goes through walk, a depth-first visit that starts
 * at the form and stops as soon as the visitor answers true. findByText uses that stop to keep the
 * first match, while findByUIID answers false each time to gather them all. Dialog buttons and
 * chooser entries are looked up through the form itself, not through the walk.
 */
#include "kit/ui/ComponentTree.h"

#include <algorithm>
#include <sstream>

#include "kit/platform/Display.h"
#include "kit/ui/Button.h"
#include "kit/ui/Chooser.h"
#include "kit/ui/Container.h"
#include "kit/ui/Dialog.h"
#include "kit/ui/EdtAssert.h"
#include "kit/ui/Form.h"
#include "kit/ui/Picker.h"

namespace kit {

namespace {

// Visits component and its descendants depth first until visit answers true.
template <typename Visit>
bool walk(const std::shared_ptr<Component>& component, const Visit& visit) {
    if (!component) return false;
    if (visit(component)) return true;
    // Only containers are descended into; any other component ends this branch.
    if (auto container = std::dynamic_pointer_cast<Container>(component)) {
        for (const auto& child : container->getChildren()) {
            if (walk(child, visit)) return true;
        }
    }
    return false;
}

ComponentInfo describeComponent(Component& c) {
    ComponentInfo info{
        c.getComponentType(), c.getUIID(),      c.getName(),  c.getDisplayText(), c.isVisible(),
        c.getAbsoluteX(),     c.getAbsoluteY(), c.getWidth(), c.getHeight(),      {}};
    // The snapshot copies each value at this moment, so later layout or text changes do not reach
    // an existing ComponentInfo.
    if (auto* container = dynamic_cast<Container*>(&c)) {
        for (const auto& child : container->getChildren()) info.children.push_back(describeComponent(*child));
    }
    return info;
}

void dumpInto(const ComponentInfo& info, int depth, std::ostringstream& out) {
    // Each level is indented two spaces, giving lines like `  Button "OK" [Button] 10,20 80x30`.
    out << std::string(static_cast<std::size_t>(depth) * 2, ' ') << info.type;
    if (!info.text.empty()) out << " \"" << info.text << '"';
    out << " [" << info.uiid << "] " << info.x << ',' << info.y << ' ' << info.width << 'x' << info.height;
    if (!info.visible) out << " (hidden)";
    out << '\n';
    for (const auto& child : info.children) dumpInto(child, depth + 1, out);
}

}  // namespace

ComponentTree::ComponentTree(std::shared_ptr<Form> form) : form_(std::move(form)) {
    KIT_ASSERT_EDT();
}

ComponentTree ComponentTree::current() {
    return ComponentTree(Display::getInstance().getCurrent());
}

ComponentInfo ComponentTree::describe() const {
    // Without a form the answer is a default ComponentInfo: empty strings, visible, zero bounds
    // and no children.
    return form_ ? describeComponent(*form_) : ComponentInfo{};
}

std::string ComponentTree::dump(const ComponentInfo& info) {
    std::ostringstream out;
    dumpInto(info, 0, out);
    return out.str();
}

std::shared_ptr<Component> ComponentTree::findByText(const std::string& text) const {
    std::shared_ptr<Component> found;
    walk(form_, [&](const std::shared_ptr<Component>& c) {
        // The form is the walk's first visit but can never match.
        if (c != form_ && c->getDisplayText() == text) found = c;
        // Answering true once something is found stops the walk, so the first depth-first match
        // wins.
        return found != nullptr;
    });
    return found;
}

std::vector<std::shared_ptr<Component>> ComponentTree::findByUIID(const std::string& uiid) const {
    std::vector<std::shared_ptr<Component>> found;
    walk(form_, [&](const std::shared_ptr<Component>& c) {
        if (c->getUIID() == uiid) found.push_back(c);
        // Always false, so every component is visited.
        return false;
    });
    return found;
}

bool ComponentTree::hasFocus() const {
    return form_ && form_->getFocused();
}

std::shared_ptr<Dialog> ComponentTree::getDialog() const {
    return std::dynamic_pointer_cast<Dialog>(form_);
}

std::shared_ptr<Button> ComponentTree::findDialogButton(const std::string& text) const {
    auto dialog = getDialog();
    if (!dialog) return nullptr;
    for (const auto& button : dialog->getButtons()) {
        if (button->getText() == text) return button;
    }
    return nullptr;
}

std::shared_ptr<Picker> ComponentTree::getOpenPicker() const {
    return form_ && form_->getChooser() ? form_->getChooser()->getPicker() : nullptr;
}

std::optional<int> ComponentTree::findChooserEntry(const std::string& entry) const {
    auto picker = getOpenPicker();
    if (!picker) return std::nullopt;
    const auto& strings = picker->getStrings();
    auto it = std::find(strings.begin(), strings.end(), entry);
    if (it == strings.end()) return std::nullopt;
    // With duplicate entries, the index of the first one is returned.
    return static_cast<int>(it - strings.begin());
}

ScreenPoint ComponentTree::centreOf(const Component& component) {
    // Integer division rounds down: x 10 and width 81 give a centre x of 50.
    return {component.getAbsoluteX() + component.getWidth() / 2,
            component.getAbsoluteY() + component.getHeight() / 2};
}

}  // namespace kit
