#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kit/platform/Lifecycle.h"
#include "kit/ui/Events.h"
#include "model/FindChannelOutput.h"
#include "model/RadioTypes.h"

namespace kit {
class ButtonGroup;
class Container;
class Form;
class Label;
class Picker;
class Tabs;
class TextField;
}  // namespace kit

namespace bandora {

/// The application's main form: the "Channel" page (service, channel and tone pickers and fields, the
/// result and remark areas) and the "Frequency" page (frequency and tone searches), with the tab
/// selector at the bottom in portrait and as a column of toggle buttons at the left in landscape.
///
/// One object per process, made by the lifecycle's first start. Its listeners keep a plain reference
/// to it, so it must outlive its form. Everything runs on the EDT.
class Bandora {
public:
    /// Results of testFieldForInteger for an empty field and for a text that is not a whole number.
    static constexpr std::int32_t FIELD_EMPTY = -1;
    static constexpr std::int32_t FIELD_NAN = -2;

    Bandora() = default;
    Bandora(const Bandora&) = delete;
    Bandora& operator=(const Bandora&) = delete;

    /// Builds the form with both pages, shows it and arranges the tab selector for the orientation.
    void makeMainForm(bool freeEdition);

    /// How many hits carry a label (present and not empty).
    static std::int32_t getRadioLabelCount(const std::vector<FindChannelOutput>& hits);
    /// A new list: the hits without a label in the given order, then those with one in the given order.
    static std::vector<FindChannelOutput> sortChannelOutputListOnLabel(
        const std::vector<FindChannelOutput>& hits);

    /// The widgets, for reading the form back; null until the operation that makes them has run.
    const std::shared_ptr<kit::Form>& getForm() const { return form; }
    const std::shared_ptr<kit::Tabs>& getTabs() const { return tabs; }
    const std::shared_ptr<kit::Picker>& getTypePicker() const { return typePicker; }
    const std::shared_ptr<kit::TextField>& getChannelField() const { return channelField; }
    const std::shared_ptr<kit::Picker>& getChannelPicker() const { return channelPicker; }
    const std::shared_ptr<kit::Label>& getChannelRangeLabel() const { return channelRangeLabel; }
    const std::shared_ptr<kit::TextField>& getSubchannelField() const { return subchannelField; }
    const std::shared_ptr<kit::Picker>& getSubchannelPicker() const { return subchannelPicker; }
    const std::shared_ptr<kit::Container>& getChannelResultContainer() const {
        return channelResultContainer;
    }
    const std::shared_ptr<kit::Container>& getCommentContainer() const { return commentContainer; }
    const std::shared_ptr<kit::TextField>& getFrequencySearchField() const { return frequencySearchField; }
    const std::shared_ptr<kit::TextField>& getSubchannelSearchField() const { return subchannelSearchField; }
    const std::shared_ptr<kit::Container>& getFrequencySearchContainer() const {
        return frequencySearchContainer;
    }
    const std::shared_ptr<kit::Container>& getSubchannelSearchContainer() const {
        return subchannelSearchContainer;
    }
    const std::shared_ptr<kit::Container>& getFrequencyResultContainer() const {
        return frequencyResultContainer;
    }
    const std::shared_ptr<kit::Container>& getSubchannelResultContainer() const {
        return subchannelResultContainer;
    }
    const std::shared_ptr<kit::Container>& getFrequencyTab() const { return frequencyTab; }
    const std::shared_ptr<kit::Container>& getLeftTabsContainer() const { return leftTabsContainer; }
    const std::shared_ptr<kit::ButtonGroup>& getLeftTabGroup() const { return leftTabGroup; }

private:
    class TabSelectionListener;
    class LeftTabListener;
    class OrientationListener;
    class KelvaroButtonListener;
    class TypeComboActionListener;
    class ChangeChannelListener;
    class PickerChangeChannelListener;
    class ChangeSubChannelListener;
    class PickerChangeSubchannelListener;
    class FrequencyButtonListener;
    class SubchannelButtonListener;
    class ErrorDialogTask;
    class SubchannelRangeDialogTask;

    std::shared_ptr<kit::Container> getChannelContainer(bool freeEdition);
    std::shared_ptr<kit::Container> getFrequencyContainer(bool freeEdition);
    void setPickerIcon(kit::Picker& picker);
    void setTabPlacement(kit::Tabs& tabs);
    std::shared_ptr<kit::Container> makeKelvaroContainer();

    void setChannelInstructionLabel(const RadioTypes& service);
    void setChannels(const RadioTypes& service);
    void setFrequency();
    std::int32_t testFieldForInteger(kit::TextField& field);
    void showError(const std::string& title, const std::string& text);

    std::shared_ptr<kit::Form> form;
    std::shared_ptr<kit::Picker> typePicker;
    std::shared_ptr<kit::TextField> channelField;
    std::shared_ptr<kit::Picker> channelPicker;
    std::shared_ptr<kit::Label> channelRangeLabel;
    std::shared_ptr<kit::TextField> subchannelField;
    std::shared_ptr<kit::Picker> subchannelPicker;
    std::shared_ptr<kit::Container> channelResultContainer;
    std::shared_ptr<kit::Container> commentContainer;
    std::shared_ptr<kit::TextField> frequencySearchField;
    std::shared_ptr<kit::TextField> subchannelSearchField;
    std::shared_ptr<kit::Container> frequencySearchContainer;
    std::shared_ptr<kit::Container> subchannelResultContainer;
    std::shared_ptr<kit::Container> subchannelSearchContainer;
    std::shared_ptr<kit::Container> frequencyTab;
    std::shared_ptr<kit::Container> frequencyResultContainer;
    std::shared_ptr<kit::ButtonGroup> leftTabGroup;
    std::shared_ptr<kit::Tabs> tabs;
    std::shared_ptr<kit::Container> leftTabsContainer;
};

}  // namespace bandora
