#pragma once
// The main form's nested listener and task classes; shared by the form's source files only.
#include <memory>
#include <string>

#include "app/Bandora.h"
#include "kit/platform/Lifecycle.h"
#include "kit/ui/Events.h"

namespace bandora {

/// The blank entry of the channel and tone pickers: nothing chosen.
inline constexpr const char* BLANK_ENTRY = "   ";

/// Reports each change of page to analytics.
class Bandora::TabSelectionListener : public kit::SelectionListener {
public:
    explicit TabSelectionListener(Bandora& owner) : owner(owner) {}
    void selectionChanged(int oldSelected, int newSelected) override;

private:
    Bandora& owner;
};

/// A button of the landscape column: slides to its page.
class Bandora::LeftTabListener : public kit::ActionListener {
public:
    LeftTabListener(Bandora& owner, int tabIndex) : owner(owner), tabIndex(tabIndex) {}
    void actionPerformed(kit::ActionEvent& event) override;

private:
    Bandora& owner;
    int tabIndex;
};

/// Rearranges the tab selector after a rotation.
class Bandora::OrientationListener : public kit::ActionListener {
public:
    explicit OrientationListener(Bandora& owner) : owner(owner) {}
    void actionPerformed(kit::ActionEvent& event) override;

private:
    Bandora& owner;
};

/// The promotion button: reports the click and opens the shop.
class Bandora::KelvaroButtonListener : public kit::ActionListener {
public:
    explicit KelvaroButtonListener(Bandora& owner) : owner(owner) {}
    void actionPerformed(kit::ActionEvent& event) override;

private:
    [[maybe_unused]] Bandora& owner;
};

/// The service chooser closed.
class Bandora::TypeComboActionListener : public kit::ActionListener {
public:
    explicit TypeComboActionListener(Bandora& owner) : owner(owner) {}
    void actionPerformed(kit::ActionEvent& event) override;

private:
    Bandora& owner;
};

/// The channel field's text changed. Detaches itself while it changes the field.
class Bandora::ChangeChannelListener : public kit::DataChangedListener,
                                       public std::enable_shared_from_this<ChangeChannelListener> {
public:
    explicit ChangeChannelListener(Bandora& owner) : owner(owner) {}
    void dataChanged(int type, int index) override;

private:
    Bandora& owner;
};

/// The channel chooser closed: copies the choice into the channel field.
class Bandora::PickerChangeChannelListener : public kit::ActionListener {
public:
    explicit PickerChangeChannelListener(Bandora& owner) : owner(owner) {}
    void actionPerformed(kit::ActionEvent& event) override;

private:
    Bandora& owner;
};

/// The tone field's text changed.
class Bandora::ChangeSubChannelListener : public kit::DataChangedListener {
public:
    explicit ChangeSubChannelListener(Bandora& owner) : owner(owner) {}
    void dataChanged(int type, int index) override;

private:
    Bandora& owner;
};

/// The tone chooser closed: copies the choice into the tone field.
class Bandora::PickerChangeSubchannelListener : public kit::ActionListener {
public:
    explicit PickerChangeSubchannelListener(Bandora& owner) : owner(owner) {}
    void actionPerformed(kit::ActionEvent& event) override;

private:
    Bandora& owner;
};

/// The frequency search (end of editing of its field, or its "Search" button).
class Bandora::FrequencyButtonListener : public kit::ActionListener {
public:
    explicit FrequencyButtonListener(Bandora& owner) : owner(owner) {}
    void actionPerformed(kit::ActionEvent& event) override;

private:
    Bandora& owner;
    std::string lastSearch;
};

/// The tone search (end of editing of its field, or its "Search" button).
class Bandora::SubchannelButtonListener : public kit::ActionListener {
public:
    explicit SubchannelButtonListener(Bandora& owner) : owner(owner) {}
    void actionPerformed(kit::ActionEvent& event) override;

private:
    Bandora& owner;
    std::string lastSearch;
};

/// Shows a queued error message.
class Bandora::ErrorDialogTask : public kit::Runnable {
public:
    ErrorDialogTask(std::string title, std::string text) : title(std::move(title)), text(std::move(text)) {}
    void run() override;

private:
    std::string title;
    std::string text;
};

/// Shows the tone range message.
class Bandora::SubchannelRangeDialogTask : public kit::Runnable {
public:
    void run() override;
};

}  // namespace bandora
