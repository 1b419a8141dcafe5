#include "kit/ui/ButtonGroup.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "kit/ui/EdtAssert.h"
#include "kit/ui/RadioButton.h"

namespace kit {

void ButtonGroup::prune() {
    std::erase_if(buttons_, [](const std::weak_ptr<RadioButton>& b) { return b.expired(); });
}

void ButtonGroup::add(const std::shared_ptr<RadioButton>& button) {
    KIT_ASSERT_EDT();
    if (!button) throw std::invalid_argument("ButtonGroup::add: null button");
    if (button->group_.get() == this) return;
    if (button->group_) button->group_->remove(button);
    prune();
    buttons_.push_back(button);
    button->group_ = shared_from_this();
    if (button->selected_) selectOnly(button.get());
}

void ButtonGroup::remove(const std::shared_ptr<RadioButton>& button) {
    KIT_ASSERT_EDT();
    if (!button || button->group_.get() != this) return;
    std::erase_if(buttons_, [&](const std::weak_ptr<RadioButton>& b) { return b.lock() == button; });
    button->group_.reset();
}

int ButtonGroup::getButtonCount() const {
    return static_cast<int>(std::count_if(buttons_.begin(), buttons_.end(),
                                          [](const std::weak_ptr<RadioButton>& b) { return !b.expired(); }));
}

std::shared_ptr<RadioButton> ButtonGroup::getRadioButton(int index) const {
    int i = 0;
    for (const auto& weak : buttons_) {
        if (auto button = weak.lock()) {
            if (i++ == index) return button;
        }
    }
    throw std::out_of_range("ButtonGroup::getRadioButton: index " + std::to_string(index) + " outside 0.." +
                            std::to_string(getButtonCount() - 1));
}

void ButtonGroup::setSelected(int index) {
    KIT_ASSERT_EDT();
    selectOnly(getRadioButton(index).get());
}

void ButtonGroup::setSelected(const std::shared_ptr<RadioButton>& button) {
    KIT_ASSERT_EDT();
    if (button && button->group_.get() == this) selectOnly(button.get());
}

void ButtonGroup::clearSelection() {
    KIT_ASSERT_EDT();
    selectOnly(nullptr);
}

int ButtonGroup::getSelectedIndex() const {
    int i = 0;
    for (const auto& weak : buttons_) {
        if (auto button = weak.lock()) {
            if (button->selected_) return i;
            ++i;
        }
    }
    return -1;
}

void ButtonGroup::selectOnly(const RadioButton* selected) {
    for (const auto& weak : buttons_) {
        if (auto button = weak.lock()) {
            bool on = button.get() == selected;
            if (button->selected_ != on) {
                button->selected_ = on;
                button->repaint();
            }
        }
    }
}

}  // namespace kit
