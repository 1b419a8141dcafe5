// The headless port's rendering of the application's main states against reviewed PNGs. Set
// BANDORA_UPDATE_GOLDENS=1 to write the PNGs afresh (then look at them before committing).
#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/paint/AppScreens.h"

using namespace painttest;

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
    const double fraction = differingFraction(pixels, expected);
    if (fraction > 0.01) {
        const auto actual =
            std::filesystem::temp_directory_path() / ("bandora-" + scenario.name + "-actual.png");
        writePng(actual, pixels, scenario.width, scenario.height);
        ADD_FAILURE() << scenario.name << ": " << fraction * 100 << " % of pixels differ; rendering left in "
                      << actual;
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, GoldenTest, ::testing::ValuesIn(scenarios()),
                         [](const ::testing::TestParamInfo<Scenario>& info) {
                             std::string name = info.param.name;
                             for (char& c : name) {
                                 if (c == '-') c = '_';
                             }
                             return name;
                         });
