#pragma once
#include <memory>
#include <string>

#include "kit/ui/Button.h"

namespace kit {

class ButtonGroup;

/// A button that stays selected once pressed; inside a ButtonGroup, selecting one deselects the
/// others. As a toggle it is drawn as a button that stays down rather than with a round mark.
class RadioButton : public Button {
public:
    RadioButton();
    explicit RadioButton(const std::string& text, const std::string& uiid = "RadioButton");

    std::string getComponentType() const override { return "RadioButton"; }

    bool isSelected() const { return selected_; }
    /// Selects or clears this button; selecting it clears the others of its group. No listener runs.
    void setSelected(bool selected);
    bool isToggle() const { return toggle_; }
    void setToggle(bool toggle);
    const std::shared_ptr<ButtonGroup>& getGroup() const { return group_; }

    bool isSelectedState() const override { return selected_; }
    /// Selects the button, then calls the action listeners.
    void released() override;

private:
    friend class ButtonGroup;

    bool selected_ = false;
    bool toggle_ = false;
    std::shared_ptr<ButtonGroup> group_;
};

}  // namespace kit
