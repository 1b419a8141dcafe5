#include <dlfcn.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "kit/platform/Display.h"
#include "kit/platform/IOSImplementation.h"
#include "kit/services/AnalyticsService.h"
#include "kit/services/Preferences.h"
#include "kit/ui/Dialog.h"
#include "kit/ui/EventLoop.h"
#include "kit/ui/Form.h"
#include "kit/ui/Tabs.h"
#include "resources/UIManager.h"
#include "tests/app/AppHarness.h"
#include "tools/ResourceWriter.h"

using apptest::AppHarness;
using apptest::HarnessOptions;
using kit::Display;
using servicetest::LoopbackServer;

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

TEST(Startup, StopKeepsWhateverFormIsCurrent) {
    AppHarness h;
    h.launch();
    auto other = std::make_shared<kit::Form>("Other");
    h.port().runOnEdtAndWait([&] { other->show(); });
    h.port().enterBackground();
    EXPECT_EQ(h.app()->getCurrent(), other);
    EXPECT_EQ(current(), other);
}

TEST(Startup, ADialogClosedInTheBackgroundCanBeShownAndClosedAgain) {
    AppHarness h;
    h.launch();
    auto form = h.main().getForm();
    h.port().runOnEdtAndWait([&] { h.main().getTabs()->setSelectedIndex(1); });
    h.setText(h.main().getFrequencySearchField(), "..");
    h.pressButton(h.searchButton(h.main().getFrequencySearchContainer()));
    auto dialog = h.port().getCurrentDialog();
    ASSERT_NE(dialog, nullptr);

    h.port().enterBackground();
    EXPECT_EQ(h.app()->getCurrent(), dialog);
    // The Ok press still queued when the window went away closes the dialog before the return.
    h.pressOk();
    EXPECT_EQ(current(), form);

    h.port().enterForeground();
    EXPECT_EQ(current(), dialog);
    h.pressOk();
    EXPECT_EQ(current(), form);
    EXPECT_EQ(h.port().getCurrentDialog(), nullptr);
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
    // One line: the failure's own text, then where the file was looked for.
    EXPECT_EQ(log, "bandora-free: theme not installed, using the built-in theme: /theme.res not found (/theme.res in " +
                       h.resourceDir().string() + " does not exist)\n");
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

TEST(Startup, TheFirstFrameWaitsForNoVisitRegistrationOrPreferencesWrite) {
    LoopbackServer registration(LoopbackServer::reply(200, "OK", std::string(8, '\x02')));
    HarnessOptions options;
    options.registrationUrl = registration.url("");
    AppHarness h(options);
    const auto preferencesFile = h.preferencesDir() / "preferences";
    bool painted = false;
    std::string firstTitle;
    bool preferencesWrittenBeforeFrame = true;
    bool networkLibraryBeforeFrame = true;
    h.port().runOnEdtAndWait([&] {
        kit::EventLoop::current()->setPainter([&](kit::Form& form, const std::optional<kit::ScreenRect>&) {
            if (painted) return;
            painted = true;
            firstTitle = form.getTitle();
            preferencesWrittenBeforeFrame = std::filesystem::exists(preferencesFile);
            // Both addresses are set, and checked, before this frame; loading the library is not.
            networkLibraryBeforeFrame = ::dlopen("libcurl.so.4", RTLD_NOW | RTLD_NOLOAD) != nullptr;
            // Goes to the network queue behind anything start-up queued before this frame.
            kit::AnalyticsService::visit("first frame", "");
        });
    });
    h.launch();
    h.drainNetwork();

    EXPECT_EQ(firstTitle, "Bandora");
    EXPECT_FALSE(preferencesWrittenBeforeFrame);
    EXPECT_FALSE(networkLibraryBeforeFrame);
    // The steps still come in their own order, once the frame is there.
    EXPECT_EQ(h.takeVisits(), (std::vector<std::string>{"first frame", "BandoraFree Home page"}));
    EXPECT_EQ(registration.requests().size(), 1u);
    EXPECT_FALSE(kit::Preferences::get("kit_first_time_req", true));
    EXPECT_EQ(kit::Preferences::get("DeviceId__$", 0), 0x0202020202020202);
}

TEST(Startup, APreferencesPathThatIsAFifoStartsWithEmptyPreferencesAndOneWarning) {
    AppHarness h;
    const auto fifo = h.preferencesDir() / "preferences";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    testing::internal::CaptureStderr();
    bool launched = true;
    try {
        h.launch();
    } catch (const std::runtime_error&) {
        // Free an EDT stuck opening the fifo, so that the failure shows instead of a hang.
        launched = false;
        ::close(::open(fifo.c_str(), O_WRONLY | O_NONBLOCK));
    }
    h.drainNetwork();
    std::string log = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(launched) << log;
    EXPECT_EQ(current(), h.main().getForm());
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
    EXPECT_NE(log.find("not a regular file"), std::string::npos) << log;
    EXPECT_EQ(h.takeVisits(), std::vector<std::string>{"BandoraFree Home page"});
    // The first launch goes on as one: the flag is cleared in a regular file.
    EXPECT_FALSE(kit::Preferences::get("kit_first_time_req", true));
    EXPECT_TRUE(std::filesystem::is_regular_file(fifo));
}

}  // namespace
