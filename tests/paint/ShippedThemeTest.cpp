// The compiled theme as the application reads it: layered open, every named look present, the pictures
// at each density, and a compiler that refuses what the reader could not take.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "kit/graphics/Border.h"
#include "kit/graphics/Image.h"
#include "kit/port/HeadlessPort.h"
#include "resources/Resources.h"
#include "resources/ThemeTable.h"
#include "tests/paint/AppScreens.h"

namespace {

// Opens the bundle's theme on a fresh screen of the density; port holds that screen.
std::shared_ptr<kit::Resources> openShipped(std::unique_ptr<kit::HeadlessPort>& port, int density) {
    kit::HeadlessPort::Options options;
    options.density = density;
    options.resourceDirectory = painttest::bundleDir().string();
    // The previous port is destroyed before the new one is built, so two ports never exist at
    // once.
    port.reset();
    port = std::make_unique<kit::HeadlessPort>(options);
    // The last opened file is cached; each density reads it afresh.
    kit::Display::getInstance().dropSoftReferences();
    // Opened only after the new port and the dropped cache are in place, so the pictures it serves
    // are the ones the test expects for this density.
    return kit::Resources::openLayered("/theme");
}

}  // namespace

// A UI id counts as defined if any theme key starts with the id followed by a dot. rfind at
// position 0 tests only for a prefix, so "Label" does not match keys of "ChannelLabel".
TEST(ShippedThemeTest, DefinesEveryLookTheApplicationNames) {
    std::unique_ptr<kit::HeadlessPort> port;
    auto resources = openShipped(port, kit::Display::DENSITY_MEDIUM);
    ASSERT_EQ(resources->getThemeResourceNames(), std::vector<std::string>{"Theme"});
    auto theme = resources->getTheme("Theme");
    ASSERT_NE(theme, nullptr);
    for (const char* uiid : {"TypeContainer",
                             "ChannelContainer",
                             "SubchannelContainer",
                             "FrequencyContainer",
                             "CommentContainer",
                             "SmallLabel",
                             "TextField",
                             "TabsContainerLeft",
                             "TabLeft",
                             "RadioContainer",
                             "Label",
                             "ChannelLabel",
                             "ContainerText",
                             "ExactFrequencyLabel",
                             "NotExactFrequencyLabel",
                             "Form",
                             "Title",
                             "Tabs",
                             "Tab",
                             "Button",
                             "Picker",
                             "Dialog",
                             "PickerList",
                             "PickerListItem"}) {
        bool found = false;
        const std::string prefix = std::string(uiid) + ".";
        // The loop does not break, but once found is true the short-circuit skips further rfind
        // calls.
        for (const auto& key : theme->keys()) found = found || key.rfind(prefix, 0) == 0;
        EXPECT_TRUE(found) << uiid;
    }
    // Exact hits stand out from the others.
    EXPECT_NE(*theme->getText("ExactFrequencyLabel.fgColor"),
              *theme->getText("NotExactFrequencyLabel.fgColor"));
    // Checked first, because the next line dereferences the border.
    ASSERT_NE(theme->getBorder("TypeContainer.border"), nullptr);
    EXPECT_EQ(theme->getBorder("TypeContainer.border")->getType(), kit::Border::Type::Round);
}

// The icon width is expected to grow 18, 27, 36 and the banner width 320, 480, 640 with density.
// The banner's height is always a fifth of its width, so 64 at medium. HD is expected to get the
// same sizes as very high.
TEST(ShippedThemeTest, PicturesComeAtTheDensityOfTheScreen) {
    struct Case {
        int density;
        int icon;
        int bannerWidth;
    };
    std::unique_ptr<kit::HeadlessPort> port;
    for (const Case& c :
         {Case{kit::Display::DENSITY_MEDIUM, 18, 320}, Case{kit::Display::DENSITY_HIGH, 27, 480},
          Case{kit::Display::DENSITY_VERY_HIGH, 36, 640}, Case{kit::Display::DENSITY_HD, 36, 640}}) {
        auto resources = openShipped(port, c.density);
        auto icon = resources->getImage("pickericon.png");
        auto banner = resources->getImage("kelvaro.jpg");
        ASSERT_NE(icon, nullptr);
        ASSERT_NE(banner, nullptr);
        EXPECT_EQ(icon->getWidth(), c.icon) << c.density;
        EXPECT_EQ(banner->getWidth(), c.bannerWidth) << c.density;
        EXPECT_EQ(banner->getHeight(), c.bannerWidth / 5) << c.density;
    }
}

TEST(ShippedThemeTest, CompilerRefusesWhatTheReaderCannotTake) {
    testsupport::TempDir dir;
    struct Case {
        const char* line;
        const char* message;
    };
    for (const Case& c : {Case{"Button.opacity = 3", "no layout for a key"},
                          Case{"Button.fgColor = ff000000", "6 hexadecimal digits"},
                          Case{"Button.padding = 1 2 3", "top bottom left right"},
                          Case{"Button.border = dotted 1", "unknown border kind"},
                          Case{"Button.font = system huge", "unknown font word"}}) {
        const auto source = dir.path() / "theme.txt";
        // The ofstream is a temporary, so it is closed and flushed at the end of this statement,
        // before the compiler reads the file.
        std::ofstream(source) << "header 1 5\ntheme Theme\n" << c.line << "\n";
        const auto log = dir.path() / "log.txt";
        const std::string command = std::string(BANDORA_THEMEC) + " " + source.string() + " " +
                                    dir.path().string() + " " + (dir.path() / "out.res").string() + " 2> " +
                                    log.string();
        // std::system returns the command's status, and any non-zero value counts as a refusal.
        EXPECT_NE(std::system(command.c_str()), 0) << c.line;
        std::ifstream in(log);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_NE(text.find(":3: "), std::string::npos) << text;
        EXPECT_NE(text.find(c.message), std::string::npos) << text;
        EXPECT_FALSE(std::filesystem::exists(dir.path() / "out.res")) << c.line;
    }
}
