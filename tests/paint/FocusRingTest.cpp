// Every focusable component shows that it has the focus: rendered unfocused and then focused through the
// headless port, it gains a ring along its edge that stands out 3:1 from what was there before and from
// what lies on either side of it, and nothing outside the component changes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <sstream>
#include <tuple>

#include "kit/port/ScreenRenderer.h"
#include "kit/ui/BoxLayout.h"
#include "kit/ui/Button.h"
#include "kit/ui/Container.h"
#include "kit/ui/FlowLayout.h"
#include "kit/ui/Form.h"
#include "kit/ui/Picker.h"
#include "kit/ui/Tabs.h"
#include "kit/ui/TextField.h"
#include "tests/paint/AppScreens.h"

using namespace painttest;

namespace {

using Pixels = std::vector<std::uint32_t>;

struct Screen {
    Pixels pixels;
    int width;
    int height;
    std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
};

struct Bounds {
    int x, y, w, h;
};

// WCAG contrast ratio of two 0x..RRGGBB colours.
double contrast(std::uint32_t a, std::uint32_t b) {
    auto luminance = [](std::uint32_t rgb) {
        auto linear = [&](int shift) {
            const double c = ((rgb >> shift) & 0xff) / 255.0;
            return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * linear(16) + 0.7152 * linear(8) + 0.0722 * linear(0);
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

bool near(std::uint32_t a, std::uint32_t b) {
    for (int shift : {0, 8, 16}) {
        if (std::abs(static_cast<int>((a >> shift) & 0xff) - static_cast<int>((b >> shift) & 0xff)) > 16)
            return false;
    }
    return true;
}

std::string hex(std::uint32_t rgb) {
    std::ostringstream out;
    out << std::hex << (rgb & 0xffffff);
    return out.str();
}

// What keeps the change between the two renderings from being a visible focus ring around r; empty
// when nothing does. Nothing outside r changes. Probed at a quarter, half and three quarters of each
// side, from the edge inwards: an outer band of at least two pixels of one colour that contrasts with
// the pixel beyond the edge (where the screen has one). On each side, at one probe at least (elsewhere
// the component's text may reach the ring), the band also contrasts with the pixel inside it, and two
// pixels of the ring contrast with what they showed unfocused.
std::string ringProblems(const Screen& before, const Screen& after, Bounds r) {
    constexpr double kVisible = 3.0;
    std::ostringstream problems;
    for (int y = 0; y < after.height; ++y) {
        for (int x = 0; x < after.width; ++x) {
            const bool inside = x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h;
            if (!inside && !near(before.at(x, y), after.at(x, y))) {
                problems << "pixel " << x << "," << y << " outside the component changed; ";
                y = after.height;
                break;
            }
        }
    }
    struct Side {
        const char* name;
        int x, y;    // the corner the side starts from, on the edge
        int ax, ay;  // along the side
        int length;
        int dx, dy;  // inwards
    };
    const Side sides[] = {
        {"top", r.x, r.y, 1, 0, r.w, 0, 1},
        {"bottom", r.x, r.y + r.h - 1, 1, 0, r.w, 0, -1},
        {"left", r.x, r.y, 0, 1, r.h, 1, 0},
        {"right", r.x + r.w - 1, r.y, 0, 1, r.h, -1, 0},
    };
    for (const Side& s : sides) {
        bool clearSomewhere = false;
        std::string unclear;
        for (int quarter = 1; quarter <= 3; ++quarter) {
            const int px = s.x + s.ax * s.length * quarter / 4;
            const int py = s.y + s.ay * s.length * quarter / 4;
            auto pixel = [&](const Screen& screen, int k) { return screen.at(px + k * s.dx, py + k * s.dy); };
            const std::uint32_t ring = pixel(after, 0);
            int run = 1;
            while (run < std::min(r.w, r.h) / 2 && near(pixel(after, run), ring)) ++run;
            std::ostringstream at;
            at << s.name << " " << quarter << "/4: ring " << hex(ring);
            if (run < 2) problems << at.str() << " is " << run << " pixel wide; ";
            if (after.contains(px - s.dx, py - s.dy) && contrast(ring, pixel(after, -1)) < kVisible)
                problems << at.str() << " against outside " << hex(pixel(after, -1)) << " is "
                         << contrast(ring, pixel(after, -1)) << ":1; ";
            // A ring of two bands may keep the outer one in the colour that was there; a ring over a
            // border of its own colour must be wider than the border.
            int changed = 0;
            for (int k = 0; k < 2 * run; ++k)
                changed += contrast(pixel(after, k), pixel(before, k)) >= kVisible;
            const bool standsOutInside = contrast(ring, pixel(after, run)) >= kVisible;
            if (changed >= 2 && standsOutInside) {
                clearSomewhere = true;
            } else {
                unclear += at.str() + " changes " + std::to_string(changed) + " pixels visibly, inside it " +
                           hex(pixel(after, run)) + "; ";
            }
        }
        if (!clearSomewhere) problems << unclear;
    }
    return problems.str();
}

Bounds boundsOnScreen(const kit::Component& c) {
    return {c.getAbsoluteX(), c.getAbsoluteY(), c.getWidth(), c.getHeight()};
}

// The first component under root, depth first, that matches.
std::shared_ptr<kit::Component> find(const std::shared_ptr<kit::Component>& root,
                                     const std::function<bool(const kit::Component&)>& matches) {
    if (matches(*root)) return root;
    if (auto* container = dynamic_cast<kit::Container*>(root.get())) {
        for (const auto& child : container->getChildren()) {
            if (auto found = find(child, matches)) return found;
        }
    }
    return nullptr;
}

// A focusable component of the application: the page it is on and how to find it there.
struct Stop {
    std::string name;
    int page;
    std::function<std::shared_ptr<kit::Component>(bandora::Bandora&)> locate;
};

const Stop kStops[] = {
    {"ServicePicker", 0, [](bandora::Bandora& app) { return app.getTypePicker(); }},
    {"ChannelField", 0, [](bandora::Bandora& app) { return app.getChannelField(); }},
    {"SubchannelPicker", 0, [](bandora::Bandora& app) { return app.getSubchannelPicker(); }},
    {"PromotionBanner", 0,
     [](bandora::Bandora& app) {
         return find(app.getTabs()->getTabComponentAt(0), [](const kit::Component& c) {
             return c.getComponentType() == "Button" && c.getParent()->getUIID() == "RadioContainer";
         });
     }},
    {"ShownTabButton", 0,
     [](bandora::Bandora& app) { return app.getTabs()->getTabsContainer()->getComponentAt(0); }},
    {"OtherTabButton", 0,
     [](bandora::Bandora& app) { return app.getTabs()->getTabsContainer()->getComponentAt(1); }},
    {"SearchButton", 1,
     [](bandora::Bandora& app) {
         return find(app.getFrequencySearchContainer(),
                     [](const kit::Component& c) { return c.getComponentType() == "Button"; });
     }},
    {"SearchField", 1, [](bandora::Bandora& app) { return app.getFrequencySearchField(); }},
};

void PrintTo(const Stop& stop, std::ostream* out) {
    *out << stop.name;
}

class AppFocus : public ::testing::TestWithParam<std::tuple<bool, Stop>> {};

TEST_P(AppFocus, ShowsAsARingThatStandsOut) {
    // Named rather than bound: lambdas below capture them.
    const bool shipped = std::get<0>(GetParam());
    const Stop& stop = std::get<1>(GetParam());
    testsupport::TempDir empty;
    AppOnScreen app(400, 720, shipped ? bundleDir() : empty.path());
    if (stop.page != 0) app.selectTab(stop.page);
    auto form = app.main().getForm();
    auto target = app.port().callOnEdt([&] { return stop.locate(app.main()); });
    ASSERT_NE(target, nullptr);
    app.port().runOnEdtAndWait([&] { form->setFocused(nullptr); });
    const Screen before{app.render(), 400, 720};
    // Reached as a keyboard user reaches it.
    for (int i = 0; i < 20 && app.port().callOnEdt([&] { return form->getFocused(); }) != target; ++i)
        app.port().pressKey(kit::Key::Tab);
    ASSERT_EQ(app.port().callOnEdt([&] { return form->getFocused(); }), target);
    const Screen after{app.render(), 400, 720};
    const std::string problems =
        ringProblems(before, after, app.port().callOnEdt([&] { return boundsOnScreen(*target); }));
    if (!problems.empty()) {
        const std::string name = std::string(shipped ? "shipped-" : "builtin-") + stop.name;
        const auto path = std::filesystem::temp_directory_path() / ("bandora-focus-" + name + ".png");
        writePng(path, after.pixels, after.width, after.height);
        ADD_FAILURE() << problems << "rendering left in " << path;
    }
}

INSTANTIATE_TEST_SUITE_P(Stops, AppFocus, ::testing::Combine(::testing::Bool(), ::testing::ValuesIn(kStops)),
                         [](const ::testing::TestParamInfo<std::tuple<bool, Stop>>& info) {
                             return std::string(std::get<0>(info.param) ? "Shipped" : "BuiltIn") +
                                    std::get<1>(info.param).name;
                         });

// Only what takes the keys shows the focus: under a message the field that keeps the form's focus looks
// as it would unfocused, and it shows the focus again once the message is closed.
TEST(FocusBeneathAMessage, TheFormBeneathShowsNone) {
    AppOnScreen app(400, 720, bundleDir());
    app.selectTab(1);
    auto field = app.main().getFrequencySearchField();
    app.search(field, "..");
    ASSERT_NE(app.port().getCurrentDialog(), nullptr);
    auto form = app.main().getForm();
    ASSERT_EQ(app.port().callOnEdt([&] { return form->getFocused(); }), field);
    EXPECT_FALSE(app.port().callOnEdt([&] { return field->hasFocus(); }));
    const Screen kept{app.render(), 400, 720};
    app.port().runOnEdtAndWait([&] { form->setFocused(nullptr); });
    const Screen unfocused{app.render(), 400, 720};
    const Bounds r = app.port().callOnEdt([&] { return boundsOnScreen(*field); });
    int differing = 0;
    for (int y = std::max(0, r.y - 4); y < std::min(720, r.y + r.h + 4); ++y) {
        for (int x = std::max(0, r.x - 4); x < std::min(400, r.x + r.w + 4); ++x)
            differing += !near(kept.at(x, y), unfocused.at(x, y));
    }
    EXPECT_EQ(differing, 0);
    app.port().runOnEdtAndWait([&] { form->setFocused(field); });
    app.port().pressDialogButton("Ok");
    EXPECT_TRUE(app.port().callOnEdt([&] { return field->hasFocus(); }));
}

// Colours the kit has to find a ring for: a component on a container on the form, each with its own
// background (or none).
struct Colours {
    std::string name;
    int formBg;
    int containerBg;  // -1: transparent
    int componentBg;  // -1: transparent
    int componentFg;
};

void PrintTo(const Colours& colours, std::ostream* out) {
    *out << colours.name;
}

class FocusColours : public ::testing::TestWithParam<Colours> {};

TEST_P(FocusColours, RingStandsOutOnBothSides) {
    const Colours& c = GetParam();
    kit::HeadlessPort port(kit::HeadlessPort::Options{240, 200});
    std::shared_ptr<kit::Button> button;
    std::shared_ptr<kit::Form> form;
    port.runOnEdtAndWait([&] {
        form = std::make_shared<kit::Form>("F", std::make_shared<kit::BoxLayout>(kit::BoxLayout::Y_AXIS));
        form->getStyle().setBgColor(c.formBg);
        form->getContentPane()->getStyle().setBgTransparency(0);
        auto row = std::make_shared<kit::Container>(std::make_shared<kit::FlowLayout>());
        auto paint = [](kit::Style& style, int bg) {
            style.setBgColor(std::max(bg, 0));
            style.setBgTransparency(bg < 0 ? 0 : 255);
        };
        paint(row->getStyle(), c.containerBg);
        row->getStyle().setPadding(8, 8, 8, 8);
        button = std::make_shared<kit::Button>("Go");
        for (kit::Style* style : {&button->getStyle(), &button->getSelectedStyle()}) {
            paint(*style, c.componentBg);
            style->setFgColor(c.componentFg);
            style->setPadding(6, 6, 10, 10);
            style->setBorder(nullptr);
        }
        row->addComponent(button);
        form->addComponent(row);
        form->show();
    });
    const Screen before{kit::renderScreen(port), 240, 200};
    port.runOnEdtAndWait([&] { form->setFocused(button); });
    const Screen after{kit::renderScreen(port), 240, 200};
    EXPECT_EQ(ringProblems(before, after, port.callOnEdt([&] { return boundsOnScreen(*button); })), "");
}

const Colours kColours[] = {
    {"LightPage", 0xf2f4f7, -1, 0xffffff, 0x0d47a1},
    {"DarkPage", 0x202020, 0x303030, 0x404040, 0xe0e0e0},
    {"TextColourTooFaintForARing", 0xffffff, 0xffffff, 0xffffff, 0xc0c0c0},
    {"FilledButtonOnALightPage", 0xf2f4f7, 0xf2f4f7, 0x1565c0, 0xffffff},
    {"LightButtonOnADarkCard", 0xffffff, 0x102030, 0xf0f0f0, 0x000000},
    {"TransparentAllTheWayDown", 0x1e1e1e, -1, -1, 0x808080},
};

INSTANTIATE_TEST_SUITE_P(Colours, FocusColours, ::testing::ValuesIn(kColours),
                         [](const ::testing::TestParamInfo<Colours>& info) { return info.param.name; });

}  // namespace
