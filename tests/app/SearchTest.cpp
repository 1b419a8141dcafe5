/*
 * Drives the frequency page's two search rows through the harness and checks what they leave
 * behind. The checks cover the result table's cells as (text, UIID) pairs, its table layout's
 * size, where it sits among the tab's children, the visits logged, and any dialog. Reads of UI
 * state go through callOnEdt so they run on the event thread. SearchScrolling uses a short screen
 * to check which search scrolls its table into view.
 */
#include <gtest/gtest.h>

#include "kit/ui/Button.h"

#include "kit/ui/BorderLayout.h"
#include "kit/ui/Container.h"
#include "kit/ui/Label.h"
#include "kit/ui/TableLayout.h"
#include "kit/ui/Tabs.h"
#include "kit/ui/TextField.h"
#include "tests/app/AppHarness.h"

using apptest::AppHarness;
using Texts = std::vector<std::string>;
using Cells = std::vector<std::pair<std::string, std::string>>;
using Dialog = std::optional<std::pair<std::string, std::string>>;

namespace {

// Title and message of the dialog shown for text that is no number.
const Dialog NOT_A_NUMBER = std::make_pair("Only numeric values", "Please enter a valid numeric value");

// Gives every text in a row the same UIID; expectations join a header row and data rows with the
// operator+ below.
Cells row(const Texts& texts, const std::string& uiid) {
    Cells out;
    for (const auto& t : texts) out.emplace_back(t, uiid);
    return out;
}

Cells operator+(Cells a, const Cells& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

const Cells FREQUENCY_HEADER = row({"Type", "Ch", "Freq (MHz)", "Exact"}, "SmallLabel");

class Search : public testing::Test {
protected:
    void SetUp() override {
        h.launchOnFrequencyPage();
    }
    bandora::Bandora& m() { return h.main(); }

    // Sets the text first, then presses that row's search button, as a user would.
    void searchFrequency(const std::string& text) {
        h.setText(m().getFrequencySearchField(), text);
        h.pressButton(h.searchButton(m().getFrequencySearchContainer()));
    }
    void searchTone(const std::string& text) {
        h.setText(m().getSubchannelSearchField(), text);
        h.pressButton(h.searchButton(m().getSubchannelSearchContainer()));
    }
    /// UIIDs of the frequency page's children, top to bottom.
    Texts tabOrder() {
        return h.port().callOnEdt([&] {
            Texts out;
            for (const auto& child : m().getFrequencyTab()->getChildren()) out.push_back(child->getUIID());
            return out;
        });
    }
    std::pair<int, int> tableSize(const std::shared_ptr<kit::Container>& table) {
        return h.port().callOnEdt([&] {
            // Yields (0, 0) when the container has no TableLayout, as with the BorderLayout of the
            // no-results view.
            auto* layout = dynamic_cast<kit::TableLayout*>(&table->getLayout());
            return layout ? std::make_pair(layout->getRows(), layout->getColumns()) : std::make_pair(0, 0);
        });
    }
    bool inTab(const std::shared_ptr<kit::Container>& table) {
        // Also false for a null table, so a test can ask this before any search.
        return h.port().callOnEdt([&] { return table && table->getParent() == m().getFrequencyTab().get(); });
    }
    // Returns the dialog that was shown and dismisses it with OK, so it cannot carry over into the
    // next step.
    Dialog closeDialog() {
        Dialog shown = h.dialog();
        if (shown) h.pressOk();
        return shown;
    }

    AppHarness h;
};

// An empty field searched before any search logs no visit, shows no dialog and creates no table.
// ClearingAToneFieldWithoutATableIsRefused shows the case where the field held text before.
TEST_F(Search, SearchingAnEmptyFieldFirstDoesNothing) {
    h.pressButton(h.searchButton(m().getFrequencySearchContainer()));
    h.pressButton(h.searchButton(m().getSubchannelSearchContainer()));
    EXPECT_EQ(h.takeVisits(), Texts{});
    EXPECT_EQ(closeDialog(), std::nullopt);
    EXPECT_EQ(m().getFrequencyResultContainer(), nullptr);
    EXPECT_EQ(m().getSubchannelResultContainer(), nullptr);
}

TEST_F(Search, AMarineHitTakesALabelRowAboveIt) {
    searchFrequency("156.05");
    EXPECT_EQ(h.takeVisits(), Texts{"Frequency search: 156.05"});
    auto table = m().getFrequencyResultContainer();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->getUIID(), "ChannelContainer");
    // Three rows of four columns: the header, a label row holding only "Ship", then the hit.
    EXPECT_EQ(tableSize(table), std::make_pair(3, 4));
    EXPECT_EQ(h.cells(table), FREQUENCY_HEADER + row({"", "", "Ship", ""}, "SmallLabel") +
                                  row({"Marine VHF", "1", "156.050", "Y"}, "ExactFrequencyLabel"));
    EXPECT_EQ(tabOrder(),
              (Texts{"FrequencyContainer", "ChannelContainer", "SubchannelContainer", "RadioContainer"}));

    // Refilled in place by the next search.
    searchFrequency("161.975");
    // The next search reuses the same container object and refills its cells.
    EXPECT_EQ(m().getFrequencyResultContainer(), table);
    EXPECT_EQ(h.cells(table), FREQUENCY_HEADER + row({"", "", "Shore", ""}, "SmallLabel") +
                                  row({"Marine VHF", "27", "161.950", ""}, "NotExactFrequencyLabel"));
}

TEST_F(Search, HitsOfSeveralServicesComeInCatalogueOrder) {
    searchFrequency("433.5");
    auto table = m().getFrequencyResultContainer();
    // Two hits and no labels: the header plus two rows gives three rows.
    EXPECT_EQ(tableSize(table), std::make_pair(3, 4));
    EXPECT_EQ(h.cells(table), FREQUENCY_HEADER + row({"LPD", "18", "433.5", "Y"}, "ExactFrequencyLabel") +
                                  row({"LPD8", "6", "433.475", ""}, "NotExactFrequencyLabel"));
}

TEST_F(Search, CommasAreReadAsPointsAndTheTextDecidesTheRepeat) {
    searchFrequency("446,00625");
    // The comma is logged as a point.
    EXPECT_EQ(h.takeVisits(), Texts{"Frequency search: 446.00625"});
    EXPECT_EQ(h.cells(m().getFrequencyResultContainer()),
              FREQUENCY_HEADER + row({"PMR", "1", "446.00625", "Y"}, "ExactFrequencyLabel"));
    // Another text for the same number runs again; the same text does not.
    searchFrequency("446.00625");
    EXPECT_EQ(h.takeVisits(), Texts{"Frequency search: 446.00625"});
    // A press with the unchanged text runs nothing.
    h.pressButton(h.searchButton(m().getFrequencySearchContainer()));
    EXPECT_EQ(h.takeVisits(), Texts{});
    // Blanks around the number are accepted and kept in the page name.
    searchFrequency(" 27.065 ");
    // Both blanks stay in the logged text.
    EXPECT_EQ(h.takeVisits(), Texts{"Frequency search:  27.065 "});
}

// Ending the editing and then pressing Search logs one visit, not two.
TEST_F(Search, EndingTheEditingThenPressingSearchRunsOnce) {
    h.type(m().getFrequencySearchField(), "27.065");
    h.pressButton(h.searchButton(m().getFrequencySearchContainer()));
    EXPECT_EQ(h.takeVisits(), Texts{"Frequency search: 27.065"});
}

TEST_F(Search, TextThatIsNoNumberIsRefusedOnceWithoutAVisit) {
    for (const std::string bad : {".", ",", "1.2.3", "-"}) {
        SCOPED_TRACE(bad);
        searchFrequency(bad);
        EXPECT_EQ(closeDialog(), NOT_A_NUMBER);
        // Pressing again with the same bad text shows no second dialog.
        h.pressButton(h.searchButton(m().getFrequencySearchContainer()));
        EXPECT_EQ(closeDialog(), std::nullopt);
    }
    EXPECT_EQ(h.takeVisits(), Texts{});
    EXPECT_EQ(m().getFrequencyResultContainer(), nullptr);

    // A table already shown stays as it was.
    searchFrequency("27.065");
    auto before = h.cells(m().getFrequencyResultContainer());
    // A refused text leaves the previous table's cells untouched.
    searchFrequency("2,,7");
    EXPECT_EQ(closeDialog(), NOT_A_NUMBER);
    EXPECT_EQ(h.cells(m().getFrequencyResultContainer()), before);
}

TEST_F(Search, NothingFoundShowsTheNoResultViewBelowTheRow) {
    searchFrequency("1000");
    EXPECT_EQ(h.takeVisits(), Texts{"Frequency search: 1000"});
    auto table = m().getFrequencyResultContainer();
    ASSERT_TRUE(inTab(table));
    EXPECT_EQ(tabOrder()[1], "ChannelContainer");
    // A no-results view is one Label cell in a BorderLayout container, placed where the table
    // would be.
    EXPECT_EQ(h.cells(table), (Cells{{"No results found", "Label"}}));
    EXPECT_NE(dynamic_cast<kit::BorderLayout*>(&table->getLayout()), nullptr);
    // A later hit puts a table layout back into the same container.
    searchFrequency("27.065");
    EXPECT_EQ(m().getFrequencyResultContainer(), table);
    // The same container switches back to a table layout: a header and one hit make 2 by 4.
    EXPECT_EQ(tableSize(table), std::make_pair(2, 4));
}

TEST_F(Search, ClearingTheFieldRemovesTheTableAndTheNextSearchInsertsANewOne) {
    searchFrequency("27.065");
    auto first = m().getFrequencyResultContainer();
    h.takeVisits();
    searchFrequency("");
    // Searching an empty field after a result takes the table out of the tab and logs no visit.
    EXPECT_FALSE(inTab(first));
    EXPECT_EQ(tabOrder(), (Texts{"FrequencyContainer", "SubchannelContainer", "RadioContainer"}));
    EXPECT_EQ(h.takeVisits(), Texts{});
    searchFrequency("27.065");
    // After clearing, the next search builds a new container instead of reusing the removed one.
    EXPECT_NE(m().getFrequencyResultContainer(), first);
    EXPECT_TRUE(inTab(m().getFrequencyResultContainer()));
    EXPECT_EQ(tabOrder(),
              (Texts{"FrequencyContainer", "ChannelContainer", "SubchannelContainer", "RadioContainer"}));
}

TEST_F(Search, ToneSearchShowsTheNearestToneCode) {
    searchTone("67.0");
    EXPECT_EQ(h.takeVisits(), Texts{"Subchannel frequency search: 67.0"});
    auto table = m().getSubchannelResultContainer();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->getUIID(), "SubchannelContainer");
    // The tone table has three columns (no type column): a header and one hit make 2 by 3.
    EXPECT_EQ(tableSize(table), std::make_pair(2, 3));
    EXPECT_EQ(h.cells(table), row({"Ch", "Freq (MHz)", "Exact"}, "SmallLabel") +
                                  row({"1", "67.0", "Y"}, "ExactFrequencyLabel"));
    // The tone result container shares the UIID of the tone search row, so the name appears twice.
    // The index check below confirms that the table is the one at position 2, directly below its
    // row.
    EXPECT_EQ(tabOrder(),
              (Texts{"FrequencyContainer", "SubchannelContainer", "SubchannelContainer", "RadioContainer"}));
    EXPECT_EQ(h.port().callOnEdt([&] { return m().getFrequencyTab()->getComponentIndex(table); }), 2);

    // 68 has no exact tone, so the nearest, 67.0, is shown without the exact mark.
    searchTone("68");
    EXPECT_EQ(h.cells(table), row({"Ch", "Freq (MHz)", "Exact"}, "SmallLabel") +
                                  row({"1", "67.0", ""}, "NotExactFrequencyLabel"));
    searchTone("5000");
    EXPECT_EQ(h.cells(table), (Cells{{"No results found", "Label"}}));
}

TEST_F(Search, BothTablesSitBelowTheirRows) {
    searchTone("67.0");
    searchFrequency("27.065");
    EXPECT_EQ(tabOrder(), (Texts{"FrequencyContainer", "ChannelContainer", "SubchannelContainer",
                                 "SubchannelContainer", "RadioContainer"}));
    // Read on the event thread: the frequency table at 1 sits under its row at 0, and the tone
    // table at 3 sits under its row at 2.
    h.port().runOnEdtAndWait([&] {
        EXPECT_EQ(m().getFrequencyTab()->getComponentAt(1), m().getFrequencyResultContainer());
        EXPECT_EQ(m().getFrequencyTab()->getComponentAt(3), m().getSubchannelResultContainer());
    });
    // Each search clears only its own table.
    searchTone("");
    EXPECT_TRUE(inTab(m().getFrequencyResultContainer()));
    EXPECT_FALSE(inTab(m().getSubchannelResultContainer()));
}

TEST_F(Search, ClearingAToneFieldWithoutATableIsRefused) {
    searchTone("x");
    EXPECT_EQ(closeDialog(), NOT_A_NUMBER);
    // The field held "x" and no table exists, so the empty search is refused with the number
    // dialog.
    searchTone("");
    EXPECT_EQ(closeDialog(), NOT_A_NUMBER);
    EXPECT_EQ(h.takeVisits(), Texts{});
}

// A screen short enough that the page scrolls: only the tone search brings its table into view.
class SearchScrolling : public testing::Test {
protected:
    // A height of 180 makes the frequency page taller than the screen, so it can scroll.
    static apptest::HarnessOptions shortScreen() {
        apptest::HarnessOptions options;
        options.height = 180;
        return options;
    }
    void SetUp() override {
        h.launch();
        // Selects the tab at index 1 so that page is shown before any search.
        h.port().runOnEdtAndWait([&] { m().getTabs()->setSelectedIndex(1); });
    }
    bandora::Bandora& m() { return h.main(); }

    /// Runs a search as the "Search" button does, wherever the page is scrolled.
    void search(const std::shared_ptr<kit::TextField>& field, const std::shared_ptr<kit::Container>& row,
                const std::string& text) {
        h.setText(field, text);
        auto button = std::dynamic_pointer_cast<kit::Button>(h.searchButton(row));
        // Presses the button on the event thread without the harness's press helper. waitForIdle
        // then lets queued work, scrolling included, finish before the test reads positions.
        h.port().runOnEdtAndWait([&] { button->pressed(); });
        h.port().waitForIdle();
    }
    int scrollY() {
        return h.port().callOnEdt([&] { return m().getFrequencyTab()->getScrollY(); });
    }
    void scrollTo(int y) {
        h.port().runOnEdtAndWait([&] { m().getFrequencyTab()->setScrollY(y); });
    }
    /// Whether the table lies wholly inside the page's visible part.
    bool inView(const std::shared_ptr<kit::Container>& table) {
        return h.port().callOnEdt([&] {
            auto tab = m().getFrequencyTab();
            return table->getY() >= tab->getScrollY() &&
                   table->getY() + table->getHeight() <= tab->getScrollY() + tab->getHeight();
        });
    }

    AppHarness h{shortScreen()};
};

TEST_F(SearchScrolling, TheToneSearchScrollsToItsTable) {
    scrollTo(0);
    search(m().getSubchannelSearchField(), m().getSubchannelSearchContainer(), "67.0");
    auto table = m().getSubchannelResultContainer();
    ASSERT_NE(table, nullptr);
    // A scroll offset above 0 shows the search moved the page to reach the table.
    EXPECT_GT(scrollY(), 0);
    EXPECT_TRUE(inView(table));

    // A refilled table is brought into view again.
    scrollTo(0);
    // The no-results view is also scrolled into view after the test scrolls back to 0.
    search(m().getSubchannelSearchField(), m().getSubchannelSearchContainer(), "5000");
    EXPECT_GT(scrollY(), 0);
    EXPECT_TRUE(inView(table));
}

TEST_F(SearchScrolling, TheFrequencySearchLeavesThePageWhereItIs) {
    scrollTo(0);
    search(m().getFrequencySearchField(), m().getFrequencySearchContainer(), "433.5");
    auto table = m().getFrequencyResultContainer();
    ASSERT_NE(table, nullptr);
    // The page stays at 0 though the table is only partly visible.
    EXPECT_EQ(scrollY(), 0);
    // The table runs past the bottom of the page: scrolling to it would have moved the page.
    EXPECT_FALSE(inView(table));
}

}  // namespace
