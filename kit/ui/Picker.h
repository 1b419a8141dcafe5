#pragma once
#include <optional>
#include <string>
#include <vector>

#include "kit/ui/Button.h"

namespace kit {

/// A button showing a choice; pressing it opens a chooser listing the strings. Every closing of the
/// chooser, whether an entry was chosen (the same one again included) or it was cancelled, calls the
/// action listeners afterwards.
class Picker : public Button {
public:
    /// The only kind of picker this kit has: a list of strings.
    static constexpr int TYPE_STRINGS = 4;  // Display::PICKER_TYPE_STRINGS

    Picker();

    std::string getComponentType() const override { return "Picker"; }

    int getType() const { return type_; }
    /// Throws std::invalid_argument for any type but TYPE_STRINGS.
    void setType(int type);

    const std::vector<std::string>& getStrings() const { return strings_; }
    /// Replaces the entries; the selection is kept when it is still one of them, else it becomes the first.
    void setStrings(const std::vector<std::string>& strings);
    /// The selected entry, or the empty text when there is none.
    const std::string& getSelectedString() const { return selected_; }
    /// Changes the selection and the text shown; calls no listener.
    void setSelectedString(const std::string& selected);

    /// Sample text by which the picker and its chooser are sized.
    const std::string& getRenderingPrototype() const { return prototype_; }
    void setRenderingPrototype(const std::string& prototype);

    /// Opens the chooser (what a press does).
    void openChooser();
    bool isChooserOpen() const { return chooserOpen_; }
    /// Closes the chooser: with an entry, that entry becomes the selection; without one, the chooser
    /// was cancelled. The action listeners run in both cases. Throws std::invalid_argument for a
    /// choice that is not an entry (the chooser stays open).
    void closeChooser(const std::optional<std::string>& choice);

    void released() override;

protected:
    std::string measuredText() const override;

private:
    int type_ = TYPE_STRINGS;
    std::vector<std::string> strings_;
    std::string selected_;
    std::string prototype_;
    bool chooserOpen_ = false;
};

}  // namespace kit
