/*
 * Builds the widgets of one channel's page from a FrequencyOutput. The constructor copies the five
 * text fields once. Each getter then builds fresh containers from whichever fields are non-empty.
 */
#include "app/FrequencyContainer.h"

#include "kit/ui/BorderLayout.h"
#include "kit/ui/BoxLayout.h"
#include "kit/ui/Container.h"
#include "kit/ui/FlowLayout.h"
#include "kit/ui/Label.h"
#include "kit/ui/SpanLabel.h"

namespace bandora {

namespace {

// A caption above its value, stacked vertically, as one cell of the flow row.
std::shared_ptr<kit::Container> block(const std::string& caption, const std::string& value) {
    auto box = std::make_shared<kit::Container>(std::make_shared<kit::BoxLayout>(kit::BoxLayout::Y_AXIS));
    box->addComponent(std::make_shared<kit::Label>(caption, "SmallLabel"));
    box->addComponent(std::make_shared<kit::Label>(value, "ChannelLabel"));
    return box;
}

}  // namespace

FrequencyContainer::FrequencyContainer(const FrequencyOutput& output)
    : ship(output.getShip()),
      shore(output.getShore()),
      singleFrequency(output.getSingleFrequency()),
      tonecode(output.getTonecode()),
      remarks(output.getRemarks()) {}

std::shared_ptr<kit::Container> FrequencyContainer::getContainer() const {
    auto row = std::make_shared<kit::Container>(std::make_shared<kit::FlowLayout>());
    // Ship "156.800" with an empty shore gives a single "Maritime Frequency (MHz)" block showing
    // 156.800. When both are empty, no maritime block is added.
    if (!ship.empty() && !shore.empty()) {
        row->addComponent(block("Ship (MHz)", ship));
        row->addComponent(block("Shore (MHz)", shore));
    } else if (!ship.empty() || !shore.empty()) {
        row->addComponent(block("Maritime Frequency (MHz)", ship.empty() ? shore : ship));
    }
    if (!singleFrequency.empty()) row->addComponent(block("Frequency (MHz)", singleFrequency));
    if (!tonecode.empty()) row->addComponent(block("CTCSS / tone code (Hz)", tonecode));
    return row;
}

std::shared_ptr<kit::Container> FrequencyContainer::getRemarkContainer() const {
    // Callers must check for null: no remark means no box at all.
    if (remarks.empty()) return nullptr;
    auto box = std::make_shared<kit::Container>(std::make_shared<kit::BorderLayout>());
    box->addComponent(kit::BorderLayout::CENTER, std::make_shared<kit::SpanLabel>(remarks, "ContainerText"));
    return box;
}

}  // namespace bandora
