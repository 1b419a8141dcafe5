/*
 * A Button that shows its selected string as its text, since setSelectedString calls setText. A
 * release opens the chooser through the owning form. closeChooser must follow openChooser; it
 * checks the choice, tells the form, applies the choice, repaints, and then fires the action
 * listeners. When a rendering prototype is set, sizing uses it in place of the current text.
 */
#include "kit/ui/Picker.h"

#include <algorithm>
#include <stdexcept>

#include "kit/ui/EdtAssert.h"
#include "kit/ui/Form.h"

namespace kit {

Picker::Picker() : Button(std::string(), "Picker") {}

void Picker::setType(int type) {
    KIT_ASSERT_EDT();
    if (type != TYPE_STRINGS) {
        throw std::invalid_argument("Picker::setType: type " + std::to_string(type) +
                                    " is not supported (only 4, strings)");
    }
    type_ = type;
}

void Picker::setStrings(const std::vector<std::string>& strings) {
    KIT_ASSERT_EDT();
    strings_ = strings;
    // Example: with entries {"a","b"} and "c" selected, the selection becomes "a". An empty list
    // makes it the empty text.
    if (std::find(strings_.begin(), strings_.end(), selected_) == strings_.end()) {
        setSelectedString(strings_.empty() ? std::string() : strings_.front());
    }
}

void Picker::setSelectedString(const std::string& selected) {
    KIT_ASSERT_EDT();
    selected_ = selected;
    setText(selected);
}

void Picker::setRenderingPrototype(const std::string& prototype) {
    KIT_ASSERT_EDT();
    prototype_ = prototype;
    invalidatePreferredSize();
}

std::string Picker::measuredText() const {
    // An empty prototype means the picker is sized by the text it shows.
    return prototype_.empty() ? getText() : prototype_;
}

void Picker::openChooser() {
    KIT_ASSERT_EDT();
    chooserOpen_ = true;
    if (Form* form = getComponentForm())
        form->openChooser(std::static_pointer_cast<Picker>(shared_from_this()));
    repaint();
}

void Picker::closeChooser(const std::optional<std::string>& choice) {
    KIT_ASSERT_EDT();
    if (!chooserOpen_) throw std::logic_error("Picker::closeChooser: the chooser is not open");
    // Both checks run before any state changes, so a throw leaves the chooser open and the
    // selection as it was.
    if (choice && std::find(strings_.begin(), strings_.end(), *choice) == strings_.end()) {
        throw std::invalid_argument("Picker::closeChooser: \"" + *choice + "\" is not an entry");
    }
    chooserOpen_ = false;
    // The form hears of the closing before the selection changes, and the listeners run last, so
    // they see the new selection.
    if (Form* form = getComponentForm()) form->chooserClosed(*this);
    if (choice) setSelectedString(*choice);
    repaint();
    fireActionEvent();
}

void Picker::released() {
    openChooser();
}

}  // namespace kit
