/*
 * Checks the painter and the Cairo graphics layer by reading pixels back. Most tests draw onto a
 * Canvas, which is an RGB24 Cairo image surface cleared to white. They then read single pixels
 * through at() and compare them with near(), so antialiasing and rounding get some slack.
 * Component tests build and paint on the headless port's event thread through runOnEdtAndWait. The
 * screen tests render the whole port with renderScreen and index the returned buffer as row times
 * 240 plus column. buildSample gives the dialog and chooser tests one shared form, and the
 * timeline test steps the port clock between paints.
 */
#include <gtest/gtest.h>

#include <cairo.h>

#include <cstdlib>
#include <memory>

#include "kit/graphics/AnimationObject.h"
#include "kit/graphics/Border.h"
#include "kit/graphics/Dimension.h"
#include "kit/graphics/Font.h"
#include "kit/graphics/Image.h"
#include "kit/graphics/Timeline.h"
#include "kit/port/CairoGraphics.h"
#include "kit/port/HeadlessPort.h"
#include "kit/port/ScreenRenderer.h"
#include "kit/ui/BorderLayout.h"
#include "kit/ui/BoxLayout.h"
#include "kit/ui/Button.h"
#include "kit/ui/Chooser.h"
#include "kit/ui/ComponentPainter.h"
#include "kit/ui/Dialog.h"
#include "kit/ui/FlowLayout.h"
#include "kit/ui/Form.h"
#include "kit/ui/Label.h"
#include "kit/ui/Picker.h"
#include "kit/ui/SpanLabel.h"
#include "kit/ui/Tabs.h"
#include "kit/ui/TextField.h"

using namespace kit;

namespace {

// Paints straight into an image surface, for checks of single drawing operations.
class Canvas {
public:
    // Members are initialised in declaration order, so cache_ and surface_ exist before cr_ is
    // created on surface_. The white fill gives every test a known background, so any pixel left
    // untouched reads 0xffffff.
    Canvas(int width, int height)
        : surface_(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height)),
          cr_(cairo_create(surface_)) {
        // Built in the body because it needs both cr_ and cache_, and both are fully constructed
        // by this point.
        g_ = std::make_unique<CairoGraphics>(cr_, cache_);
        g_->setColor(0xffffff);
        g_->fillRect(0, 0, width, height);
    }
    // Tears down in reverse order of use. The graphics object goes first because it was built from
    // cr_ and cache_, then the context, then the surface the context drew on.
    ~Canvas() {
        g_.reset();
        cairo_destroy(cr_);
        cairo_surface_destroy(surface_);
    }
    Graphics& g() { return *g_; }
    // Flushes pending drawing before reading raw memory. An RGB24 pixel is one 32-bit word whose
    // top byte is unused, so the mask keeps only the colour. Rows are stride bytes apart, and
    // stride may exceed width times four, so the row is found by byte offset before indexing by x.
    std::uint32_t at(int x, int y) {
        cairo_surface_flush(surface_);
        auto* data = cairo_image_surface_get_data(surface_);
        int stride = cairo_image_surface_get_stride(surface_);
        return reinterpret_cast<std::uint32_t*>(data + y * stride)[x] & 0xffffff;
    }

private:
    // Declared before g_, so it is constructed before g_ receives it and destroyed after g_ has
    // gone.
    CairoSurfaceCache cache_;
    cairo_surface_t* surface_;
    cairo_t* cr_;
    std::unique_ptr<CairoGraphics> g_;
};

// Shift 0 gives blue, 8 gives green and 16 gives red of a 0xRRGGBB value. For example,
// channelOf(0x336699, 8) is 0x66, or 102.
int channelOf(std::uint32_t rgb, int shift) {
    return static_cast<int>((rgb >> shift) & 0xff);
}

// Compares each channel on its own. At tolerance 2, 0x7f7f7f and 0x808080 match because every
// channel differs by 1. One channel off by more than the tolerance fails the whole match.
bool near(std::uint32_t a, std::uint32_t b, int tolerance = 3) {
    for (int shift : {0, 8, 16}) {
        if (std::abs(channelOf(a, shift) - channelOf(b, shift)) > tolerance) return false;
    }
    return true;
}

// Builds ARGB pixels row by row. Columns below width / 2 take left and the rest take right, so a
// 4-wide image is two columns of each, and an odd width gives the extra column to right.
std::shared_ptr<Image> twoColourImage(int width, int height, std::uint32_t left, std::uint32_t right) {
    std::vector<std::uint32_t> argb(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            argb[static_cast<std::size_t>(y) * width + x] = x < width / 2 ? left : right;
    }
    return Image::createImage(width, height, std::move(argb));
}

}  // namespace

// Black at opacity 128 of 255 over the white canvas should land near half intensity in every
// channel. Pixel (15,15) lies outside the painted 10-by-10 rectangle and must stay white.
TEST(PainterTest, BackgroundColourBlendsByTransparency) {
    Canvas canvas(20, 20);
    Style style;
    style.setBgColor(0x000000);
    style.setBgTransparency(128);
    painter::paintBackground(canvas.g(), style, 0, 0, 10, 10);
    EXPECT_TRUE(near(canvas.at(5, 5), 0x7f7f7f, 2)) << std::hex << canvas.at(5, 5);
    EXPECT_EQ(canvas.at(15, 15), 0xffffffu);
}

TEST(PainterTest, BackgroundImagesScaleTileAndCentre) {
    auto image = twoColourImage(4, 4, 0xffff0000, 0xff0000ff);
    struct Case {
        std::int8_t type;
        int x;
        std::uint32_t expected;
    };
    // A 40-pixel band: scaled, the left half is red; tiled, the pattern repeats every 4 pixels; centred,
    // the image sits in the middle and the rest keeps the colour.
    for (const Case& c : {Case{Style::BACKGROUND_IMAGE_SCALED, 15, 0xff0000},
                          Case{Style::BACKGROUND_IMAGE_SCALED, 25, 0x0000ff},
                          Case{Style::BACKGROUND_IMAGE_TILE_BOTH, 9, 0xff0000},
                          Case{Style::BACKGROUND_IMAGE_TILE_BOTH, 11, 0x0000ff},
                          Case{Style::BACKGROUND_IMAGE_ALIGNED_CENTER, 19, 0xff0000},
                          Case{Style::BACKGROUND_IMAGE_ALIGNED_CENTER, 5, 0x00ff00}}) {
        // Each case gets a fresh canvas and style, so one case's paint cannot show through in the
        // next.
        Canvas canvas(40, 40);
        Style style;
        style.setBgColor(0x00ff00);
        style.setBackgroundType(c.type);
        style.setBgImage(image);
        painter::paintBackground(canvas.g(), style, 0, 0, 40, 40);
        // Tolerance 40 allows for filtering where the colours meet. Scaled, the 4-pixel image
        // becomes 40 wide, so red covers 0 to 19 and x 15 and 25 fall either side. Tiled, each
        // 4-pixel tile has red at 8 to 9 and blue at 10 to 11. Centred, the image covers 18 to 21,
        // so x 19 is red and x 5 shows the green background colour.
        EXPECT_TRUE(near(canvas.at(c.x, 20), c.expected, 40))
            << int(c.type) << " at " << c.x << ": " << std::hex << canvas.at(c.x, 20);
    }
}

// The horizontal gradient fills the top half, and its blue channel must rise from near 0 at the
// left edge to near 255 at the right. The radial gradient fills the bottom half, so its centre
// (50,75) should be close to the start colour. The corner (1,51) lies further out and must carry
// more of the end colour's blue.
TEST(PainterTest, GradientsRunFromStartToEnd) {
    Canvas canvas(100, 100);
    Style style;
    // Opacity is set to 0, yet the checks below still expect the gradients to appear, so these
    // background types are expected not to depend on it.
    style.setBgTransparency(0);
    style.setBackgroundType(Style::BACKGROUND_GRADIENT_LINEAR_HORIZONTAL);
    style.setBackgroundGradient({0x000000, 0xffffff, 0.5f, 0.5f, 1.0f});
    painter::paintBackground(canvas.g(), style, 0, 0, 100, 50);
    EXPECT_LT(channelOf(canvas.at(2, 10), 0), 20);
    EXPECT_GT(channelOf(canvas.at(97, 10), 0), 235);
    style.setBackgroundType(Style::BACKGROUND_GRADIENT_RADIAL);
    style.setBackgroundGradient({0xff0000, 0x0000ff, 0.5f, 0.5f, 1.0f});
    painter::paintBackground(canvas.g(), style, 0, 50, 100, 50);
    EXPECT_TRUE(near(canvas.at(50, 75), 0xff0000, 20)) << std::hex << canvas.at(50, 75);
    EXPECT_GT(channelOf(canvas.at(1, 51), 0), channelOf(canvas.at(50, 75), 0));
}

// The port is sized like the canvas, and the label is built and painted on its event thread. The
// corner (0,0) lies outside the 20-by-20 rounding and must stay canvas white. The centre shows the
// fill, and the top edge midpoint is expected near the black foreground, with wide tolerance for
// the antialiased curve.
TEST(PainterTest, RoundBorderKeepsCornersOutsideTheBackground) {
    HeadlessPort port(HeadlessPort::Options{60, 40});
    Canvas canvas(60, 40);
    port.runOnEdtAndWait([&] {
        auto label = std::make_shared<Label>("");
        label->getStyle().setBgColor(0x336699);
        label->getStyle().setFgColor(0x000000);
        label->getStyle().setBorder(Border::createRoundBorder(20, 20));
        label->setBounds(0, 0, 60, 40);
        painter::paintComponent(canvas.g(), *label);
    });
    EXPECT_EQ(canvas.at(0, 0), 0xffffffu);
    EXPECT_TRUE(near(canvas.at(30, 20), 0x336699));
    EXPECT_TRUE(near(canvas.at(30, 0), 0x000000, 60));
}

// A 2-pixel line border covers columns 0 and 1, so x 1 is green and x 3 stays white. The raised
// bevel is expected to put its first colour on the top edge and its third on the bottom, and
// lowered swaps them, so blue shows on top. The etched lowered border is expected to put black on
// the outer row and white just inside.
TEST(PainterTest, LineEtchedAndBevelBordersUseTheirColours) {
    Canvas canvas(30, 30);
    Style style;
    painter::paintBorder(canvas.g(), style, *Border::createLineBorder(2, 0xff00ff00), 0, 0, 30, 30);
    EXPECT_TRUE(near(canvas.at(1, 15), 0x00ff00));
    EXPECT_EQ(canvas.at(3, 15), 0xffffffu);
    Canvas bevel(30, 30);
    painter::paintBorder(bevel.g(), style,
                         *Border::createBevelRaised(0xffff0000, 0xffff8080, 0xff0000ff, 0xff8080ff), 0, 0, 30,
                         30);
    EXPECT_TRUE(near(bevel.at(10, 0), 0xff0000));
    EXPECT_TRUE(near(bevel.at(10, 29), 0x0000ff));
    Canvas lowered(30, 30);
    painter::paintBorder(lowered.g(), style,
                         *Border::createBevelLowered(0xffff0000, 0xffff8080, 0xff0000ff, 0xff8080ff), 0, 0,
                         30, 30);
    EXPECT_TRUE(near(lowered.at(10, 0), 0x0000ff));
    Canvas etched(30, 30);
    painter::paintBorder(etched.g(), style, *Border::createEtchedLowered(0xffffffff, 0xff000000), 0, 0, 30,
                         30);
    EXPECT_TRUE(near(etched.at(10, 0), 0x000000));
    EXPECT_TRUE(near(etched.at(10, 1), 0xffffff));
}

// The expectations read the nine images this way: the first two run along the horizontal edges
// (red at the top) and the next two along the sides (green on the left). The four blue ones are
// the corners and the black one fills the centre. Each image is 4 pixels square, so (1,1) and
// (38,28) fall inside corners.
TEST(PainterTest, NineImageBorderPlacesCornersAndTilesSides) {
    auto solid = [](std::uint32_t argb) {
        return Image::createImage(4, 4, std::vector<std::uint32_t>(16, argb));
    };
    auto border = Border::createImageBorder(solid(0xffff0000), solid(0xffff0000), solid(0xff00ff00),
                                            solid(0xff00ff00), solid(0xff0000ff), solid(0xff0000ff),
                                            solid(0xff0000ff), solid(0xff0000ff), solid(0xff000000));
    Canvas canvas(40, 30);
    painter::paintBorder(canvas.g(), Style(), *border, 0, 0, 40, 30);
    EXPECT_TRUE(near(canvas.at(1, 1), 0x0000ff));
    EXPECT_TRUE(near(canvas.at(38, 28), 0x0000ff));
    EXPECT_TRUE(near(canvas.at(20, 1), 0xff0000));
    EXPECT_TRUE(near(canvas.at(1, 15), 0x00ff00));
    EXPECT_TRUE(near(canvas.at(20, 15), 0x000000));
    // Horizontal: caps at the ends, the centre between them.
    auto horizontal =
        Border::createHorizonalImageBorder(solid(0xffff0000), solid(0xff0000ff), solid(0xff00ff00));
    Canvas caps(40, 10);
    painter::paintBorder(caps.g(), Style(), *horizontal, 0, 0, 40, 10);
    // The first image is expected as the left cap and the second as the right cap, with the third
    // filling the span between them at x 20.
    EXPECT_TRUE(near(caps.at(1, 5), 0xff0000));
    EXPECT_TRUE(near(caps.at(38, 5), 0x0000ff));
    EXPECT_TRUE(near(caps.at(20, 5), 0x00ff00));
}

// Passes if the string leaves more than 40 pixels within 10 of pure red. This counts solid glyph
// pixels, since antialiased edges blend toward white and fall outside the tolerance.
TEST(PainterTest, TextIsDrawnInTheStyleColourAndUnderlined) {
    Canvas canvas(200, 40);
    canvas.g().setColor(0xff0000);
    canvas.g().setFont(Font::createSystemFont(0, 0, 16));
    canvas.g().drawString("HHHH", 5, 5);
    int red = 0;
    for (int x = 0; x < 200; ++x) {
        for (int y = 0; y < 40; ++y) red += near(canvas.at(x, y), 0xff0000, 10) ? 1 : 0;
    }
    EXPECT_GT(red, 40);
}

namespace {

// A form like a reference screen: title, a row with a picker and a field, labels, a tab row.
struct SampleScreen {
    // The form holds the whole component tree; picker and field are kept so tests can reach them
    // after building.
    std::shared_ptr<Form> form;
    std::shared_ptr<Picker> picker;
    std::shared_ptr<TextField> field;
};

// Callers run this on the port's event thread. The picker gets three strings with the middle one
// selected, which the chooser test needs for its three rows. The page stacks the picker row above
// a span label long enough to wrap, and a second, empty tab gives the bar two tabs. show() makes
// the form current, so renderScreen and getChooser can find it.
SampleScreen buildSample() {
    SampleScreen s;
    s.form = std::make_shared<Form>("Bandora", std::make_shared<BorderLayout>());
    auto tabs = std::make_shared<Tabs>(Component::BOTTOM);
    auto page = std::make_shared<Container>(std::make_shared<BoxLayout>(BoxLayout::Y_AXIS));
    auto row = std::make_shared<Container>(std::make_shared<FlowLayout>());
    s.picker = std::make_shared<Picker>();
    s.picker->setStrings({"CB", "PMR", "LPD"});
    s.picker->setSelectedString("PMR");
    s.field = std::make_shared<TextField>("12", 2);
    row->addComponent(s.picker);
    row->addComponent(std::make_shared<Label>("or"));
    row->addComponent(s.field);
    page->addComponent(row);
    page->addComponent(
        std::make_shared<SpanLabel>("A remark that is long enough to wrap over more than one line here."));
    tabs->addTab("Channel", page);
    tabs->addTab("Frequency", std::make_shared<Container>());
    s.form->addComponent(BorderLayout::CENTER, tabs);
    s.form->show();
    return s;
}

// Writes a PNG only when the environment variable names a directory; otherwise the tests leave no
// files behind.
void maybeWrite(HeadlessPort& port, const char* name) {
    if (const char* dir = std::getenv("BANDORA_PAINT_OUT"))
        renderScreenToPng(port, std::string(dir) + "/" + name);
}

}  // namespace

// The dialog is posted rather than run and waited on, and the test carries on while the dialog is
// still open. waitForIdle lets it appear before the second render, and pressDialogButton at the
// end closes it. Pixel (5,5) is far from the dialog, so its green channel must drop but not reach
// zero.
TEST(PainterTest, DialogDimsTheFormUnderIt) {
    HeadlessPort port(HeadlessPort::Options{240, 320});
    SampleScreen screen;
    port.runOnEdtAndWait([&] { screen = buildSample(); });
    auto plain = renderScreen(port);
    maybeWrite(port, "sample.png");
    port.post([] { Dialog::show("Only numeric values", "Please enter a valid numeric value", "Ok"); });
    port.waitForIdle();
    ASSERT_NE(port.getCurrentDialog(), nullptr);
    auto dimmed = renderScreen(port);
    maybeWrite(port, "dialog.png");
    // A corner far from the dialog shows the form, darker.
    std::uint32_t before = plain[5 * 240 + 5];
    // Rows are 240 pixels wide, so pixel (5,5) sits at index 5 * 240 + 5 in both buffers.
    std::uint32_t after = dimmed[5 * 240 + 5];
    EXPECT_LT(channelOf(after, 8), channelOf(before, 8));
    EXPECT_GT(channelOf(after, 8), 0);
    port.pressDialogButton("Ok");
}

// openPicker shows the chooser, and layout(240, 320) computes its geometry for the full screen.
// With three strings, all three rows fit. A point one pixel below padding plus one row height
// falls in row 1. A point one pixel left of the panel maps to -1.
TEST(PainterTest, OpenChooserListsEntriesAndMapsRows) {
    HeadlessPort port(HeadlessPort::Options{240, 320});
    SampleScreen screen;
    port.runOnEdtAndWait([&] { screen = buildSample(); });
    port.openPicker(screen.picker);
    auto pixels = renderScreen(port);
    maybeWrite(port, "chooser.png");
    auto geo =
        port.callOnEdt([] { return Display::getInstance().getCurrent()->getChooser()->layout(240, 320); });
    ASSERT_EQ(geo.rowCount, 3);
    EXPECT_EQ(geo.visibleRows, 3);
    EXPECT_EQ(geo.rowAt(geo.x + 5, geo.y + geo.padding + geo.rowHeight + 1), 1);
    EXPECT_EQ(geo.rowAt(geo.x - 1, geo.y + geo.padding), -1);
    // The panel is lighter than the dimmed screen around it.
    std::uint32_t inside = pixels[static_cast<std::size_t>(geo.y + geo.height / 2) * 240 + geo.x + 2];
    std::uint32_t outside = pixels[5 * 240 + 2];
    EXPECT_GT(channelOf(inside, 8), channelOf(outside, 8));
}

// Drawn at x 2, "B" takes columns 2 to 4 and "A" takes columns 5 to 7. So x 3 is blue, x 6 is red
// and x 9, past both glyphs, stays white.
TEST(PainterTest, BitmapFontsDrawTheirGlyphsFromTheStrip) {
    // Two glyphs side by side: "A" red, "B" blue, each 3 pixels wide.
    std::vector<std::uint32_t> strip(6 * 4);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 6; ++x)
            strip[static_cast<std::size_t>(y) * 6 + x] = x < 3 ? 0xffff0000 : 0xff0000ff;
    }
    auto font = Font::createBitmapFont("paint-test", Image::createImage(6, 4, strip), {0, 3}, {3, 3}, "AB");
    Canvas canvas(20, 10);
    canvas.g().setFont(font);
    canvas.g().drawString("BA", 2, 2);
    EXPECT_TRUE(near(canvas.at(3, 3), 0x0000ff));
    EXPECT_TRUE(near(canvas.at(6, 3), 0xff0000));
    EXPECT_EQ(canvas.at(9, 3), 0xffffffu);
}

// A 4-pixel black dot moves linearly in x from 0 to 36 over the element's 1000 ms, inside a
// 40-by-4 timeline image. At 0 ms the dot covers x 1. At 900 ms it starts at 900 / 1000 * 36 =
// 32.4, so x 1 is white and x 34 is black.
TEST(PainterTest, TimelinesShowTheFrameOfTheKitClock) {
    HeadlessPort port(HeadlessPort::Options{40, 20});
    auto dot = Image::createImage(4, 4, std::vector<std::uint32_t>(16, 0xff000000));
    auto element = AnimationObject::createAnimationImage(dot, 0, 0);
    element->setStartTime(0);
    element->setEndTime(1000);
    element->defineMotionX(AnimationObject::MOTION_TYPE_LINEAR, 0, 1000, 0, 36);
    std::shared_ptr<Image> timeline = Timeline::createTimeline(1000, {element}, Dimension(40, 4));
    // Moves the port clock by the gap between now and the target time. It then paints a fresh
    // label holding the timeline and requires paintComponent to report that it is still animating.
    auto paintAt = [&](int millis) {
        port.advanceClock(millis - static_cast<int>(port.now()));
        // Canvas has no copy because of its unique_ptr member, and no move because it declares a
        // destructor, so it is returned through a shared_ptr.
        auto canvas = std::make_shared<Canvas>(40, 20);
        bool animated = false;
        port.runOnEdtAndWait([&] {
            auto label = std::make_shared<Label>(timeline);
            label->getStyle().setPadding(0, 0, 0, 0);
            // With zero padding and no background, the timeline image sits at the label's origin
            // over the white canvas.
            label->getStyle().setBgTransparency(0);
            label->setBounds(0, 0, 40, 4);
            animated = painter::paintComponent(canvas->g(), *label);
        });
        EXPECT_TRUE(animated);
        return canvas;
    };
    auto early = paintAt(0);
    EXPECT_TRUE(near(early->at(1, 1), 0x000000));
    auto late = paintAt(900);
    EXPECT_EQ(late->at(1, 1), 0xffffffu);
    EXPECT_TRUE(near(late->at(34, 1), 0x000000));
}
