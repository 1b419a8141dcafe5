/*
 * Runs the two numeric searches of the frequency tab: the nearest channel of each radio type, and
 * the nearest tone subchannel. Both button listeners go through runSearch, which reads the field
 * and skips a repeated text. It removes the result table when the field is cleared, parses the
 * number, logs an analytics visit, and reuses or creates the result container. The listener's
 * lambda then fills that container. Each listener keeps its own lastSearch, and the frame holds a
 * reference to the owner's result-container pointer, so a table created here is stored back in the
 * owner.
 */
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "app/Bandora.h"
#include "app/BandoraListeners.h"
#include "kit/services/AnalyticsService.h"
#include "kit/ui/BorderLayout.h"
#include "kit/ui/Container.h"
#include "kit/ui/Form.h"
#include "kit/ui/Label.h"
#include "kit/ui/TableLayout.h"
#include "kit/ui/TextField.h"
#include "model/FrequencyText.h"
#include "model/NumberFormatError.h"
#include "model/RadioTypeList.h"
#include "model/ToneCodes.h"

namespace bandora {

namespace {

/// What one search needs of the main form and what it does differently.
struct SearchFrame {
    kit::TextField& field;
    const std::shared_ptr<kit::Container>& searchRow;
    // A reference to the owner's member: assigning a new container here replaces the owner's
    // pointer, which later searches then reuse.
    std::shared_ptr<kit::Container>& table;
    const char* tableUIID;
    const char* pagePrefix;
};

// Strips only spaces, not tabs: "  12.5 " gives "12.5", and an all-space text gives an empty
// string.
std::string trimBlanks(const std::string& text) {
    auto first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    auto last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

void addCell(kit::Container& table, const std::string& text, const char* uiid) {
    table.addComponent(std::make_shared<kit::Label>(text, uiid));
}

// The table is already empty here (new or cleared by removeAll), so the message is its only child,
// centred by the border layout.
void showNoResult(kit::Container& table) {
    table.setLayout(std::make_shared<kit::BorderLayout>());
    table.addComponent(kit::BorderLayout::CENTER, std::make_shared<kit::Label>("No results found"));
}

}  // namespace

// The frame both searches share; fill builds the table's content (or the no-result view) and runs only
// once the text reads as a number. Answers the table when it reached the model, else null.
template <typename Fill>
static std::shared_ptr<kit::Container> runSearch(
    Bandora& owner, std::string& lastSearch, SearchFrame frame, kit::Container& tab, kit::Form& form,
    void (Bandora::*showError)(const std::string&, const std::string&), Fill&& fill) {
    std::string text = frame.field.getText();
    if (text == lastSearch) return nullptr;
    // Recorded before parsing, so every text tried is remembered, numeric or not.
    lastSearch = text;
    // Clearing the field removes the shown table; the pointer stays set but parentless, so the
    // next search builds a fresh container.
    if (text.empty() && frame.table) {
        tab.removeComponent(frame.table);
        form.revalidate();
        return nullptr;
    }
    // Accepts a decimal comma: "446,0" becomes "446.0" before parsing.
    std::replace(text.begin(), text.end(), ',', '.');
    double value = 0;
    try {
        value = parseReal(trimBlanks(text));
    } catch (const NumberFormatError&) {
        (owner.*showError)("Only numeric values", "Please enter a valid numeric value");
        return nullptr;
    }
    // The visit name is the prefix plus the normalised, untrimmed text, e.g. "Frequency search:
    // 446.0".
    kit::AnalyticsService::visit(frame.pagePrefix + text, "");

    bool isNew = false;
    // A table detached by an earlier clear has no parent, so it is replaced rather than refilled.
    if (frame.table && frame.table->getParent() != nullptr) {
        frame.table->removeAll();
    } else {
        frame.table = std::make_shared<kit::Container>();
        frame.table->setUIID(frame.tableUIID);
        isNew = true;
    }
    fill(*frame.table, value);
    // Only a new table is inserted, placed directly below the search row; a reused one keeps its
    // position.
    if (isNew) tab.addComponent(tab.getComponentIndex(frame.searchRow) + 1, frame.table);
    form.revalidate();
    return frame.table;
}

void Bandora::FrequencyButtonListener::actionPerformed(kit::ActionEvent& /*event*/) {
    SearchFrame frame{*owner.frequencySearchField, owner.frequencySearchContainer,
                      owner.frequencyResultContainer, "ChannelContainer", "Frequency search: "};
    runSearch(owner, lastSearch, frame, *owner.frequencyTab, *owner.form, &Bandora::showError,
              [](kit::Container& table, double value) {
                  auto hits = RadioTypeList::getClosestChannel(value);
                  // Rows are counted from the unsorted list: one per hit, one header, and one
                  // extra per labelled hit. With 3 hits, 1 labelled, the layout is 5 rows by 4
                  // columns.
                  auto n = static_cast<std::int32_t>(hits.size());
                  std::int32_t labelled = getRadioLabelCount(hits);
                  hits = sortChannelOutputListOnLabel(hits);
                  if (hits.empty()) {
                      showNoResult(table);
                      return;
                  }
                  table.setLayout(std::make_shared<kit::TableLayout>(n + 1 + labelled, 4));
                  for (const char* header : {"Type", "Ch", "Freq (MHz)", "Exact"})
                      addCell(table, header, "SmallLabel");
                  for (const auto& hit : hits) {
                      // A labelled hit gets a row of its own above it, with the label in the third
                      // column and blanks elsewhere, filling the row reserved by labelled.
                      if (!hit.getLabel().empty()) {
                          addCell(table, "", "SmallLabel");
                          addCell(table, "", "SmallLabel");
                          addCell(table, hit.getLabel(), "SmallLabel");
                          addCell(table, "", "SmallLabel");
                      }
                      // One style per row, so the whole row shows whether the match is exact.
                      const char* uiid = hit.isExact() ? "ExactFrequencyLabel" : "NotExactFrequencyLabel";
                      addCell(table, hit.getTypeName(), uiid);
                      addCell(table, hit.getChannel(), uiid);
                      addCell(table, hit.getFrequency(), uiid);
                      addCell(table, hit.isExact() ? "Y" : "", uiid);
                  }
              });
}

void Bandora::SubchannelButtonListener::actionPerformed(kit::ActionEvent& /*event*/) {
    SearchFrame frame{*owner.subchannelSearchField, owner.subchannelSearchContainer,
                      owner.subchannelResultContainer, "SubchannelContainer",
                      "Subchannel frequency search: "};
    auto table = runSearch(owner, lastSearch, frame, *owner.frequencyTab, *owner.form, &Bandora::showError,
                           [](kit::Container& table, double value) {
                               auto hit = ToneCodes::getClosestChannel(value);
                               // A missing hit and a subchannel number of 0 both count as no
                               // result.
                               if (!hit || hit->getSubchannel() == 0) {
                                   showNoResult(table);
                                   return;
                               }
                               // One header row plus the single hit, in three columns.
                               table.setLayout(std::make_shared<kit::TableLayout>(2, 3));
                               for (const char* header : {"Ch", "Freq (MHz)", "Exact"}) {
                                   addCell(table, header, "SmallLabel");
                               }
                               const char* uiid =
                                   hit->isExact() ? "ExactFrequencyLabel" : "NotExactFrequencyLabel";
                               addCell(table, std::to_string(hit->getSubchannel()), uiid);
                               addCell(table, hit->getFrequency(), uiid);
                               addCell(table, hit->isExact() ? "Y" : "", uiid);
                           });
    // Null comes back for a repeated text, a cleared field or a parse error, so scrolling happens
    // only after a real search.
    if (table) owner.frequencyTab->scrollComponentToVisible(table);
}

}  // namespace bandora
