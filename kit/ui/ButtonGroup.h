#pragma once
#include <memory>
#include <vector>

namespace kit {

class RadioButton;

/// Radio buttons of which at most one is selected. Make it with std::make_shared; the buttons keep
/// their group alive, the group does not keep its buttons.
class ButtonGroup : public std::enable_shared_from_this<ButtonGroup> {
public:
    ButtonGroup() = default;

    /// Adds a button (a button moves out of its previous group). A selected button being added
    /// clears the group's earlier selection.
    void add(const std::shared_ptr<RadioButton>& button);
    void remove(const std::shared_ptr<RadioButton>& button);
    int getButtonCount() const;
    std::shared_ptr<RadioButton> getRadioButton(int index) const;

    /// Selects the button at index; throws std::out_of_range outside 0..count-1.
    void setSelected(int index);
    void setSelected(const std::shared_ptr<RadioButton>& button);
    void clearSelection();
    /// Index of the selected button, -1 when none is.
    int getSelectedIndex() const;
    bool isSelected() const { return getSelectedIndex() >= 0; }

private:
    friend class RadioButton;
    void selectOnly(const RadioButton* button);
    void prune();

    std::vector<std::weak_ptr<RadioButton>> buttons_;
};

}  // namespace kit
