/*
 * A selectable Button. With a group, selection goes through ButtonGroup::selectOnly, which can set
 * selected_ as a friend. Without a group, the button keeps its own flag.
 */
#include "kit/ui/RadioButton.h"

#include "kit/ui/ButtonGroup.h"
#include "kit/ui/EdtAssert.h"

namespace kit {

RadioButton::RadioButton() : RadioButton(std::string()) {}

RadioButton::RadioButton(const std::string& text, const std::string& uiid) : Button(text, uiid) {}

void RadioButton::setSelected(bool selected) {
    KIT_ASSERT_EDT();
    if (selected && group_) {
        group_->selectOnly(this);
    } else {
        selected_ = selected;
    }
    repaint();
}

void RadioButton::setToggle(bool toggle) {
    KIT_ASSERT_EDT();
    toggle_ = toggle;
    repaint();
}

void RadioButton::released() {
    KIT_ASSERT_EDT();
    // The button is selected before Button::released runs, so the listeners see it as selected.
    setSelected(true);
    Button::released();
}

}  // namespace kit
