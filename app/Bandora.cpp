/*
 * Helpers of the main form that need no layout: counting and ordering search hits by label,
 * reading a whole number from a text field, and queuing error dialogs. A bad number clears its
 * field and queues a message. Messages go through callSerially and are dropped while a dialog is
 * the current display.
 */
#include "app/Bandora.h"

#include <memory>

#include "app/BandoraListeners.h"
#include "kit/platform/Display.h"
#include "kit/ui/Dialog.h"
#include "kit/ui/TextField.h"
#include "model/FrequencyText.h"
#include "model/NumberFormatError.h"
#include "model/ToneCodes.h"

namespace bandora {

std::int32_t Bandora::getRadioLabelCount(const std::vector<FindChannelOutput>& hits) {
    std::int32_t count = 0;
    for (const auto& hit : hits) {
        if (!hit.getLabel().empty()) ++count;
    }
    return count;
}

// Two passes keep the given order inside each group. For example, hits A(""), B("x"), C("") come
// out as A, C, B.
std::vector<FindChannelOutput> Bandora::sortChannelOutputListOnLabel(
    const std::vector<FindChannelOutput>& hits) {
    std::vector<FindChannelOutput> sorted;
    sorted.reserve(hits.size());
    for (const auto& hit : hits) {
        if (hit.getLabel().empty()) sorted.push_back(hit);
    }
    for (const auto& hit : hits) {
        if (!hit.getLabel().empty()) sorted.push_back(hit);
    }
    return sorted;
}

// Gives FIELD_EMPTY for an empty text, the parsed value otherwise. A parse failure shows a
// message, clears the field and gives FIELD_NAN. Both codes are negative, which is what callers
// test.
std::int32_t Bandora::testFieldForInteger(kit::TextField& field) {
    const std::string text = field.getText();
    if (text.empty()) return FIELD_EMPTY;
    try {
        return parseInteger(text);
    } catch (const NumberFormatError&) {
        showError("Only numeric values", "Please enter a valid numeric value");
        field.setText("");
        return FIELD_NAN;
    }
}

void Bandora::showError(const std::string& title, const std::string& text) {
    auto& display = kit::Display::getInstance();
    // Nothing is queued while a dialog is already current.
    if (std::dynamic_pointer_cast<kit::Dialog>(display.getCurrent())) return;
    auto task = std::make_shared<ErrorDialogTask>(title, text);
    // The dialog is shown on a later EDT pass. The lambda holds the task's shared pointer, so the
    // task lives until it has run.
    display.callSerially([task] { task->run(); });
}

void Bandora::ErrorDialogTask::run() {
    kit::Dialog::show(title, text, "Ok", "");
}

void Bandora::SubchannelRangeDialogTask::run() {
    kit::Dialog::show(
        "Not in range",
        "Please enter a number between 1 and " + std::to_string(ToneCodes::getNumberOfFrequencies()), "Ok",
        "");
}

}  // namespace bandora
