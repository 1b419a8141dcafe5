/*
 * Turns the Channel page's choices into a displayed result. The three pickers hold the state that
 * setFrequency reads, and the two number fields are kept in step with them by listeners. Typing a
 * number is checked and selects the matching picker entry, and choosing a picker entry copies it
 * into its field. Each accepted change ends in setFrequency, which redraws the result and remark
 * areas and reports the choice to analytics. Changing the service resets the channel list and
 * field before the redraw.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "app/Bandora.h"
#include "app/BandoraListeners.h"
#include "app/FrequencyContainer.h"
#include "kit/platform/Display.h"
#include "kit/services/AnalyticsService.h"
#include "kit/ui/Container.h"
#include "kit/ui/Dialog.h"
#include "kit/ui/Form.h"
#include "kit/ui/Label.h"
#include "kit/ui/Picker.h"
#include "kit/ui/TextField.h"
#include "model/FrequencyText.h"
#include "model/RadioTypeList.h"
#include "model/ToneCodes.h"

namespace bandora {

namespace {

// Empty and whitespace-only texts count as blank, which includes BLANK_ENTRY.
bool isBlank(const std::string& text) {
    return text.find_first_not_of(" \t\r\n") == std::string::npos;
}

}  // namespace

// For example, a minimum of 1 and a maximum of 16 give "1 - 16".
void Bandora::setChannelInstructionLabel(const RadioTypes& service) {
    auto range = service.getMinAndMaxChannelNumber();
    channelRangeLabel->setText(std::to_string(range[0]) + " - " + std::to_string(range[1]));
}

// There are n+1 entries, with slot 0 blank. If the service lists fewer than n channels, the
// remaining slots stay empty strings. For example, n of 3 with channels {1, 5, 9} gives "   ",
// "1", "5", "9". The picker is then set back to blank.
void Bandora::setChannels(const RadioTypes& service) {
    std::int32_t n = service.getNumberOfChannels();
    auto channels = service.getChannels();
    std::vector<std::string> entries(static_cast<std::size_t>(n) + 1);
    entries[0] = BLANK_ENTRY;
    for (std::int32_t i = 0; i < n && i < static_cast<std::int32_t>(channels.size()); ++i) {
        entries[i + 1] = std::to_string(channels[i]);
    }
    channelPicker->setStrings(entries);
    channelPicker->setSelectedString(BLANK_ENTRY);
    channelField->setText("");
}

void Bandora::setFrequency() {
    const std::string channelText = channelPicker->getSelectedString();
    // A blank channel entry is passed on as -1, and a blank tone leads to the overload without a
    // tone.
    std::int32_t channel = isBlank(channelText) ? -1 : parseInteger(channelText);
    const std::string name = typePicker->getSelectedString();
    const RadioTypes* service = RadioTypeList::getTypeByString(name);
    // An unknown service name leaves the result and remark areas as they were.
    if (service == nullptr) return;
    const std::string toneText = subchannelPicker->getSelectedString();
    std::int32_t tone = 0;
    std::optional<FrequencyOutput> output;
    if (isBlank(toneText)) {
        output = service->getFrequencies(channel);
    } else {
        tone = parseInteger(toneText);
        output = service->getFrequencies(channel, tone);
    }
    // output is set on both branches above, so it always holds a value here.
    FrequencyContainer view(*output);
    channelResultContainer->removeAll();
    channelResultContainer->addComponent(view.getContainer());
    if (auto remark = view.getRemarkContainer()) {
        commentContainer->removeAll();
        commentContainer->addComponent(remark);
        commentContainer->setVisible(true);
    } else {
        commentContainer->setVisible(false);
    }
    form->repaint();
    // For example, channel 5 with a blank tone gives "Type: <name> , channel: 5 , subchannel: 0".
    // A blank channel gives only "Type: <name>".
    std::string page = "Type: " + name;
    if (channel != -1) {
        page += " , channel: " + std::to_string(channel) + " , subchannel: " + std::to_string(tone);
    }
    kit::AnalyticsService::visit(page, "");
}

// The label and channel list are switched to the new service, which blanks the channel picker and
// field. The result is then redrawn with no channel.
void Bandora::TypeComboActionListener::actionPerformed(kit::ActionEvent& /*event*/) {
    const RadioTypes* service = RadioTypeList::getTypeByString(owner.typePicker->getSelectedString());
    if (service == nullptr) return;
    owner.setChannelInstructionLabel(*service);
    owner.setChannels(*service);
    owner.setFrequency();
}

void Bandora::PickerChangeChannelListener::actionPerformed(kit::ActionEvent& /*event*/) {
    const std::string selected = owner.channelPicker->getSelectedString();
    // The blank entry becomes an empty field rather than three spaces.
    owner.channelField->setText(isBlank(selected) ? "" : selected);
}

void Bandora::PickerChangeSubchannelListener::actionPerformed(kit::ActionEvent& /*event*/) {
    const std::string selected = owner.subchannelPicker->getSelectedString();
    owner.subchannelField->setText(isBlank(selected) ? "" : selected);
}

void Bandora::ChangeChannelListener::dataChanged(int /*type*/, int /*index*/) {
    // This keeps the object alive across its own removal. shared_from_this needs the listener to
    // be owned by a shared_ptr, as attached in getChannelContainer.
    auto self = shared_from_this();
    kit::TextField& field = *owner.channelField;
    field.removeDataChangeListener(this);
    // Attached again on every way out, so a failure inside cannot leave the field without its listener.
    struct Reattach {
        kit::TextField& field;
        std::shared_ptr<ChangeChannelListener> listener;
        ~Reattach() { field.addDataChangeListener(listener); }
    } reattach{field, self};

    std::int32_t value = owner.testFieldForInteger(field);
    const RadioTypes* service = RadioTypeList::getTypeByString(owner.typePicker->getSelectedString());
    // This covers both an empty field and a non-number. The channel picker is blanked and the
    // result is redrawn without a channel.
    if (value < 0) {
        owner.channelPicker->setSelectedString(BLANK_ENTRY);
        owner.channelPicker->repaint();
        owner.setFrequency();
        return;
    }
    auto channels = service != nullptr ? service->getChannels() : std::vector<std::int32_t>{};
    // Only channels in the service's list are accepted, and an unknown service gives an empty
    // list, so every value is refused. For example, with channels {1, 5, 9}, typing 7 clears the
    // field and shows the error.
    if (std::find(channels.begin(), channels.end(), value) != channels.end()) {
        owner.channelPicker->setSelectedString(std::to_string(value));
        owner.channelPicker->repaint();
        owner.setFrequency();
    } else {
        field.setText("");
        owner.showError("Not in range", "This is not a valid channel number for this radio type");
    }
}

void Bandora::ChangeSubChannelListener::dataChanged(int /*type*/, int /*index*/) {
    std::int32_t value = owner.testFieldForInteger(*owner.subchannelField);
    // A negative value means empty or not a number, so the tone is set back to blank.
    if (value < 0) {
        owner.subchannelPicker->setSelectedString(BLANK_ENTRY);
        owner.subchannelPicker->repaint();
        owner.setFrequency();
    } else if (value < 1 || value > ToneCodes::getNumberOfFrequencies()) {
        owner.subchannelField->setText("");
        auto& display = kit::Display::getInstance();
        if (!std::dynamic_pointer_cast<kit::Dialog>(display.getCurrent())) {
            auto task = std::make_shared<SubchannelRangeDialogTask>();
            display.callSerially([task] { task->run(); });
        }
    } else {
        owner.subchannelPicker->setSelectedString(std::to_string(value));
        owner.subchannelPicker->repaint();
        owner.setFrequency();
    }
}

}  // namespace bandora
