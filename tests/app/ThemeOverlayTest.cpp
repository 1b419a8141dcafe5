// Overlay files beside the theme file: start-up installs the theme read through them, and the
// promotion rows take their image from the same layered reading.
#include <gtest/gtest.h>

#include <sstream>

#include "kit/graphics/Image.h"
#include "kit/platform/Display.h"
#include "kit/ui/Button.h"
#include "kit/ui/Container.h"
#include "kit/ui/Form.h"
#include "kit/ui/Tabs.h"
#include "resources/UIManager.h"
#include "tests/app/AppHarness.h"
#include "tools/ResourceWriter.h"

using apptest::AppHarness;
using kit::Container;
using kit::Display;

namespace {

std::shared_ptr<kit::Button> promotionButton(const std::shared_ptr<Container>& page) {
    auto row = std::dynamic_pointer_cast<Container>(page->getComponentAt(page->getComponentCount() - 1));
    return std::dynamic_pointer_cast<kit::Button>(row->getComponentAt(0));
}

std::vector<std::shared_ptr<kit::Button>> promotionButtons(bandora::Bandora& main) {
    auto channelPage = std::dynamic_pointer_cast<Container>(main.getTabs()->getTabComponentAt(0));
    return {promotionButton(channelPage), promotionButton(main.getFrequencyTab())};
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

// A bitmap font whose glyph table cannot be cut from its strip: the file is well formed, the record
// is not.
restool::VersionedFontRecord brokenBitmapFont() {
    restool::VersionedFontRecord font;
    font.bitmap = restool::BitmapFontRecord{apptest::testImage("pickericon.png", 4, 3),
                                            restool::GlyphTable{{0, -2}, {2, 2}, "ab"}, 0};
    return font;
}

TEST(ThemeOverlay, AGoodOverlayReplacesTheThemeAndThePromotionImage) {
    ::setenv("BANDORA_SHOP_DOMAIN", "kelvaro.example", 1);
    AppHarness h;
    restool::ThemeRecord theme;
    theme.color("SmallLabel.fgColor", 0x123456);
    restool::ResourceWriter overlay;
    overlay.header(1, 6)
        .image("kelvaro.jpg", apptest::testImage("pickericon.png", 4, 3))
        .theme("Theme", theme);
    overlay.writeTo(h.resourceDir() / "theme_desktop.ovr");
    testing::internal::CaptureStderr();
    h.launch();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

    EXPECT_EQ(kit::UIManager::getInstance().getComponentStyle("SmallLabel").getFgColor(), 0x123456);
    for (const auto& button : promotionButtons(h.main())) {
        h.port().runOnEdtAndWait([&] {
            ASSERT_NE(button->getIcon(), nullptr);
            EXPECT_EQ(button->getIcon()->getWidth(), 4);
            EXPECT_EQ(button->getText(), "");
        });
    }
}

// A record that fails in the base file or in an overlay: either way one line is printed, nothing of the
// file's theme is installed and both promotion rows fall back to their text.
struct BrokenFile {
    const char* file;
    bool withThemeAndImage;
};

void PrintTo(const BrokenFile& broken, std::ostream* out) {
    *out << broken.file;
}

class BrokenThemeFile : public testing::TestWithParam<BrokenFile> {};

TEST_P(BrokenThemeFile, IsOneLineAndStartUpGoesOnInTheBuiltInTheme) {
    ::setenv("BANDORA_SHOP_DOMAIN", "kelvaro.example", 1);
    AppHarness h;
    restool::ResourceWriter broken;
    broken.header(1, 6);
    if (GetParam().withThemeAndImage) {
        restool::ThemeRecord theme;
        theme.color("SmallLabel.fgColor", 0x555555);
        broken.image("kelvaro.jpg", apptest::testImage("kelvaro.jpg", 10, 20)).theme("Theme", theme);
    }
    broken.font("Broken", brokenBitmapFont());
    broken.writeTo(h.resourceDir() / GetParam().file);
    testing::internal::CaptureStderr();
    h.launch();
    auto log = lines(testing::internal::GetCapturedStderr());

    ASSERT_EQ(log.size(), 1u) << testing::PrintToString(log);
    EXPECT_EQ(log[0],
              "bandora-free: theme not installed, using the built-in theme: Bitmap font Broken: negative "
              "offset or width at glyph 1");
    EXPECT_EQ(Display::getInstance().getCurrent(), h.main().getForm());
    EXPECT_FALSE(kit::UIManager::getInstance().getThemeProps().contains("SmallLabel.fgColor"));
    for (const auto& button : promotionButtons(h.main())) {
        h.port().runOnEdtAndWait([&] {
            EXPECT_EQ(button->getIcon(), nullptr);
            EXPECT_EQ(button->getText(), "Portofoons: kelvaro.example");
        });
    }
}

INSTANTIATE_TEST_SUITE_P(ThemeOverlay, BrokenThemeFile,
                         testing::Values(BrokenFile{"theme_desktop.ovr", false},
                                         BrokenFile{"theme.res", true}),
                         [](const testing::TestParamInfo<BrokenFile>& info) {
                             return std::string(info.param.withThemeAndImage ? "BaseFile" : "Overlay");
                         });

}  // namespace
