// The headless port's rendering of the application's main states against reviewed PNGs. Set
// BANDORA_UPDATE_GOLDENS=1 to write the PNGs afresh (then look at them before committing).
#include <gtest/gtest.h>

#include <cstdlib>

#include "kit/ui/Picker.h"
#include "tests/paint/AppScreens.h"

using namespace painttest;

namespace {

// Pixels beyond the per-channel margin that a golden comparison forgives.
constexpr std::size_t NOISE_PIXELS = 0;

}  // namespace

class GoldenTest : public ::testing::TestWithParam<Scenario> {};

TEST_P(GoldenTest, ScreenMatchesTheReviewedImage) {
    const Scenario& scenario = GetParam();
    AppOnScreen app(scenario.width, scenario.height);
    scenario.reach(app);
    std::vector<std::uint32_t> pixels = app.render();
    const auto golden = testsupport::dataDir() / "golden" / (scenario.name + ".png");
    if (const char* update = std::getenv("BANDORA_UPDATE_GOLDENS"); update && std::string(update) == "1") {
        writePng(golden, pixels, scenario.width, scenario.height);
        GTEST_SKIP() << "wrote " << golden;
    }
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> expected = readPng(golden, width, height);
    ASSERT_EQ(width, scenario.width);
    ASSERT_EQ(height, scenario.height);
    const std::size_t differing = differingPixels(pixels, expected);
    if (differing > NOISE_PIXELS) {
        const auto actual =
            std::filesystem::temp_directory_path() / ("bandora-" + scenario.name + "-actual.png");
        writePng(actual, pixels, scenario.width, scenario.height);
        ADD_FAILURE() << scenario.name << ": " << differing << " pixels differ; rendering left in " << actual;
    }
}

// The screens are rendered the same way every time (same fonts, same painter), so the per-channel
// margin of differingPixels is all the noise there is; a caption of two letters alone is over a
// hundred pixels, and a budget in per cent of the screen let whole captions vanish unnoticed.
TEST(GoldenTolerance, ACaptionOfTwoLettersGoingBlankIsNotNoise) {
    AppOnScreen app(400, 720);
    const std::vector<std::uint32_t> before = app.render();
    EXPECT_LE(differingPixels(before, app.render()), NOISE_PIXELS);
    auto picker = app.main().getTypePicker();
    app.port().runOnEdtAndWait([&] {
        ASSERT_EQ(picker->getText(), "CB");
        picker->setText("");
    });
    EXPECT_GT(differingPixels(before, app.render()), NOISE_PIXELS);
}

INSTANTIATE_TEST_SUITE_P(Screens, GoldenTest, ::testing::ValuesIn(scenarios()),
                         [](const ::testing::TestParamInfo<Scenario>& info) {
                             std::string name = info.param.name;
                             for (char& c : name) {
                                 if (c == '-') c = '_';
                             }
                             return name;
                         });
