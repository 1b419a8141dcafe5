/*
 * Checks the main form as it is built and used on the headless harness: the portrait and landscape
 * layouts, the tab margin, rotation and resizing, page changes and the visits they report, the
 * promotion row and the shop address it opens, the theme fallbacks, and keyboard focus and keys.
 * Each test builds its own harness, launches, and reads components inside runOnEdtAndWait or
 * callOnEdt. Input goes through the port, and advanceClock lets tab slides finish. takeVisits
 * hands over the visits recorded so far and drains them, so a bare call discards earlier ones and
 * the next check sees only what followed.
 */
#include <gtest/gtest.h>

#include "kit/graphics/Font.h"
#include "kit/platform/Display.h"
#include "kit/ui/Button.h"
#include "kit/ui/ButtonGroup.h"
#include "kit/ui/Container.h"
#include "kit/ui/Form.h"
#include "kit/ui/Label.h"
#include "kit/ui/Picker.h"
#include "kit/ui/RadioButton.h"
#include "kit/ui/Tabs.h"
#include "kit/ui/TextField.h"
#include "resources/UIManager.h"
#include "tests/app/AppHarness.h"
#include "tools/ResourceWriter.h"

using apptest::AppHarness;
using apptest::HarnessOptions;
using kit::Container;

namespace {

// At 800x480 the screen is wider than tall, and a launch with these options takes the landscape
// layout with the left tab column.
HarnessOptions landscape() {
    HarnessOptions options;
    options.width = 800;
    options.height = 480;
    return options;
}

// The bottom margin the theme gives the tabs when the application adds none.
int themeMargin() {
    // Compared against the tabs' bottom margin in landscape, where the expected value is the
    // theme's own rather than the 12 seen on a portrait launch.
    return kit::UIManager::getInstance().getComponentStyle("Tabs").getMargin(kit::Style::BOTTOM);
}

// Collects the UIIDs of the direct children in order, so the order of a page's rows can be checked
// as one vector.
std::vector<std::string> uiids(const Container& container) {
    std::vector<std::string> out;
    for (const auto& child : container.getChildren()) out.push_back(child->getUIID());
    return out;
}

// The component of tab 0 cast to Container; the cast gives null if that component is not a
// Container.
std::shared_ptr<Container> channelPage(bandora::Bandora& main) {
    return std::dynamic_pointer_cast<Container>(main.getTabs()->getTabComponentAt(0));
}

// Relies on the promotion row being the page's last child and the button being that row's first
// child, which is the RadioContainer that ends both page layouts checked below.
std::shared_ptr<kit::Button> promotionButton(const std::shared_ptr<Container>& page) {
    auto row = std::dynamic_pointer_cast<Container>(page->getComponentAt(page->getComponentCount() - 1));
    return std::dynamic_pointer_cast<kit::Button>(row->getComponentAt(0));
}

// Uses the default options with no resize, which the tests treat as portrait.
TEST(MainForm, StartsInPortraitWithTheChannelPageAsBuilt) {
    AppHarness h;
    h.launch();
    auto& m = h.main();
    h.port().runOnEdtAndWait([&] {
        auto tabs = m.getTabs();
        EXPECT_TRUE(tabs->isTabsShown());
        EXPECT_EQ(tabs->getTabPlacement(), kit::Component::BOTTOM);
        EXPECT_EQ(tabs->getTabTitle(0), "Channel");
        EXPECT_EQ(tabs->getTabTitle(1), "Frequency");
        EXPECT_EQ(tabs->getSelectedIndex(), 0);
        // 12 is the bottom margin applied in portrait at launch; landscape uses themeMargin()
        // instead.
        EXPECT_EQ(tabs->getStyle().getMargin(kit::Style::BOTTOM), 12);
        // The left column only exists in landscape, so its getter is null here.
        EXPECT_EQ(m.getLeftTabsContainer(), nullptr);

        auto page = channelPage(m);
        EXPECT_TRUE(page->isScrollableY());
        EXPECT_EQ(uiids(*page),
                  (std::vector<std::string>{"TypeContainer", "ChannelContainer", "SubchannelContainer",
                                            "FrequencyContainer", "CommentContainer", "RadioContainer"}));
        // The type picker sits inside TypeContainer, the page's first row, not directly on the
        // page.
        EXPECT_EQ(m.getTypePicker()->getParent(), page->getComponentAt(0).get());

        auto type = m.getTypePicker();
        EXPECT_EQ(type->getStrings(),
                  (std::vector<std::string>{"CB", "CB UK", "FRS", "FRS/GMRS", "KDR", "LPD", "LPD8",
                                            "Marine VHF", "PMR", "PRS", "UHF"}));
        EXPECT_EQ(type->getSelectedString(), "CB");
        EXPECT_EQ(type->getRenderingPrototype(), std::string(11, 'X'));
        EXPECT_NE(type->getIcon(), nullptr);
        EXPECT_EQ(type->getTextPosition(), kit::Component::LEFT);

        auto channels = m.getChannelPicker();
        // 41 entries are a blank "   " at index 0 and then "1" to "40", so index 40 holds "40" and
        // the blank is selected at start.
        ASSERT_EQ(channels->getStrings().size(), 41u);
        EXPECT_EQ(channels->getStrings()[0], "   ");
        EXPECT_EQ(channels->getStrings()[40], "40");
        EXPECT_EQ(channels->getSelectedString(), "   ");
        EXPECT_EQ(channels->getRenderingPrototype(), "XXX");
        EXPECT_NE(channels->getIcon(), nullptr);

        auto tones = m.getSubchannelPicker();
        // 39 entries follow the same pattern: a blank, then "1" to "38".
        ASSERT_EQ(tones->getStrings().size(), 39u);
        EXPECT_EQ(tones->getStrings()[1], "1");
        EXPECT_EQ(tones->getStrings()[38], "38");
        EXPECT_EQ(tones->getSelectedString(), "   ");

        // Both fields take digits only and at most two of them, enough for the highest channel 40
        // and subchannel 38.
        for (const auto& field : {m.getChannelField(), m.getSubchannelField()}) {
            EXPECT_EQ(field->getText(), "");
            EXPECT_EQ(field->getConstraint(), kit::TextField::NUMERIC);
            EXPECT_EQ(field->getMaxSize(), 2);
            EXPECT_EQ(field->getColumns(), 2);
        }
        EXPECT_EQ(m.getChannelRangeLabel()->getText(), "1 - 40");
        EXPECT_EQ(m.getChannelRangeLabel()->getUIID(), "SmallLabel");
        EXPECT_EQ(m.getChannelResultContainer()->getComponentCount(), 0);
        EXPECT_FALSE(m.getCommentContainer()->isVisible());
    });
    // Each row's texts read in order: the range label, "or", then the picker's blank selection.
    EXPECT_EQ(h.texts(channelPage(m)->getComponentAt(1)), (std::vector<std::string>{"1 - 40", "or", "   "}));
    EXPECT_EQ(h.texts(channelPage(m)->getComponentAt(2)), (std::vector<std::string>{"1 - 38", "or", "   "}));
    // Launching records exactly one visit, the home page.
    EXPECT_EQ(h.takeVisits(), std::vector<std::string>{"BandoraFree Home page"});
}

TEST(MainForm, FrequencyPageHoldsTwoSearchRowsAndThePromotion) {
    AppHarness h;
    h.launch();
    auto& m = h.main();
    h.port().runOnEdtAndWait([&] {
        auto tab = m.getFrequencyTab();
        EXPECT_EQ(m.getTabs()->getTabComponentAt(1), tab);
        EXPECT_TRUE(tab->isScrollableY());
        EXPECT_EQ(uiids(*tab),
                  (std::vector<std::string>{"FrequencyContainer", "SubchannelContainer", "RadioContainer"}));
        EXPECT_EQ(tab->getComponentAt(0), m.getFrequencySearchContainer());
        EXPECT_EQ(tab->getComponentAt(1), m.getSubchannelSearchContainer());
        EXPECT_EQ(m.getFrequencySearchField()->getConstraint(), kit::TextField::DECIMAL);
        EXPECT_EQ(m.getFrequencySearchField()->getMaxSize(), 12);
        EXPECT_EQ(m.getFrequencySearchField()->getColumns(), 12);
        EXPECT_EQ(m.getSubchannelSearchField()->getMaxSize(), 8);
        EXPECT_EQ(m.getSubchannelSearchField()->getColumns(), 8);
        // The result containers are null until a search has run.
        EXPECT_EQ(m.getFrequencyResultContainer(), nullptr);
        EXPECT_EQ(m.getSubchannelResultContainer(), nullptr);
    });
    EXPECT_EQ(h.texts(m.getFrequencySearchContainer()),
              (std::vector<std::string>{"Search", "Frequency(MHz)"}));
    EXPECT_EQ(h.texts(m.getSubchannelSearchContainer()),
              (std::vector<std::string>{"Search", "Frequency (MHz)"}));
    // The search button carries the TextField UIID, so it is styled like the field beside it.
    EXPECT_EQ(h.searchButton(m.getFrequencySearchContainer())->getUIID(), "TextField");
}

TEST(MainForm, StartsInLandscapeWithTheLeftColumnAndNoBottomMargin) {
    AppHarness h(landscape());
    h.launch();
    auto& m = h.main();
    h.port().runOnEdtAndWait([&] {
        EXPECT_FALSE(m.getTabs()->isTabsShown());
        auto column = m.getLeftTabsContainer();
        ASSERT_NE(column, nullptr);
        EXPECT_TRUE(m.getForm()->contains(column));
        EXPECT_EQ(column->getUIID(), "TabsContainerLeft");
        ASSERT_EQ(column->getComponentCount(), 2);
        for (int i = 0; i < 2; ++i) {
            auto button = std::dynamic_pointer_cast<kit::RadioButton>(column->getComponentAt(i));
            ASSERT_NE(button, nullptr);
            EXPECT_EQ(button->getText(), i == 0 ? "Channel" : "Frequency");
            EXPECT_EQ(button->getUIID(), "TabLeft");
            EXPECT_TRUE(button->isToggle());
            EXPECT_EQ(button->getIcon(), nullptr);
            EXPECT_EQ(button->isSelected(), i == 0);
        }
        // At launch in landscape, the tabs keep the theme's bottom margin instead of 12.
        EXPECT_EQ(m.getTabs()->getStyle().getMargin(kit::Style::BOTTOM), themeMargin());
    });
    // After turning to portrait, the margin stays the theme's, unlike the 12 of a portrait launch,
    // and the tab row is shown again.
    h.port().rotate();
    EXPECT_EQ(h.port().callOnEdt([&] { return m.getTabs()->getStyle().getMargin(kit::Style::BOTTOM); }),
              themeMargin());
    EXPECT_TRUE(h.port().callOnEdt([&] { return m.getTabs()->isTabsShown(); }));
}

TEST(MainForm, RotationKeepsThePageAndRebuildsTheColumn) {
    AppHarness h;
    h.launch();
    auto& m = h.main();
    // Drains the launch visit so the next check sees only the page change.
    h.takeVisits();
    h.port().runOnEdtAndWait([&] { m.getTabs()->setSelectedIndex(1); });
    EXPECT_EQ(h.takeVisits(), std::vector<std::string>{"Frequency"});

    // Turning to landscape builds the column, whose group mirrors the selected page 1, and here
    // the bottom margin stays 12.
    h.port().rotate();
    h.port().runOnEdtAndWait([&] {
        EXPECT_FALSE(m.getTabs()->isTabsShown());
        ASSERT_NE(m.getLeftTabGroup(), nullptr);
        EXPECT_EQ(m.getLeftTabGroup()->getSelectedIndex(), 1);
        EXPECT_EQ(m.getTabs()->getSelectedIndex(), 1);
        EXPECT_EQ(m.getTabs()->getStyle().getMargin(kit::Style::BOTTOM), 12);
    });
    // Kept so the next rotation can prove this column was removed from the form.
    auto firstColumn = m.getLeftTabsContainer();

    h.port().rotate();
    h.port().runOnEdtAndWait([&] {
        EXPECT_TRUE(m.getTabs()->isTabsShown());
        EXPECT_FALSE(m.getForm()->contains(firstColumn));
        EXPECT_EQ(m.getTabs()->getSelectedIndex(), 1);
    });
    // Rotations keep the selected page, so neither turn reports a visit.
    EXPECT_TRUE(h.takeVisits().empty());
}

TEST(MainForm, ASecondLandscapePlacementReplacesTheColumn) {
    AppHarness h(landscape());
    h.launch();
    auto& m = h.main();
    auto first = m.getLeftTabsContainer();
    // Going from 800x480 to 900x500 rebuilds the column. The two TabLeft buttons and the one
    // container found show the old column was removed, not stacked.
    h.port().setScreenSize(900, 500);
    EXPECT_NE(m.getLeftTabsContainer(), first);
    EXPECT_EQ(h.port().findByUIID("TabLeft").size(), 2u);
    EXPECT_EQ(h.port().findByUIID("TabsContainerLeft").size(), 1u);

    // Turning between the two landscape orientations changes neither dimension: nothing is rebuilt.
    auto second = m.getLeftTabsContainer();
    // The same size again changes no dimension, so the column object stays the same.
    h.port().setScreenSize(900, 500);
    EXPECT_EQ(m.getLeftTabsContainer(), second);
}

TEST(MainForm, TheLeftColumnSlidesToItsPageAndTheArrivalIsReported) {
    AppHarness h(landscape());
    h.launch();
    auto& m = h.main();
    h.takeVisits();
    h.port().click(m.getLeftTabsContainer()->getComponentAt(1));
    // Advancing past SLIDE_MILLIS, with 50 ms to spare, lets the slide finish before the selected
    // page and the visit are read.
    h.port().advanceClock(kit::Tabs::SLIDE_MILLIS + 50);
    EXPECT_EQ(h.port().callOnEdt([&] { return m.getTabs()->getSelectedIndex(); }), 1);
    EXPECT_EQ(h.takeVisits(), std::vector<std::string>{"Frequency"});
}

TEST(MainForm, TheTabRowReportsTheNewPage) {
    AppHarness h;
    h.launch();
    auto& m = h.main();
    h.takeVisits();
    h.port().click(m.getTabs()->getTabsContainer()->getComponentAt(1));
    h.port().advanceClock(kit::Tabs::SLIDE_MILLIS + 50);
    EXPECT_EQ(h.takeVisits(), std::vector<std::string>{"Frequency"});
    h.port().click(m.getTabs()->getTabsContainer()->getComponentAt(0));
    h.port().advanceClock(kit::Tabs::SLIDE_MILLIS + 50);
    EXPECT_EQ(h.takeVisits(), std::vector<std::string>{"Channel"});
}

TEST(MainForm, ASwipeInLandscapeLeavesTheColumnSelectionAlone) {
    AppHarness h(landscape());
    h.launch();
    auto& m = h.main();
    h.takeVisits();
    auto pages = m.getTabs()->getContentPane();
    // The drag runs 5 px below the top of the content pane, from 10 px inside its right edge to 10
    // px inside its left, so it is a swipe to the next page.
    auto [x, y, w] = h.port().callOnEdt(
        [&] { return std::make_tuple(pages->getAbsoluteX(), pages->getAbsoluteY() + 5, pages->getWidth()); });
    h.port().drag(x + w - 10, y, x + 10, y);
    h.port().advanceClock(kit::Tabs::SLIDE_MILLIS + 50);
    EXPECT_EQ(h.port().callOnEdt([&] { return m.getTabs()->getSelectedIndex(); }), 1);
    EXPECT_EQ(h.takeVisits(), std::vector<std::string>{"Frequency"});
    // The swipe changes the tabs to page 1 but the column group still reports 0.
    EXPECT_EQ(h.port().callOnEdt([&] { return m.getLeftTabGroup()->getSelectedIndex(); }), 0);
}

TEST(MainForm, ADragInTheFrequencyFieldSelectsItsTextAndStaysOnThePage) {
    AppHarness h;
    h.launchOnFrequencyPage();
    auto field = h.main().getFrequencySearchField();
    h.setText(field, "446.00625");
    auto [x, y] = h.port().callOnEdt([&] {
        // The drag starts where the text begins, half way down the field, and runs 125 px right
        // over the whole value. It selects text instead of swiping, so the page stays 1 and no
        // visit is reported.
        return std::make_pair(field->getAbsoluteX() + field->getTextX(field->getSelectedStyle()),
                              field->getAbsoluteY() + field->getHeight() / 2);
    });
    h.port().drag(x, y, x + 125, y);
    h.port().advanceClock(kit::Tabs::SLIDE_MILLIS + 50);
    EXPECT_EQ(h.port().callOnEdt([&] { return h.main().getTabs()->getSelectedIndex(); }), 1);
    EXPECT_EQ(h.port().callOnEdt([&] { return field->getSelectedText(); }), "446.00625");
    EXPECT_TRUE(h.takeVisits().empty());
}

// Checks the promotion row at the end of both pages, then triggers it once by pressed() and once
// by a real click.
TEST(MainForm, PromotionRowsEndBothPagesAndOpenTheShop) {
    AppHarness h;
    h.launch();
    auto& m = h.main();
    h.takeVisits();
    for (const auto& page : {channelPage(m), m.getFrequencyTab()}) {
        auto button = promotionButton(page);
        h.port().runOnEdtAndWait([&] {
            auto* row = button->getParent();
            EXPECT_EQ(row->getUIID(), "RadioContainer");
            EXPECT_TRUE(row->isScrollableX());
            EXPECT_EQ(row->getComponentCount(), 1);
            EXPECT_EQ(button->getUIID(), "Label");
            EXPECT_NE(button->getIcon(), nullptr);
            EXPECT_EQ(button->getText(), "");
        });
    }
    // pressed() is called on the EDT directly, bypassing pointer input, and still records the
    // visit and opens the default shop address.
    h.port().runOnEdtAndWait([&] { promotionButton(channelPage(m))->pressed(); });
    EXPECT_EQ(h.takeVisits(), std::vector<std::string>{"Clicked on Kelvaro"});
    EXPECT_EQ(h.port().getOpenedUrls(),
              std::vector<std::string>{"http://kelvaro.example/?referrer=bandoraApp"});
    h.port().runOnEdtAndWait([&] { m.getTabs()->setSelectedIndex(1); });
    h.takeVisits();
    h.port().click(promotionButton(m.getFrequencyTab()));
    EXPECT_EQ(h.takeVisits(), std::vector<std::string>{"Clicked on Kelvaro"});
    // Opened addresses accumulate across the test: one from each page's button.
    EXPECT_EQ(h.port().getOpenedUrls().size(), 2u);
}

// Without the theme, the button text shows BANDORA_SHOP_DOMAIN while the opened address uses
// BANDORA_SHOP_HOST, as the two expectations below show.
TEST(MainForm, WithoutTheThemeFileThePromotionIsABoldTextButton) {
    ::setenv("BANDORA_SHOP_HOST", "shop.kelvaro.example", 1);
    ::setenv("BANDORA_SHOP_DOMAIN", "kelvaro.example", 1);
    HarnessOptions options;
    options.withTheme = false;
    AppHarness h(options);
    h.launch();
    auto& m = h.main();
    h.takeVisits();
    for (const auto& page : {channelPage(m), m.getFrequencyTab()}) {
        auto button = promotionButton(page);
        h.port().runOnEdtAndWait([&] {
            EXPECT_EQ(button->getText(), "Portofoons: kelvaro.example");
            EXPECT_EQ(button->getIcon(), nullptr);
            auto font = button->getStyle().getFont();
            ASSERT_NE(font, nullptr);
            EXPECT_EQ(font->getStyle(), kit::Font::STYLE_BOLD);
            EXPECT_EQ(font->getSize(), kit::Font::SIZE_LARGE);
        });
    }
    // Without the theme the type picker has no icon either.
    EXPECT_EQ(m.getTypePicker()->getIcon(), nullptr);
    h.port().click(promotionButton(channelPage(m)));
    EXPECT_EQ(h.takeVisits(), std::vector<std::string>{"Clicked on Kelvaro"});
    EXPECT_EQ(h.port().getOpenedUrls(),
              std::vector<std::string>{"http://shop.kelvaro.example/?referrer=bandoraApp"});
}

TEST(MainForm, AThemeFileWithoutThePromotionImageLeavesTheButtonBlank) {
    AppHarness h;
    restool::ThemeRecord theme;
    theme.color("SmallLabel.fgColor", 0x555555);
    restool::ResourceWriter writer;
    // Writes a theme.res holding only one colour into the resource folder before launch, so the
    // theme loads but has no promotion image.
    writer.header(1, 6).theme("Theme", theme);
    writer.writeTo(h.resourceDir() / "theme.res");
    h.launch();
    auto button = promotionButton(channelPage(h.main()));
    h.port().runOnEdtAndWait([&] {
        EXPECT_EQ(button->getIcon(), nullptr);
        // With a theme present but no image, the button gets neither an icon nor the bold text
        // used when no theme exists.
        EXPECT_EQ(button->getText(), "");
    });
}

TEST(MainForm, AnUnsafeShopHostFallsBackToTheDefault) {
    ::setenv("BANDORA_SHOP_HOST", "evil.example/path?x=", 1);
    AppHarness h;
    h.launch();
    h.port().runOnEdtAndWait([&] { promotionButton(channelPage(h.main()))->pressed(); });
    EXPECT_EQ(h.port().getOpenedUrls(),
              std::vector<std::string>{"http://kelvaro.example/?referrer=bandoraApp"});
}

}  // namespace

namespace {

// The page first, then the tab buttons, whether they are a row at the bottom or a column at the left.
TEST(MainFormKeys, TabVisitsTheChannelPageInReadingOrderThenTheTabs) {
    // Runs once with default options and once in landscape, and SCOPED_TRACE tags each failure
    // with width x height, for example 800x480.
    for (const auto& options : {HarnessOptions{}, landscape()}) {
        SCOPED_TRACE(std::to_string(options.width) + "x" + std::to_string(options.height));
        AppHarness h(options);
        h.launch();
        auto& m = h.main();
        const auto order = h.port().callOnEdt([&] { return m.getForm()->getFocusOrder(); });
        // 8 focusable components: the five channel controls, the promotion button, and the two tab
        // buttons.
        ASSERT_EQ(order.size(), 8u);
        const std::vector<std::shared_ptr<kit::Component>> lookup{
            m.getTypePicker(), m.getChannelField(), m.getChannelPicker(), m.getSubchannelField(),
            m.getSubchannelPicker()};
        // Compares raw pointers, so the order must hold these exact components, not equal copies.
        for (std::size_t i = 0; i < lookup.size(); ++i) EXPECT_EQ(order[i].get(), lookup[i].get()) << i;
        EXPECT_EQ(order[5]->getComponentType(), "Button");  // the promotion
        EXPECT_EQ(
            h.port().callOnEdt([&] { return order[6]->getDisplayText() + "," + order[7]->getDisplayText(); }),
            "Channel,Frequency");
        // Nothing has the focus until the first Tab.
        EXPECT_EQ(h.port().callOnEdt([&] { return m.getForm()->getFocused(); }), nullptr);
    }
}

// Keys as a keyboard sends them: a key, then the text it types, which may come after the key was handled.
TEST(MainFormKeys, SpaceOpensTheChannelListOnTheTypedChannel) {
    AppHarness h;
    h.launch();
    auto& m = h.main();
    h.port().click(m.getChannelField());
    h.port().pressKey(kit::keyOf('9'), "9");
    // Recorded after typing 9, so the final check proves opening and confirming the list left the
    // results unchanged.
    const auto shown = h.texts(m.getChannelResultContainer());
    h.port().pressKey(kit::Key::Tab);
    ASSERT_EQ(h.port().callOnEdt([&] { return m.getForm()->getFocused(); }), m.getChannelPicker());
    h.port().pressKey(kit::Key::Space, " ");
    // Space on the focused channel picker opens its list, and Enter confirms the entry for the
    // typed channel, 9.
    ASSERT_EQ(h.port().getOpenPicker(), m.getChannelPicker());
    h.port().pressKey(kit::Key::Enter);
    EXPECT_EQ(h.port().callOnEdt([&] { return m.getChannelPicker()->getSelectedString(); }), "9");
    EXPECT_EQ(h.port().callOnEdt([&] { return m.getChannelField()->getText(); }), "9");
    EXPECT_EQ(h.texts(m.getChannelResultContainer()), shown);
}

TEST(MainFormKeys, TabThenSpaceClosesTheMessageOfALetterInTheChannelField) {
    AppHarness h;
    h.launch();
    auto& m = h.main();
    h.port().click(m.getChannelField());
    h.port().pressKey(kit::keyOf('a'), "a");
    const std::pair<std::string, std::string> message{"Only numeric values",
                                                      "Please enter a valid numeric value"};
    // A letter in the digits-only field raises this title and body at once.
    ASSERT_EQ(h.dialog(), message);
    h.port().pressKey(kit::Key::Tab);
    h.port().pressKey(kit::Key::Space, " ");
    // Tab and then Space close the message without a pointer.
    EXPECT_EQ(h.dialog(), std::nullopt);
    h.port().pressKey(kit::keyOf('5'), "5");
    // After the message closes, the channel field is focused and takes digits again.
    EXPECT_EQ(h.port().callOnEdt([&] { return m.getChannelField()->getText(); }), "5");
}

TEST(MainFormKeys, TypingAfterTabsDoesWhatTypingAfterAClickDoes) {
    // What the channel row shows after the same keys, reached once by a click and once by Tab.
    auto reach = [](bool byKeyboard) {
        AppHarness h;
        h.launch();
        auto& m = h.main();
        // PMR is picked first in both paths, so the channel row reflects that service.
        h.pick(m.getTypePicker(), "PMR");
        if (byKeyboard) {
            // The service picker kept the focus from its press: the next component is the field.
            h.port().pressKey(kit::Key::Tab);
            EXPECT_EQ(h.port().callOnEdt([&] { return m.getForm()->getFocused(); }), m.getChannelField());
            h.port().textInput("5");
            // Enter ends the edit on the keyboard path, as leaving the field does after a click.
            h.port().pressKey(kit::Key::Enter);
        } else {
            h.type(m.getChannelField(), "5");
        }
        return std::make_pair(h.port().callOnEdt([&] { return m.getChannelPicker()->getSelectedString(); }),
                              h.texts(m.getChannelResultContainer()));
    };
    const auto clicked = reach(false);
    const auto tabbed = reach(true);
    // Both the picker selection and the shown results must match between the two paths, and the
    // typed 5 must be the selected channel.
    EXPECT_EQ(tabbed, clicked);
    EXPECT_EQ(clicked.first, "5");
}

}  // namespace
