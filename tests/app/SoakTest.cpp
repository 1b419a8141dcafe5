/*
 * Runs a seeded random walk of 10000 user actions against a launched app, capturing stderr
 * throughout. Driver picks each action: pickers, typing, text fields, both searches, rotation, tab
 * changes, a row's first button, and dismissing dialogs. All UI work runs on the event thread and
 * waits for it. Afterwards the test requires that no action threw and nothing "uncaught" was
 * printed, and that a fresh PMR channel lookup and a frequency search still give their usual
 * answers.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>

#include "kit/ui/Button.h"
#include "kit/ui/Container.h"
#include "kit/ui/Picker.h"
#include "kit/ui/Tabs.h"
#include "kit/ui/TextField.h"
#include "tests/app/AppHarness.h"

using apptest::AppHarness;
using apptest::HarnessOptions;

namespace {

// BANDORA_SOAK_SEED picks another run; the default keeps the run reproducible.
std::uint32_t seed() {
    // An unset or empty variable gives the default seed; text strtoul cannot read yields 0, which
    // is still a valid seed.
    const char* text = std::getenv("BANDORA_SOAK_SEED");
    return text != nullptr && *text != '\0' ? static_cast<std::uint32_t>(std::strtoul(text, nullptr, 10))
                                            : 20261213u;
}

class Driver {
public:
    Driver(AppHarness& h, std::uint32_t seed) : h(h), random(seed) {}

    void step() {
        // An open dialog is dismissed 60 times in 100, otherwise the step acts with the dialog
        // still up.
        if (h.port().getCurrentDialog() && chance(60)) {
            h.pressOk();
            return;
        }
        auto& m = h.main();
        // pick(11) yields 0 to 10, and 10 falls to the default branch.
        switch (pick(11)) {
            case 0:
                choose(m.getTypePicker());
                break;
            case 1:
                choose(m.getChannelPicker());
                break;
            case 2:
                choose(m.getSubchannelPicker());
                break;
            case 3:
                setText(m.getChannelField(), junk(3));
                break;
            case 4:
                setText(m.getSubchannelField(), junk(3));
                break;
            case 5:
                typeChar(chance(50) ? m.getChannelField() : m.getSubchannelField());
                break;
            case 6:
                search(m.getFrequencySearchField(), m.getFrequencySearchContainer(), 12);
                break;
            case 7:
                search(m.getSubchannelSearchField(), m.getSubchannelSearchContainer(), 8);
                break;
            case 8:
                if (chance(20)) h.port().rotate();
                break;
            case 9:
                h.port().runOnEdtAndWait([&] { m.getTabs()->setSelectedIndex(pick(2), chance(50)); });
                // Moves the clock past the slide time so a tab change that slides has finished
                // before the next step.
                h.port().advanceClock(kit::Tabs::SLIDE_MILLIS + 10);
                break;
            default:
                // 10 times in 100, presses the first child of the last row on a randomly chosen
                // page.
                if (chance(10)) {
                    h.port().runOnEdtAndWait([&] {
                        auto page = std::dynamic_pointer_cast<kit::Container>(
                            m.getTabs()->getTabComponentAt(pick(2)));
                        auto row = std::dynamic_pointer_cast<kit::Container>(
                            page->getComponentAt(page->getComponentCount() - 1));
                        std::dynamic_pointer_cast<kit::Button>(row->getComponentAt(0))->pressed();
                    });
                }
                break;
        }
    }

private:
    // pick(100) yields 0 to 99, so chance(60) is true for 60 of the 100 values.
    bool chance(int percent) { return pick(100) < percent; }
    // A fresh distribution on each call over the one engine; the bounds 0 and n - 1 are both
    // included.
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); }

    std::string junk(int maxLength) {
        // The digits appear four times, so 40 of the 45 characters are digits, and sign, blank,
        // comma and point are rarer.
        static const std::string alphabet = "0123456789012345678901234567890123456789-+ ,.";
        std::string text;
        // The length runs from 0 to maxLength, so empty text is possible.
        int length = pick(maxLength + 1);
        for (int i = 0; i < length; ++i) text += alphabet[pick(static_cast<int>(alphabet.size()))];
        return text;
    }

    void choose(const std::shared_ptr<kit::Picker>& picker) {
        h.port().runOnEdtAndWait([&] {
            picker->openChooser();
            const auto& strings = picker->getStrings();
            // 10 times in 100 the chooser closes without a choice; otherwise a random entry is
            // chosen.
            if (chance(10)) {
                picker->closeChooser(std::nullopt);
            } else {
                picker->closeChooser(strings[pick(static_cast<int>(strings.size()))]);
            }
        });
    }

    void setText(const std::shared_ptr<kit::TextField>& field, const std::string& text) {
        h.port().runOnEdtAndWait([&] { field->setText(text); });
    }

    void typeChar(const std::shared_ptr<kit::TextField>& field) {
        // junk(1) is empty half the time, so a "typed" character may insert nothing.
        std::string c = junk(1);
        h.port().runOnEdtAndWait([&] {
            // Editing is started only when needed, so a field already being edited keeps its
            // state.
            if (!field->isEditing()) field->startEditing();
            if (chance(20)) {
                field->deleteChar();
            } else {
                field->typeText(c);
            }
        });
    }

    void search(const std::shared_ptr<kit::TextField>& field, const std::shared_ptr<kit::Container>& row,
                int maxLength) {
        // The text is picked off the event thread; 70 times in 100 it is replaced by a known
        // search text, even an empty one.
        std::string text = chance(15) ? "" : junk(maxLength);
        if (chance(70)) {
            static const char* known[] = {"156.8", "27.065", "433,5", "446.00625",
                                          "67.0",  "100",    "477",   "1000"};
            text = known[pick(8)];
        }
        h.port().runOnEdtAndWait([&] {
            field->setText(text);
            if (chance(50)) {
                auto cell = std::dynamic_pointer_cast<kit::Container>(row->getComponentAt(0));
                // Presses the button that is child 1 of the row's first cell; otherwise starting
                // and stopping editing also runs the search, as the final check relies on.
                std::dynamic_pointer_cast<kit::Button>(cell->getComponentAt(1))->pressed();
            } else {
                field->startEditing();
                field->stopEditing();
            }
        });
    }

    AppHarness& h;
    std::mt19937 random;
};

TEST(Soak, TenThousandRandomActionsLeaveAWorkingForm) {
    HarnessOptions options;
    options.recordVisits = false;
    AppHarness h(options);
    h.launch();
    const std::uint32_t runSeed = seed();
    SCOPED_TRACE("BANDORA_SOAK_SEED=" + std::to_string(runSeed));
    Driver driver(h, runSeed);

    testing::internal::CaptureStderr();
    for (int i = 0; i < 10000; ++i) {
        ASSERT_NO_THROW(driver.step()) << "action " << i;
    }
    while (h.port().getCurrentDialog()) h.pressOk();
    std::string log = testing::internal::GetCapturedStderr();
    // Only the first 2000 characters of the log are printed on failure.
    EXPECT_EQ(log.find("uncaught"), std::string::npos) << log.substr(0, 2000);

    // The form still answers a lookup: service, channel and tone from scratch.
    auto& m = h.main();
    h.port().runOnEdtAndWait([&] {
        m.getTypePicker()->openChooser();
        m.getTypePicker()->closeChooser("PMR");
        m.getSubchannelField()->setText("");
        // The tone field is cleared before the channel is set, so only PMR channel 3 decides the
        // result.
        m.getChannelField()->setText("3");
    });
    EXPECT_EQ(h.port().getCurrentDialog(), nullptr);
    EXPECT_EQ(h.texts(m.getChannelResultContainer()),
              (std::vector<std::string>{"Frequency (MHz)", "446.03125"}));
    h.port().runOnEdtAndWait([&] {
        // The comma and the trailing blank are accepted; stopping the editing runs the search.
        m.getFrequencySearchField()->setText("446,00625 ");
        m.getFrequencySearchField()->startEditing();
        m.getFrequencySearchField()->stopEditing();
    });
    auto cells = h.cells(m.getFrequencyResultContainer());
    // Eight cells mean four header cells and one four-cell hit row with no label row above it:
    // cell 4 is the type and cell 7 the exact mark.
    ASSERT_EQ(cells.size(), 8u);
    EXPECT_EQ(cells[4].first, "PMR");
    EXPECT_EQ(cells[7].first, "Y");
}

}  // namespace
