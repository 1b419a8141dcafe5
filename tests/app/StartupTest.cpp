#include <gtest/gtest.h>

#include "kit/platform/Display.h"
#include "kit/platform/IOSImplementation.h"
#include "kit/ui/Form.h"
#include "kit/ui/Tabs.h"
#include "resources/UIManager.h"
#include "tests/app/AppHarness.h"
#include "tools/ResourceWriter.h"

using apptest::AppHarness;
using apptest::HarnessOptions;
using kit::Display;

namespace {

std::shared_ptr<kit::Form> current() {
    return Display::getInstance().getCurrent();
}

TEST(Startup, FirstLaunchSetsPropertiesThemeAnalyticsAndShowsChannelPage) {
    ::setenv("BANDORA_BUNDLE_ID", "org.example.test", 1);
    AppHarness h;
    h.launch();
    auto& display = Display::getInstance();
    EXPECT_EQ(display.getProperty("build_key", ""), "f3a07c2e-1d9b-47e5-8c2f-0e5b9d7a13c4");
    EXPECT_EQ(display.getProperty("package_name", ""), "org.example.test");
    EXPECT_EQ(display.getProperty("built_by_user", ""), "developer@bandora.example");
    EXPECT_EQ(display.getProperty("AppVersion", ""), "1.7");
    EXPECT_EQ(display.getProperty("AppName", ""), "Bandora Free");
    EXPECT_EQ(display.getProperty("adPaddingBottom", ""), "9");

    EXPECT_EQ(kit::UIManager::getInstance().getComponentStyle("SmallLabel").getFgColor(), 0x555555);
    EXPECT_EQ(kit::IOSImplementation::getIosMode(), "auto");
    EXPECT_EQ(kit::IOSImplementation::getMainClass(), std::static_pointer_cast<void>(h.app()));

    EXPECT_EQ(h.takeVisits(), std::vector<std::string>{"BandoraFree Home page"});
    auto& main = h.main();
    EXPECT_EQ(current(), main.getForm());
    EXPECT_EQ(main.getForm()->getTitle(), "Bandora");
    EXPECT_EQ(h.port().callOnEdt([&] { return main.getTabs()->getSelectedIndex(); }), 0);
    EXPECT_FALSE(h.stub()->isStopped());
}

TEST(Startup, BackgroundThenForegroundShowsTheKeptFormAgain) {
    AppHarness h;
    h.launch();
    h.takeVisits();
    auto mainObject = h.app()->getMainForm();
    auto form = mainObject->getForm();

    h.port().enterBackground();
    EXPECT_TRUE(h.stub()->isStopped());
    EXPECT_EQ(h.app()->getCurrent(), form);

    // Something else is shown meanwhile, and a property is changed; a run puts both back.
    h.port().runOnEdtAndWait([] {
        std::make_shared<kit::Form>("Other")->show();
        Display::getInstance().setProperty("AppVersion", "changed");
    });
    h.port().enterForeground();
    EXPECT_EQ(current(), form);
    EXPECT_EQ(Display::getInstance().getProperty("AppVersion", ""), "1.7");
    EXPECT_EQ(h.app()->getMainForm(), mainObject);
    EXPECT_TRUE(h.takeVisits().empty());
    EXPECT_TRUE(h.stub()->isStopped());

    // Every later return to the foreground runs again, because stopped is never cleared.
    h.port().runOnEdtAndWait([] { Display::getInstance().setProperty("AppVersion", "changed"); });
    h.port().enterForeground();
    EXPECT_EQ(Display::getInstance().getProperty("AppVersion", ""), "1.7");
}

TEST(Startup, InactiveAndActiveAgainWithoutBackgroundQueuesNothing) {
    AppHarness h;
    h.launch();
    h.port().runOnEdtAndWait([] { Display::getInstance().setProperty("AppVersion", "changed"); });
    h.port().resignActive();
    h.port().becomeActive();
    h.port().enterForeground();  // not stopped: nothing happens
    EXPECT_EQ(Display::getInstance().getProperty("AppVersion", ""), "changed");
    EXPECT_FALSE(h.stub()->isStopped());
}

TEST(Startup, TerminationStopsOnlyWhenNotStoppedBefore) {
    {
        AppHarness h;
        h.launch();
        h.port().terminate();
        EXPECT_TRUE(h.stub()->isStopped());
        EXPECT_EQ(h.app()->getCurrent(), h.main().getForm());
    }
}

TEST(Startup, TerminationAfterBackgroundOnlyDestroys) {
    AppHarness h;
    h.launch();
    h.port().enterBackground();
    auto other = std::make_shared<kit::Form>("Other");
    h.port().runOnEdtAndWait([&] { other->show(); });
    h.port().terminate();
    // stop did not run again: the form kept at the background is still the kept one.
    EXPECT_EQ(h.app()->getCurrent(), h.main().getForm());
}

TEST(Startup, EveryUrlIsAccepted) {
    AppHarness h;
    h.launch();
    EXPECT_TRUE(h.port().handUrl("bandora://open", "com.example.caller"));
    EXPECT_TRUE(h.port().handUrl("", ""));
}

TEST(Startup, CallbacksBeforeTheFirstRunDoNothing) {
    auto stub = std::make_shared<bandorafree::BandoraStub>();
    stub->applicationDidEnterBackground();
    stub->applicationWillTerminate();
    stub->applicationWillEnterForeground();
    stub->applicationDidBecomeActive();
    EXPECT_TRUE(stub->shouldApplicationHandleURL("x://y", "z"));
    EXPECT_FALSE(stub->isStopped());
    EXPECT_EQ(stub->getApp(), nullptr);
}

TEST(Startup, MissingThemeFileIsReportedAndTheFormUsesTheBuiltInTheme) {
    HarnessOptions options;
    options.withTheme = false;
    AppHarness h(options);
    testing::internal::CaptureStderr();
    h.launch();
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("theme not installed"), std::string::npos) << log;
    EXPECT_EQ(current(), h.main().getForm());
    EXPECT_EQ(h.takeVisits(), std::vector<std::string>{"BandoraFree Home page"});
}

TEST(Startup, AThemeFileWithoutThemeIsReportedAndStartUpGoesOn) {
    AppHarness h;
    restool::ResourceWriter writer;
    writer.header(1, 6).data("notes", {1, 2, 3});
    writer.writeTo(h.resourceDir() / "theme.res");
    testing::internal::CaptureStderr();
    h.launch();
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("holds no theme"), std::string::npos) << log;
    EXPECT_EQ(current(), h.main().getForm());
}

}  // namespace
