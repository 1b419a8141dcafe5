/*
 * Builds the widgets of the main form. The Channel page has service, channel and tone rows, a
 * result area and a hidden remark area. The Frequency page has two search rows. Either page can
 * also carry the promotion row, and the tab selector is placed by orientation. makeMainForm drives
 * the sequence. Each page builder stores the widgets it makes in Bandora's fields, which the
 * listeners read later. In landscape the built-in tab strip is hidden and a column of toggle
 * buttons is put in the form's west region. The column is rebuilt by setTabPlacement on each
 * orientation change.
 */
#include <exception>
#include <string>
#include <vector>

#include "app/AppSettings.h"
#include "app/Bandora.h"
#include "app/BandoraListeners.h"
#include "kit/graphics/Font.h"
#include "kit/graphics/IOException.h"
#include "kit/platform/Display.h"
#include "kit/services/AnalyticsService.h"
#include "kit/ui/BorderLayout.h"
#include "kit/ui/BoxLayout.h"
#include "kit/ui/Button.h"
#include "kit/ui/ButtonGroup.h"
#include "kit/ui/Container.h"
#include "kit/ui/FlowLayout.h"
#include "kit/ui/Form.h"
#include "kit/ui/Label.h"
#include "kit/ui/Picker.h"
#include "kit/ui/RadioButton.h"
#include "kit/ui/TableLayout.h"
#include "kit/ui/Tabs.h"
#include "kit/ui/TextField.h"
#include "model/RadioTypeList.h"
#include "model/ToneCodes.h"
#include "resources/Resources.h"

namespace bandora {

namespace {

// A flow-layout row carrying the given style id.
std::shared_ptr<kit::Container> row(const std::string& uiid) {
    auto container = std::make_shared<kit::Container>(std::make_shared<kit::FlowLayout>());
    container->setUIID(uiid);
    return container;
}

// The size goes both to the constructor and to the maximum length, so a 2 allows at most two
// characters of the given input constraint.
std::shared_ptr<kit::TextField> integerField(int constraint, int size) {
    auto field = std::make_shared<kit::TextField>("", size);
    field->setConstraint(constraint);
    field->setMaxSize(size);
    return field;
}

// A picker in string-list mode.
std::shared_ptr<kit::Picker> stringPicker() {
    auto picker = std::make_shared<kit::Picker>();
    picker->setType(kit::Picker::TYPE_STRINGS);
    return picker;
}

}  // namespace

// The order is required. The form is made before the pages because getChannelContainer touches it.
// It is shown before setTabPlacement and before getCurrent is asked, so that the orientation
// listener goes onto the form just shown.
void Bandora::makeMainForm(bool freeEdition) {
    form = std::make_shared<kit::Form>("Bandora", std::make_shared<kit::BorderLayout>());
    tabs = std::make_shared<kit::Tabs>();
    tabs->addTab("Channel", getChannelContainer(freeEdition));
    tabs->addTab("Frequency", getFrequencyContainer(freeEdition));
    tabs->addSelectionListener(std::make_shared<TabSelectionListener>(*this));
    tabs->setTabPlacement(kit::Component::BOTTOM);
    // This margin is set only here, so a later rotation neither adds nor removes it.
    if (freeEdition && kit::Display::getInstance().isPortrait()) {
        tabs->getStyle().setMargin(kit::Style::BOTTOM, 12);
    }
    form->addComponent(kit::BorderLayout::CENTER, tabs);
    form->show();
    setTabPlacement(*tabs);
    if (auto current = kit::Display::getInstance().getCurrent()) {
        current->addOrientationListener(std::make_shared<OrientationListener>(*this));
    }
}

std::shared_ptr<kit::Container> Bandora::getChannelContainer(bool freeEdition) {
    auto page = std::make_shared<kit::Container>(std::make_shared<kit::BoxLayout>(kit::BoxLayout::Y_AXIS));
    page->setScrollableY(true);
    // The form itself does not scroll; each page scrolls vertically on its own.
    form->setScrollable(false);

    auto typeRow = row("TypeContainer");
    auto channelRow = row("ChannelContainer");
    auto subchannelRow = row("SubchannelContainer");
    channelResultContainer = row("FrequencyContainer");

    typePicker = stringPicker();
    setPickerIcon(*typePicker);
    // The catalogue must not be empty, because its first entry is read here and below to set the
    // initial service.
    const auto& catalogue = RadioTypeList::getRadioTypeList();
    std::vector<std::string> names;
    names.reserve(catalogue.size());
    for (const auto& service : catalogue) names.push_back(service->toString());
    typePicker->setStrings(names);
    typePicker->setSelectedString(names.front());
    // One more X than the longest service name. For example, a longest length of 12 gives 13 X's,
    // so the closed picker is wide enough for every name.
    std::string prototype = "X";
    for (std::int32_t i = 0; i < RadioTypeList::getLongestStringLength(); ++i) prototype += "X";
    typePicker->setRenderingPrototype(prototype);
    typeRow->addComponent(typePicker);

    auto channelCell = std::make_shared<kit::Container>(std::make_shared<kit::TableLayout>(2, 1));
    channelField = integerField(kit::TextField::NUMERIC, 2);
    channelRangeLabel = std::make_shared<kit::Label>("", "SmallLabel");
    // The range label starts on the first service because the service picker starts on it.
    setChannelInstructionLabel(*catalogue.front());
    channelCell->addComponent(channelField);
    channelCell->addComponent(channelRangeLabel);

    channelPicker = stringPicker();
    setPickerIcon(*channelPicker);
    channelPicker->setRenderingPrototype("XXX");
    // setChannels also clears channelField, so that field must already exist, as it does from the
    // line above.
    setChannels(*catalogue.front());

    channelRow->addComponent(channelCell);
    channelRow->addComponent(std::make_shared<kit::Label>("or"));
    channelRow->addComponent(channelPicker);

    auto subchannelCell = std::make_shared<kit::Container>(std::make_shared<kit::TableLayout>(2, 1));
    subchannelField = integerField(kit::TextField::NUMERIC, 2);
    subchannelCell->addComponent(subchannelField);
    subchannelCell->addComponent(std::make_shared<kit::Label>("1 - 38", "SmallLabel"));
    subchannelPicker = stringPicker();
    setPickerIcon(*subchannelPicker);
    subchannelPicker->setRenderingPrototype("XXX");
    // Slot 0 is the blank entry and slots 1 to N hold "1" to "N". For example, N of 3 gives "   ",
    // "1", "2", "3".
    std::vector<std::string> tones(ToneCodes::getNumberOfFrequencies() + 1);
    tones[0] = BLANK_ENTRY;
    for (std::int32_t i = 1; i <= ToneCodes::getNumberOfFrequencies(); ++i) tones[i] = std::to_string(i);
    subchannelPicker->setStrings(tones);
    subchannelPicker->setSelectedString(BLANK_ENTRY);
    subchannelRow->addComponent(subchannelCell);
    subchannelRow->addComponent(std::make_shared<kit::Label>("or"));
    subchannelRow->addComponent(subchannelPicker);

    commentContainer = std::make_shared<kit::Container>();
    commentContainer->setUIID("CommentContainer");

    page->addComponent(typeRow);
    page->addComponent(channelRow);
    page->addComponent(subchannelRow);
    page->addComponent(channelResultContainer);
    page->addComponent(commentContainer);
    // Hidden until setFrequency finds a remark for the chosen channel.
    commentContainer->setVisible(false);
    if (freeEdition) page->addComponent(makeKelvaroContainer());

    // Listeners are attached only after the initial strings, selections and texts are set, so
    // building the page fires none of them.
    typePicker->addActionListener(std::make_shared<TypeComboActionListener>(*this));
    channelField->addDataChangeListener(std::make_shared<ChangeChannelListener>(*this));
    channelPicker->addActionListener(std::make_shared<PickerChangeChannelListener>(*this));
    subchannelField->addDataChangeListener(std::make_shared<ChangeSubChannelListener>(*this));
    subchannelPicker->addActionListener(std::make_shared<PickerChangeSubchannelListener>(*this));
    return page;
}

std::shared_ptr<kit::Container> Bandora::getFrequencyContainer(bool freeEdition) {
    // The page is kept in frequencyTab so it can be read back later.
    frequencyTab = std::make_shared<kit::Container>(std::make_shared<kit::BoxLayout>(kit::BoxLayout::Y_AXIS));

    // One listener object serves both the field's action and the Search button, so they share its
    // lastSearch.
    auto frequencyListener = std::make_shared<FrequencyButtonListener>(*this);
    frequencySearchContainer = std::make_shared<kit::Container>(std::make_shared<kit::FlowLayout>());
    auto frequencyCell = std::make_shared<kit::Container>(std::make_shared<kit::TableLayout>(2, 2));
    // DECIMAL input allows fractional megahertz, up to 12 characters.
    frequencySearchField = integerField(kit::TextField::DECIMAL, 12);
    frequencySearchField->addActionListener(frequencyListener);
    frequencySearchContainer->setUIID("FrequencyContainer");
    auto frequencyButton = std::make_shared<kit::Button>("Search", "TextField");
    frequencyButton->addActionListener(frequencyListener);
    frequencyCell->addComponent(frequencySearchField);
    frequencyCell->addComponent(frequencyButton);
    frequencyCell->addComponent(std::make_shared<kit::Label>("Frequency(MHz)", "SmallLabel"));
    frequencySearchContainer->addComponent(frequencyCell);

    auto subchannelListener = std::make_shared<SubchannelButtonListener>(*this);
    // The tone search row has the same shape as the frequency row, with its own shared listener
    // and an 8-character field.
    subchannelSearchContainer = std::make_shared<kit::Container>(std::make_shared<kit::FlowLayout>());
    auto subchannelCell = std::make_shared<kit::Container>(std::make_shared<kit::TableLayout>(2, 2));
    subchannelSearchField = integerField(kit::TextField::DECIMAL, 8);
    subchannelSearchField->addActionListener(subchannelListener);
    subchannelSearchContainer->setUIID("SubchannelContainer");
    auto subchannelButton = std::make_shared<kit::Button>("Search", "TextField");
    subchannelButton->addActionListener(subchannelListener);
    subchannelCell->addComponent(subchannelSearchField);
    subchannelCell->addComponent(subchannelButton);
    subchannelCell->addComponent(std::make_shared<kit::Label>("Frequency (MHz)", "SmallLabel"));
    subchannelSearchContainer->addComponent(subchannelCell);

    frequencyTab->addComponent(frequencySearchContainer);
    frequencyTab->addComponent(subchannelSearchContainer);
    if (freeEdition) frequencyTab->addComponent(makeKelvaroContainer());
    frequencyTab->setScrollableY(true);
    return frequencyTab;
}

// The theme file is opened on every call, so once for each picker built. The text is put left of
// the icon only when the icon was found.
void Bandora::setPickerIcon(kit::Picker& picker) {
    try {
        auto resources = kit::Resources::open("/theme.res");
        picker.setIcon(resources->getImage("pickericon.png"));
        picker.setTextPosition(kit::Component::LEFT);
    } catch (const kit::IOException&) {
        // A missing theme only costs the pickers their icon.
    }
}

// In portrait, the built-in strip is shown and the left column is removed if it is on the form. In
// landscape, the strip is hidden and a new column is built on each call, with one toggle radio
// button per tab title in a single group. Each button's listener selects the page at that button's
// position.
void Bandora::setTabPlacement(kit::Tabs& tabs) {
    // The page is read before anything is rearranged, so the new column can show it as selected.
    int selected = tabs.getSelectedIndex();
    if (kit::Display::getInstance().isPortrait()) {
        tabs.showTabs();
        if (leftTabsContainer && form->contains(leftTabsContainer)) form->removeComponent(leftTabsContainer);
    } else {
        tabs.hideTabs();
        leftTabsContainer = std::make_shared<kit::Container>(
            std::make_shared<kit::BoxLayout>(kit::BoxLayout::Y_AXIS), "TabsContainerLeft");
        // The number of components in the tab strip gives the number of pages, and so the number
        // of buttons.
        int count = tabs.getTabsContainer()->getComponentCount();
        leftTabGroup = std::make_shared<kit::ButtonGroup>();
        for (int i = 0; i < count; ++i) {
            auto button = std::make_shared<kit::RadioButton>(tabs.getTabTitle(i));
            button->setUIID("TabLeft");
            button->addActionListener(std::make_shared<LeftTabListener>(*this, i));
            button->setToggle(true);
            leftTabGroup->add(button);
            leftTabsContainer->addComponent(button);
        }
        form->addComponent(kit::BorderLayout::WEST, leftTabsContainer);
        // A page index outside the column (none selected yet) leaves the column without a selection.
        if (selected >= 0 && selected < leftTabGroup->getButtonCount()) leftTabGroup->setSelected(selected);
    }
    // Adding or removing the west column changes the form's layout, so it is laid out again here.
    form->revalidate();
}

// Builds the promotion row: a borderless button showing the shop image from the layered theme. If
// any exception comes out of the open or the image lookup, the same button shows "Portofoons: "
// and the shop domain in a large bold system font. Either way the button is added once, and its
// listener opens the shop link.
std::shared_ptr<kit::Container> Bandora::makeKelvaroContainer() {
    auto container = std::make_shared<kit::Container>(std::make_shared<kit::FlowLayout>(), "RadioContainer");
    container->setScrollableX(true);
    auto button = std::make_shared<kit::Button>();
    button->setUIID("Label");
    button->addActionListener(std::make_shared<KelvaroButtonListener>(*this));
    try {
        auto resources = kit::Resources::openLayered("/theme");
        button->setIcon(resources->getImage("kelvaro.jpg"));
        container->addComponent(button);
    } catch (const std::exception&) {
        // Besides the I/O errors of the base file, an overlay's format failure comes out of the
        // layered open as it was raised; start-up has already reported it.
        button->setText("Portofoons: " + AppSettings::shopDomain());
        button->getStyle().setFont(kit::Font::createSystemFont(kit::Font::FACE_SYSTEM, kit::Font::STYLE_BOLD,
                                                               kit::Font::SIZE_LARGE));
        container->addComponent(button);
    }
    return container;
}

// The title of the newly selected page is sent as an analytics page visit; the old index is not
// used.
void Bandora::TabSelectionListener::selectionChanged(int /*oldSelected*/, int newSelected) {
    kit::AnalyticsService::visit(owner.tabs->getTabTitle(newSelected), "");
}

// tabIndex was fixed when the button was made and matches the position of its title among the
// tabs.
void Bandora::LeftTabListener::actionPerformed(kit::ActionEvent& /*event*/) {
    owner.tabs->setSelectedIndex(tabIndex, true);
}

// Re-runs the portrait or landscape arrangement for the form's tabs after a rotation.
void Bandora::OrientationListener::actionPerformed(kit::ActionEvent& /*event*/) {
    owner.setTabPlacement(*owner.tabs);
}

// The click is reported before the shop link is handed to the platform to open.
void Bandora::KelvaroButtonListener::actionPerformed(kit::ActionEvent& /*event*/) {
    kit::AnalyticsService::visit("Clicked on Kelvaro", "");
    kit::Display::getInstance().execute(AppSettings::shopLink());
}

}  // namespace bandora
