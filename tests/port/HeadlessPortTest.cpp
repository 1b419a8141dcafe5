/*
 * Drives a small two-tab application through the headless port and checks what the application and
 * the port report. launch runs the application's run on the EDT. The first test then reads the
 * component tree, types a bad character and answers the dialog it raises, picks an entry, rotates
 * twice, and clicks a tab and then a link. SampleApp is both the Runnable that builds the UI and
 * the Lifecycle that gets the callbacks. Because run builds the form only once, a later run from
 * the foreground callback just shows the kept form again. The remaining tests cover lifecycle
 * delivery, Display::init with no port, and port actions that have nothing to act on.
 */
#include "kit/port/HeadlessPort.h"

#include <gtest/gtest.h>

#include <functional>

#include "kit/platform/Display.h"
#include "kit/platform/IOSImplementation.h"
#include "kit/ui/BorderLayout.h"
#include "kit/ui/BoxLayout.h"
#include "kit/ui/Button.h"
#include "kit/ui/Dialog.h"
#include "kit/ui/Form.h"
#include "kit/ui/Label.h"
#include "kit/ui/Picker.h"
#include "kit/ui/Tabs.h"
#include "kit/ui/TextField.h"

using namespace kit;

namespace {

// A small application on the kit: a two-tab form whose listeners validate, copy and open links.
class SampleApp : public Lifecycle, public Runnable {
public:
    // runs and ranOnEdt are set before the early return, so every call counts. After a background
    // and foreground round, runs goes from 1 to 2 without the form being rebuilt.
    void run() override {
        ++runs;
        ranOnEdt = Display::getInstance().isEdt();
        if (form) {
            form->show();
            return;
        }
        IOSImplementation::setIosMode("auto");
        form = std::make_shared<Form>("Bandora", std::make_shared<BorderLayout>());
        tabs = std::make_shared<Tabs>();

        auto channelPage = std::make_shared<Container>(std::make_shared<BoxLayout>(BoxLayout::Y_AXIS));
        // The field takes at most two numeric characters. Typing "1x" reaches the data change
        // listener below, which finds the 'x'.
        field = std::make_shared<TextField>("", 2);
        field->setConstraint(TextField::NUMERIC);
        field->setMaxSize(2);
        picker = std::make_shared<Picker>();
        picker->setType(Picker::TYPE_STRINGS);
        // The three-space entry stands for no choice, and the picker's listener turns it into
        // empty field text.
        picker->setStrings({"   ", "1", "2"});
        picker->setSelectedString("   ");
        channelPage->addComponent(field);
        channelPage->addComponent(picker);
        channelPage->setScrollableY(true);

        auto frequencyPage = std::make_shared<Container>(std::make_shared<BoxLayout>(BoxLayout::Y_AXIS));
        auto search = std::make_shared<Button>("Search");
        search->setUIID("TextField");
        search->addActionListener(makeActionListener([](ActionEvent&) {
            Display::getInstance().execute("http://shop.example/?referrer=bandoraApp");
        }));
        frequencyPage->addComponent(search);

        tabs->addTab("Channel", channelPage);
        tabs->addTab("Frequency", frequencyPage);
        tabs->setTabPlacement(Component::BOTTOM);
        // The listener records the title of the newly selected tab. After the click on "Frequency"
        // the test expects exactly {"Frequency"}.
        tabs->addSelectionListener(makeSelectionListener([this](int, int n) { pagesVisited.push_back(tabs->getTabTitle(n)); }));

        picker->addActionListener(makeActionListener([this](ActionEvent&) {
            std::string s = picker->getSelectedString();
            field->setText(s == "   " ? "" : s);
        }));
        // Any non-digit clears the whole field. The dialog is queued only when no Dialog is
        // already current, so a second bad character while it shows does not stack another one.
        field->addDataChangeListener(makeDataChangedListener([this](int, int) {
            const std::string& t = field->getText();
            if (!t.empty() && t.find_first_not_of("0123456789") != std::string::npos) {
                if (!std::dynamic_pointer_cast<Dialog>(Display::getInstance().getCurrent())) {
                    // The dialog is queued with callSerially rather than shown from inside the
                    // listener. The test then finds it through getCurrentDialog after typeInto
                    // returns.
                    Display::getInstance().callSerially(
                        [] { Dialog::show("Only numeric values", "Please enter a valid numeric value", "Ok"); });
                }
                field->setText("");
            }
        }));

        form->addComponent(BorderLayout::CENTER, tabs);
        form->show();
        // This runs after show and again on every orientation change. Portrait shows the tab row
        // and landscape hides it. After one rotate the test expects no TabsContainer and a width
        // of 480, and after the second rotate it expects one TabsContainer again.
        placeTabs();
        form->addOrientationListener(makeActionListener([this](ActionEvent&) { placeTabs(); }));
    }

    void placeTabs() {
        if (Display::getInstance().isPortrait()) {
            tabs->showTabs();
        } else {
            tabs->hideTabs();
        }
        form->revalidate();
    }

    // The current form is kept and stopped is set. Only once stopped is set does entering the
    // foreground queue run again.
    void applicationDidEnterBackground() override {
        kept = Display::getInstance().getCurrent();
        stopped = true;
    }
    void applicationWillEnterForeground() override {
        if (stopped) Display::getInstance().callSerially([this] { run(); });
    }

    int runs = 0;
    bool ranOnEdt = false;
    bool stopped = false;
    std::shared_ptr<Form> kept;
    std::shared_ptr<Form> form;
    std::shared_ptr<Tabs> tabs;
    std::shared_ptr<TextField> field;
    std::shared_ptr<Picker> picker;
    std::vector<std::string> pagesVisited;
};

// Depth-first search for a component whose text matches exactly, checking the node itself before
// its children.
bool findText(const ComponentInfo& info, const std::string& text) {
    if (info.text == text) return true;
    for (const auto& child : info.children) {
        if (findText(child, text)) return true;
    }
    return false;
}

TEST(HeadlessPort, DrivesATwoTabApplication) {
    HeadlessPort port;
    auto app = std::make_shared<SampleApp>();
    port.launch(app);
    EXPECT_EQ(app->runs, 1);
    EXPECT_TRUE(app->ranOnEdt);
    EXPECT_EQ(IOSImplementation::getIosMode(), "auto");
    ASSERT_EQ(Display::getInstance().getCurrent(), app->form);

    ComponentInfo tree = port.readTree();
    EXPECT_EQ(tree.type, "Form");
    EXPECT_EQ(tree.text, "Bandora");
    EXPECT_TRUE(findText(tree, "Channel"));
    EXPECT_TRUE(findText(tree, "Frequency"));
    EXPECT_EQ(port.findByUIID("Tab").size(), 2u);
    // Each tab button is dumped as a RadioButton with its title and its [Tab] UIID. The whole dump
    // is printed if the line is missing.
    EXPECT_NE(port.dumpTree().find("RadioButton \"Frequency\" [Tab]"), std::string::npos) << port.dumpTree();

    // Typing: a bad character is refused with a queued dialog that the test answers.
    port.typeInto(app->field, "1x");
    auto dialog = port.getCurrentDialog();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->getTitle(), "Only numeric values");
    EXPECT_TRUE(findText(port.readTree(), "Please enter a valid numeric value"));
    port.pressDialogButton("Ok");
    EXPECT_FALSE(port.getCurrentDialog());
    // The field is read through callOnEdt so that the read happens on the EDT.
    EXPECT_EQ(port.callOnEdt([&] { return app->field->getText(); }), "");

    // Picking copies the entry into the field.
    port.openPicker(app->picker);
    port.choosePickerEntry("2");
    EXPECT_EQ(port.callOnEdt([&] { return app->field->getText(); }), "2");

    // Rotation: the tab row leaves in landscape and comes back in portrait.
    port.rotate();
    EXPECT_EQ(port.findByUIID("TabsContainer").size(), 0u);
    EXPECT_EQ(port.readTree().width, 480);
    port.rotate();
    EXPECT_EQ(port.findByUIID("TabsContainer").size(), 1u);

    // The second page by its tab button, then its button opens a link.
    port.click(port.findByText("Frequency"));
    // The port's clock is advanced by the tab slide's length before the visited pages are checked.
    port.advanceClock(Tabs::SLIDE_MILLIS);
    EXPECT_EQ(app->pagesVisited, std::vector<std::string>{"Frequency"});
    port.click(port.findByText("Search"));
    EXPECT_EQ(port.getOpenedUrls(), std::vector<std::string>{"http://shop.example/?referrer=bandoraApp"});
}

TEST(HeadlessPort, DeliversLifecycleCallbacksOnTheCallingThread) {
    HeadlessPort port;
    auto app = std::make_shared<SampleApp>();
    port.launch(app);
    port.resignActive();
    port.becomeActive();
    // SampleApp does not override the resign and become callbacks, so runs stays at 1.
    EXPECT_EQ(app->runs, 1);
    port.enterBackground();
    EXPECT_EQ(app->kept, app->form);
    port.enterForeground();
    EXPECT_EQ(app->runs, 2);
    EXPECT_TRUE(port.handUrl("bandora://x", "other.app"));
    port.terminate();
}

TEST(HeadlessPort, DisplayInitNeedsAPort) {
    // Before any port exists the Display refuses to start.
    EXPECT_THROW(Display::getInstance().init(std::make_shared<SampleApp>()), std::logic_error);
}

// Nothing has been launched here. Actions that need a focused field, a dialog or an open picker
// throw logic_error, a null click throws invalid_argument, and readTree returns an empty type.
TEST(HeadlessPort, ReportsWhatItCannotDo) {
    HeadlessPort port;
    EXPECT_THROW(port.typeText("1"), std::logic_error);
    EXPECT_THROW(port.pressDialogButton("Ok"), std::logic_error);
    EXPECT_THROW(port.choosePickerEntry("1"), std::logic_error);
    EXPECT_THROW(port.click(nullptr), std::invalid_argument);
    EXPECT_EQ(port.readTree().type, "");
}

}  // namespace
