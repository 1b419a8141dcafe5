/*
 * Checks how kit::Resources turns font records into kit::Font objects. It covers fallback bytes
 * naming system fonts, the choice between a lookup font and a bitmap font depending on the test
 * port, the global bitmap-font registry shared across reads, theme font fields under minor
 * versions 4 and 5, and TrueType size settings. Each test installs a test port in SetUp and may
 * change its flags before reading.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "kit/graphics/Font.h"
#include "tests/resources/ResourceSamples.h"
#include "tests/support/TestSupport.h"

using kit::Font;
using restest::encodedPng;
using restest::readResources;
using restool::ResourceWriter;
using restool::VersionedFontRecord;

namespace {

class ResourcesFonts : public testing::Test {
protected:
    void SetUp() override { port = restest::installTestPort(); }

    // Returns null for an absent id. std::get throws if the entry holds something other than a
    // font.
    std::shared_ptr<Font> font(const kit::Resources& r, const std::string& id) {
        const auto* e = r.getResource(id);
        return e ? std::get<std::shared_ptr<Font>>(*e) : nullptr;
    }

    std::shared_ptr<kit::TestPort> port;
};

restool::BitmapFontRecord bitmapRecord() {
    return restool::BitmapFontRecord{encodedPng(7, 4, true), restest::glyphs(), 3};
}

const char* const DEJAVU = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

}  // namespace

TEST_F(ResourcesFonts, FallbackByteNamesTheSystemFont) {
    struct Case {
        int fallback, face, style, size;
    };
    // Both 0x00 and 0x80 give the plain, medium, system-face font.
    const Case cases[] = {
        {0x00, Font::FACE_SYSTEM, Font::STYLE_PLAIN, Font::SIZE_MEDIUM},
        {0x29, Font::FACE_MONOSPACE, Font::STYLE_BOLD, Font::SIZE_SMALL},
        {0x56, Font::FACE_PROPORTIONAL, Font::STYLE_ITALIC | Font::STYLE_UNDERLINED, Font::SIZE_LARGE},
        {0x80, Font::FACE_SYSTEM, Font::STYLE_PLAIN, Font::SIZE_MEDIUM},
    };
    for (const Case& c : cases) {
        VersionedFontRecord record;
        record.fallback = static_cast<std::uint8_t>(c.fallback);
        record.trueType = true;  // read and without effect
        auto r = readResources(ResourceWriter().header(1, 0).font("f", record).bytes());
        auto f = font(*r, "f");
        EXPECT_EQ(f->getKind(), Font::Kind::System) << c.fallback;
        EXPECT_EQ(f->getFace(), c.face) << c.fallback;
        EXPECT_EQ(f->getStyle(), c.style) << c.fallback;
        EXPECT_EQ(f->getSize(), c.size) << c.fallback;
    }
}

TEST_F(ResourcesFonts, BitmapFontWinsWhereFontsCannotBeMadeFromLookupTexts) {
    VersionedFontRecord record;
    record.lookup = "DejaVu Sans:bold";
    record.bitmap = bitmapRecord();
    // The data entry written after the font shows that the whole font record was consumed, bitmap
    // part included.
    auto r = readResources(ResourceWriter().header(1, 0).font("f", record).data("next", {1}).bytes());
    auto f = font(*r, "f");
    EXPECT_EQ(f->getKind(), Font::Kind::Bitmap);
    // The bitmap font is registered globally under its entry id, so getBitmapFont returns the same
    // object.
    EXPECT_EQ(f, Font::getBitmapFont("f"));
    EXPECT_NE(r->getResource("next"), nullptr);
}

TEST_F(ResourcesFonts, LookupFontWinsWhereThePlatformMakesThem) {
    // Letting the port create fonts from strings makes the lookup text win over the bitmap.
    port->creationByStringSupported = true;
    VersionedFontRecord record;
    record.lookup = "DejaVu Sans:bold";
    record.bitmap = bitmapRecord();
    auto r = readResources(ResourceWriter().header(1, 0).font("f", record).data("next", {1}).bytes());
    EXPECT_EQ(font(*r, "f")->getKind(), Font::Kind::Lookup);
    // The bitmap record was still read in full, and registered nothing.
    EXPECT_NE(r->getResource("next"), nullptr);
    EXPECT_EQ(Font::getBitmapFont("f"), nullptr);
}

TEST_F(ResourcesFonts, DisabledBitmapFontsFallBackToTheSystemFont) {
    // This switches bitmap fonts off globally, so the bitmap is passed over and fallback 0x20
    // supplies a monospace system font.
    Font::setBitmapFontEnabled(false);
    VersionedFontRecord record;
    record.fallback = 0x20;
    record.bitmap = bitmapRecord();
    auto r = readResources(ResourceWriter().header(1, 0).font("f", record).bytes());
    EXPECT_EQ(font(*r, "f")->getKind(), Font::Kind::System);
    EXPECT_EQ(font(*r, "f")->getFace(), Font::FACE_MONOSPACE);
}

TEST_F(ResourcesFonts, ReadingAgainGivesTheRegisteredBitmapFonts) {
    // Both layouts: interleaved glyph tables in unversioned files, separate runs in versioned ones.
    VersionedFontRecord versioned;
    versioned.bitmap = bitmapRecord();
    auto file = restest::unversionedFile();
    // Reading the same file twice returns the same Font objects, because the second read is served
    // from the registered bitmap fonts.
    auto first = readResources(file);
    auto second = readResources(file);
    for (const char* id : {"oldFont", "packedFont", "legacyFont"}) {
        EXPECT_EQ(font(*first, id)->getKind(), Font::Kind::Bitmap) << id;
        EXPECT_EQ(font(*first, id), font(*second, id)) << id;
    }
    auto v1 = readResources(ResourceWriter().header(1, 0).font("v", versioned).bytes());
    auto v2 = readResources(ResourceWriter().header(1, 0).font("v", versioned).bytes());
    EXPECT_EQ(font(*v1, "v"), font(*v2, "v"));
    // Glyph widths as stored: "abc" are 2, 2 and 3 pixels wide.
    EXPECT_EQ(font(*v1, "v")->stringWidth("abc"), 7);
    EXPECT_EQ(font(*first, "oldFont")->stringWidth("abc"), 7);
}

TEST_F(ResourcesFonts, ThemeFontFieldsFollowTheMinorVersion) {
    restool::ThemeRecord theme;
    theme.font("Label.font", restool::FontProperty{std::nullopt, 64, 2, 16, std::nullopt});
    // Both minor versions produce the same face, style and size from the same fields. The trailing
    // entry confirms that the theme was read to its exact length under each layout.
    for (int minor : {4, 5}) {
        auto r = readResources(ResourceWriter().header(1, minor).theme("t", theme).data("next", {}).bytes());
        auto table = std::get<std::shared_ptr<kit::ThemeTable>>(*r->getResource("t"));
        auto f = table->getFont("Label.font");
        ASSERT_NE(f, nullptr) << minor;
        EXPECT_EQ(f->getFace(), Font::FACE_PROPORTIONAL);
        EXPECT_EQ(f->getStyle(), Font::STYLE_ITALIC);
        EXPECT_EQ(f->getSize(), Font::SIZE_LARGE);
        EXPECT_NE(r->getResource("next"), nullptr) << minor;
    }
}

TEST_F(ResourcesFonts, TrueTypeSizeSettings) {
    if (!std::filesystem::exists(DEJAVU)) GTEST_SKIP() << "no DejaVu Sans on this machine";
    testsupport::TempDir bundle;
    std::filesystem::copy_file(DEJAVU, bundle.path() / "Sans.ttf");
    port->resourceDirectory = bundle.path().string();
    // Four pixels per millimetre feed the millimetre conversion in setting 3.
    port->pixelsPerMillimetre = 4.0;

    auto height = [](int size) {
        return static_cast<float>(Font::createSystemFont(0, 0, size)->getHeight());
    };
    struct Case {
        std::int32_t setting;
        float stored;
        float pixels;
    };
    // Settings 0 to 2 pick the small, medium or large system height and ignore the stored value.
    // Setting 3 converts stored millimetres. Settings 4 and -1 take the stored value as the pixel
    // size.
    const Case cases[] = {
        {0, 99, height(Font::SIZE_SMALL)},
        {1, 99, height(Font::SIZE_MEDIUM)},
        {2, 1, height(Font::SIZE_LARGE)},
        // 2.55 mm: the platform converts 25 tenths, and the answer is divided by ten again.
        {3, 2.55f, static_cast<float>(kit::Display::getInstance().convertToPixels(25, true)) / 10.0f},
        {4, 13.5f, 13.5f},
        {-1, 21, 21},
    };
    for (const Case& c : cases) {
        restool::ThemeRecord theme;
        theme.font("Title.font", restool::FontProperty{std::nullopt, 0, Font::STYLE_BOLD, 0,
                                                       restool::FontProperty::TrueType{"Sans.ttf", "Sans",
                                                                                       c.setting, c.stored}});
        auto r = readResources(ResourceWriter().header(1, 5).theme("t", theme).bytes());
        auto f = std::get<std::shared_ptr<kit::ThemeTable>>(*r->getResource("t"))->getFont("Title.font");
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->getKind(), Font::Kind::TrueType) << c.setting;
        EXPECT_FLOAT_EQ(f->getPixelSize(), c.pixels) << c.setting;
        EXPECT_EQ(f->getStyle(), Font::STYLE_BOLD) << c.setting;
    }
}
