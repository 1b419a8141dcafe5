/*
 * Tests for Font: system fonts chosen by face, style and size codes, FreeType faces resolved
 * through fontconfig, UTF-8 measuring and decoding, derive, fonts created from a string, TrueType
 * files from the resource bundle, and bitmap fonts registered by name. Most tests start with
 * installPort, which installs a test port, and then change fields on it such as density,
 * creationByStringSupported or resourceDirectory to steer the kit. Two tests point FONTCONFIG_FILE
 * at a temporary configuration before installing the port, so that the face lookup sees that
 * configuration. freeType downcasts a font so a test can inspect the face behind it, such as its
 * file or whether it has loaded.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>

#include "kit/graphics/BitmapFont.h"
#include "kit/graphics/EncodedImage.h"
#include "kit/graphics/Font.h"
#include "kit/graphics/FontFace.h"
#include "kit/graphics/FreeTypeFont.h"
#include "kit/graphics/IOException.h"
#include "kit/graphics/Image.h"
#include "kit/platform/Display.h"
#include "kit/platform/TestPort.h"
#include "tests/graphics/TestImages.h"
#include "tests/support/InstallPort.h"
#include "tests/support/TestSupport.h"

using kit::Font;
using kit::FreeTypeFont;
using kit::Image;
using testing::HasSubstr;
using testing::ThrowsMessage;

namespace {

using testsupport::installPort;

// Uses EXPECT rather than ASSERT, so a font that is not a FreeTypeFont records a failure and the
// caller receives null.
std::shared_ptr<FreeTypeFont> freeType(const std::shared_ptr<Font>& font) {
    auto ft = std::dynamic_pointer_cast<FreeTypeFont>(font);
    EXPECT_NE(ft, nullptr);
    return ft;
}

void copyFile(const std::filesystem::path& from, const std::filesystem::path& to) {
    // overwrite_existing lets a copy replace a file already at the destination instead of
    // throwing.
    std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing);
}

// An absolute system path. The bundle test copies this file into its temporary resource directory,
// so it must exist on the machine.
const char* const kDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

}  // namespace

TEST(Font, SystemFontKeepsTheKitCodes) {
    installPort();
    struct Case {
        int face, style, size;
    };
    // Known face, style and size codes, including combined style bits, must come back unchanged
    // from the getters.
    for (Case c : {Case{0, 0, 0}, Case{32, 1, 8}, Case{64, 6, 16}, Case{64, 7, 8}}) {
        auto font = Font::createSystemFont(c.face, c.style, c.size);
        EXPECT_EQ(font->getKind(), Font::Kind::System);
        EXPECT_EQ(font->getFace(), c.face);
        EXPECT_EQ(font->getStyle(), c.style);
        EXPECT_EQ(font->getSize(), c.size);
    }
    // Codes the kit does not know fall back to the system face and the medium size.
    auto odd = Font::createSystemFont(0x60, 0, 24);
    EXPECT_EQ(odd->getFace(), Font::FACE_SYSTEM);
    EXPECT_EQ(odd->getSize(), Font::SIZE_MEDIUM);
}

TEST(Font, FacesLoadOnFirstUseAndAreShared) {
    installPort();
    // a and b differ only by the underline bit and share one face. Plain style or another size
    // needs a different face. No face is loaded until a metric such as getHeight is first asked
    // for.
    auto a = freeType(Font::createSystemFont(0, Font::STYLE_BOLD, 0));
    auto b = freeType(Font::createSystemFont(0, Font::STYLE_BOLD | Font::STYLE_UNDERLINED, 0));
    auto plain = freeType(Font::createSystemFont(0, 0, 0));
    auto small = freeType(Font::createSystemFont(0, Font::STYLE_BOLD, Font::SIZE_SMALL));
    EXPECT_FALSE(a->isFaceLoaded());
    EXPECT_GT(a->getHeight(), 0);
    EXPECT_TRUE(a->isFaceLoaded());
    EXPECT_EQ(a->getFontFace(), b->getFontFace());
    EXPECT_NE(a->getFontFace(), plain->getFontFace());
    EXPECT_NE(a->getFontFace(), small->getFontFace());
}

TEST(Font, SystemFacesAreTheDejaVuFamilies) {
    installPort();
    // Returns the file of the face that a face and style code resolves to.
    auto file = [](int face, int style) {
        return freeType(Font::createSystemFont(face, style, 0))->getFontFace()->getFile();
    };
    EXPECT_THAT(file(0, 0), HasSubstr("DejaVuSans.ttf"));
    EXPECT_THAT(file(0, Font::STYLE_BOLD), HasSubstr("DejaVuSans-Bold"));
    EXPECT_THAT(file(32, 0), HasSubstr("DejaVuSansMono"));
    EXPECT_THAT(file(64, Font::STYLE_ITALIC), HasSubstr("DejaVuSerif-Italic"));
    EXPECT_TRUE(Font::isSystemFontAvailable());
}

TEST(Font, SystemFacesFollowTheUsersFontConfiguration) {
    // The machine's configuration, then a user's preference of other families for the generic names.
    testsupport::TempDir dir;
    {
        std::ofstream config(dir.path() / "fonts.conf");
        config << "<?xml version=\"1.0\"?>\n<fontconfig>\n"
                  "<include ignore_missing=\"no\">/etc/fonts/fonts.conf</include>\n"
                  "<alias binding=\"strong\"><family>sans-serif</family>"
                  "<prefer><family>DejaVu Serif</family></prefer></alias>\n"
                  "<alias binding=\"strong\"><family>monospace</family>"
                  "<prefer><family>DejaVu Sans</family></prefer></alias>\n"
                  "<alias binding=\"strong\"><family>serif</family>"
                  "<prefer><family>DejaVu Sans Mono</family></prefer></alias>\n"
                  "</fontconfig>\n";
    }
    // The variable is set before installPort so that the kit's fontconfig lookup reads this file.
    // The configuration includes the machine's own and then strongly prefers a different family
    // for each generic name. The expected files therefore show FACE_SYSTEM resolving through
    // sans-serif, FACE_MONOSPACE through monospace and FACE_PROPORTIONAL through serif.
    setenv("FONTCONFIG_FILE", (dir.path() / "fonts.conf").c_str(), 1);
    installPort();
    auto file = [](int face) {
        return freeType(Font::createSystemFont(face, 0, 0))->getFontFace()->getFile();
    };
    EXPECT_THAT(file(Font::FACE_SYSTEM), HasSubstr("DejaVuSerif.ttf"));
    EXPECT_THAT(file(Font::FACE_MONOSPACE), HasSubstr("DejaVuSans.ttf"));
    EXPECT_THAT(file(Font::FACE_PROPORTIONAL), HasSubstr("DejaVuSansMono.ttf"));
}

TEST(Font, SizesGrowWithTheCodeAndTheDensity) {
    auto port = installPort();
    // Heights must rise strictly from small to large. Switching the port to DENSITY_HD must more
    // than double the medium height.
    const int small = Font::createSystemFont(0, 0, Font::SIZE_SMALL)->getHeight();
    const int medium = Font::createSystemFont(0, 0, Font::SIZE_MEDIUM)->getHeight();
    const int large = Font::createSystemFont(0, 0, Font::SIZE_LARGE)->getHeight();
    EXPECT_LT(small, medium);
    EXPECT_LT(medium, large);
    port->density = kit::Display::DENSITY_HD;
    EXPECT_GT(Font::createSystemFont(0, 0, Font::SIZE_MEDIUM)->getHeight(), 2 * medium);
}

TEST(Font, MeasuresUtf8Text) {
    installPort();
    auto font = Font::createSystemFont(0, 0, 0);
    // The empty string measures 0. A string measures as the sum of its characters' widths, and the
    // two-byte UTF-8 sequence counts as the single code point U+00E9.
    EXPECT_EQ(font->stringWidth(""), 0);
    EXPECT_EQ(font->stringWidth("Ab"), font->charWidth(U'A') + font->charWidth(U'b'));
    EXPECT_EQ(font->stringWidth("\xC3\xA9"), font->charWidth(U'\u00E9'));
    EXPECT_GT(font->stringWidth("WWW"), font->stringWidth("iii"));
    EXPECT_EQ(font->getAscent() + font->getDescent(), font->getHeight());

    auto mono = Font::createSystemFont(Font::FACE_MONOSPACE, 0, 0);
    EXPECT_EQ(mono->stringWidth("WWW"), mono->stringWidth("iii"));

    auto glyph = font->getGlyph(U'W');
    EXPECT_GT(glyph.width, 0);
    // The glyph's coverage has one entry per pixel of its width by height box, and its advance
    // equals charWidth.
    EXPECT_EQ(glyph.coverage.size(), static_cast<size_t>(glyph.width * glyph.height));
    EXPECT_EQ(glyph.advance, font->charWidth(U'W'));
}

// Each broken sequence becomes exactly one U+FFFD. A truncated three-byte sequence, an overlong
// two-byte form, an encoded surrogate and a lone invalid byte each produce one replacement. A
// valid byte after a bad sequence, like the z, survives.
TEST(Font, DecodeUtf8ReplacesBrokenSequences) {
    EXPECT_EQ(Font::decodeUtf8("a\xE2\x82\xAC"
                               "b"),
              U"a\u20ACb");
    EXPECT_EQ(Font::decodeUtf8("\xE2\x82"), U"\uFFFD");
    EXPECT_EQ(Font::decodeUtf8("\xC0\x80z"), U"\uFFFDz");    // overlong
    EXPECT_EQ(Font::decodeUtf8("\xED\xA0\x80"), U"\uFFFD");  // surrogate
    EXPECT_EQ(Font::decodeUtf8("\xFF"), U"\uFFFD");
}

TEST(Font, DeriveChangesSizeAndStyle) {
    installPort();
    auto font = Font::createSystemFont(0, 0, 0);
    auto big = font->derive(40.0f, Font::STYLE_BOLD);
    EXPECT_EQ(big->getStyle(), Font::STYLE_BOLD);
    EXPECT_FLOAT_EQ(big->getPixelSize(), 40.0f);
    EXPECT_GT(big->getHeight(), 2 * font->getHeight());
    // A pixel size of zero throws invalid_argument.
    EXPECT_THROW(font->derive(0.0f, 0), std::invalid_argument);
}

TEST(Font, CreationByStringFollowsThePort) {
    auto port = installPort();
    // The default test port refuses creation by string, so Font::create returns nullptr.
    EXPECT_FALSE(Font::isCreationByStringSupported());
    EXPECT_EQ(Font::create("native:MainRegular"), nullptr);

    port->creationByStringSupported = true;
    EXPECT_TRUE(Font::isCreationByStringSupported());
    // Once the port allows it, the text is read as a fontconfig-style pattern of family, style and
    // pixel size. The whole text is kept verbatim as the font name.
    auto font = Font::create("DejaVu Serif:bold:pixelsize=30");
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->getKind(), Font::Kind::Lookup);
    EXPECT_EQ(font->getFontName(), "DejaVu Serif:bold:pixelsize=30");
    EXPECT_EQ(font->getStyle(), Font::STYLE_BOLD);
    EXPECT_FLOAT_EQ(font->getPixelSize(), 30.0f);
    EXPECT_THAT(freeType(font)->getFontFace()->getFile(), HasSubstr("DejaVuSerif-Bold"));
    // Any text still gives a usable font.
    EXPECT_GT(Font::create("native:MainRegular")->stringWidth("x"), 0);
}

TEST(Font, TrueTypeFileNamesAreChecked) {
    installPort();
    EXPECT_TRUE(Font::isTrueTypeFileSupported());
    // The rejected names cover a subdirectory, a backslash, an absolute path, another extension,
    // an upper-case extension, a bare extension, an extension not at the end and the empty string.
    // Streaming the name labels any case that does not throw.
    for (const char* name :
         {"fonts/a.ttf", "..\\a.ttf", "/a.ttf", "a.otf", "a.TTF", ".ttf", "a.ttf.png", ""}) {
        EXPECT_THAT([&] { Font::createTrueTypeFont("A", name); },
                    ThrowsMessage<std::invalid_argument>(HasSubstr("ending in .ttf")))
            << name;
    }
}

TEST(Font, TrueTypeFontsComeFromTheBundle) {
    testsupport::TempDir bundle;
    auto port = installPort();
    // The bundle is a temporary directory holding a real font copied as Main.ttf and a junk.ttf
    // that contains only text.
    port->resourceDirectory = bundle.path().string();
    copyFile(kDejaVuSans, bundle.path() / "Main.ttf");
    {
        std::ofstream junk(bundle.path() / "junk.ttf");
        junk << "not a font";
    }

    auto font = Font::createTrueTypeFont("Main", "Main.ttf");
    EXPECT_EQ(font->getKind(), Font::Kind::TrueType);
    EXPECT_EQ(font->getFontName(), "Main");
    auto derived = font->derive(24.0f, Font::STYLE_ITALIC);
    EXPECT_EQ(derived->getStyle(), Font::STYLE_ITALIC);
    EXPECT_GT(derived->getHeight(), font->getHeight());
    // A face loaded from the bundle is identified by a bundle: prefix plus the file name rather
    // than a filesystem path.
    EXPECT_THAT(freeType(derived)->getFontFace()->getFile(), HasSubstr("bundle:Main.ttf"));

    // Once read, the file's bytes live with the faces: removing the file changes nothing.
    std::filesystem::remove(bundle.path() / "Main.ttf");
    EXPECT_GT(Font::createTrueTypeFont("Main", "Main.ttf")->derive(30.0f, 0)->stringWidth("abc"), 0);

    // A missing file and a file that is not TrueType both throw IOException, each with its own
    // message.
    EXPECT_THAT([&] { Font::createTrueTypeFont("X", "missing.ttf"); },
                ThrowsMessage<kit::IOException>(HasSubstr("not found in the resource bundle: missing.ttf")));
    EXPECT_THAT([&] { Font::createTrueTypeFont("X", "junk.ttf"); },
                ThrowsMessage<kit::IOException>(HasSubstr("Not a TrueType font file: junk.ttf")));
}

TEST(Font, BitmapFontsAreRegisteredById) {
    installPort();
    EXPECT_TRUE(Font::isBitmapFontEnabled());
    EXPECT_EQ(Font::getBitmapFont("digits"), nullptr);
    // The glyph strip is a 6 by 4 encoded PNG. The offsets 0, 2, 3 and widths 2, 1, 3 cut it into
    // three glyphs, one for each code point of the three-character text.
    auto strip =
        kit::EncodedImage::create(testimages::png(6, 4, testimages::solid(6, 4, 0xFFFFFFFFu)), 6, 4, false);
    auto font = Font::createBitmapFont("digits", strip, {0, 2, 3}, {2, 1, 3},
                                       "1\xC3\xA9"
                                       "3");
    EXPECT_EQ(Font::getBitmapFont("digits"), font);
    EXPECT_EQ(font->getKind(), Font::Kind::Bitmap);
    EXPECT_EQ(font->getHeight(), 4);
    // Widths add as 2 + 1 + 3 for the known characters, and the unknown x adds 0. The font's
    // height is the strip's height, 4.
    EXPECT_EQ(font->stringWidth("1\xC3\xA9"
                                "3x"),
              2 + 1 + 3 + 0);
    // derive on a bitmap font ignores the size and style and returns the same font.
    EXPECT_EQ(font->derive(30.0f, Font::STYLE_BOLD), font);
    auto bitmap = std::dynamic_pointer_cast<kit::BitmapFont>(font);
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->indexOf(U'3'), 2);
    EXPECT_EQ(bitmap->getCutOffset(2), 3);

    // The enabled flag is switched off through the static setter, and the getter reflects the
    // change.
    Font::setBitmapFontEnabled(false);
    EXPECT_FALSE(Font::isBitmapFontEnabled());
}

TEST(Font, BitmapFontArgumentsAreChecked) {
    auto strip = Image::createImage(1, 1, {0u});
    // The rejected cases are a null strip, offsets and widths of different lengths, a text longer
    // than the glyph list, and a negative offset. A rejected font is never registered.
    EXPECT_THROW(Font::createBitmapFont("a", nullptr, {0}, {1}, "x"), std::invalid_argument);
    EXPECT_THROW(Font::createBitmapFont("a", strip, {0, 1}, {1}, "xy"), std::invalid_argument);
    EXPECT_THROW(Font::createBitmapFont("a", strip, {0}, {1}, "xy"), std::invalid_argument);
    EXPECT_THROW(Font::createBitmapFont("a", strip, {-1}, {1}, "x"), std::invalid_argument);
    EXPECT_EQ(Font::getBitmapFont("a"), nullptr);
}

TEST(Font, AddContrastRaisesPartlyVisiblePixelsOnlyInTheFont) {
    // addContrast(30) raises each partly visible alpha by 30 and caps it at 255. 0x40 becomes 64 +
    // 30 = 94, which is 0x5E. 0xF0 becomes 240 + 30 = 270, which is capped to 0xFF. Fully
    // transparent 0x00 stays 0. The strip passed in must stay unchanged, so the font changes only
    // its own strip.
    auto strip = Image::createImage(3, 1, {0x00FFFFFFu, 0x40FFFFFFu, 0xF0FFFFFFu});
    auto font = Font::createBitmapFont("contrast", strip, {0}, {3}, "a");
    font->addContrast(30);
    auto bitmap = std::dynamic_pointer_cast<kit::BitmapFont>(font);
    EXPECT_EQ(bitmap->getStrip()->getRGB(),
              (std::vector<std::uint32_t>{0x00FFFFFFu, 0x5EFFFFFFu, 0xFFFFFFFFu}));
    EXPECT_EQ(strip->getRGB()[1], 0x40FFFFFFu);

    auto system = Font::createSystemFont(0, 0, 0);
    system->addContrast(30);  // no effect, no failure
}

TEST(Font, WithoutFontFilesMeasuresByFixedProportions) {
    // A fontconfig configuration that knows no fonts at all, set before the kit first asks it.
    testsupport::TempDir dir;
    {
        std::ofstream config(dir.path() / "fonts.conf");
        // The configuration knows no fonts, so the system face falls back to fixed proportions of
        // the medium pixel size. Height is size × 1.2, ascent is size × 0.95 and each character is
        // size × 0.6 wide, each rounded. The system font is then reported as unavailable.
        config << "<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n";
    }
    setenv("FONTCONFIG_FILE", (dir.path() / "fonts.conf").c_str(), 1);
    installPort();
    auto font = freeType(Font::createSystemFont(0, 0, 0));
    const float size = Font::systemPixelSize(Font::SIZE_MEDIUM);
    EXPECT_EQ(font->getHeight(), static_cast<int>(std::lround(size * 1.2f)));
    EXPECT_EQ(font->getAscent(), static_cast<int>(std::lround(size * 0.95f)));
    EXPECT_EQ(font->stringWidth("ab"), 2 * static_cast<int>(std::lround(size * 0.6f)));
    EXPECT_TRUE(font->getFontFace()->isFallback());
    EXPECT_FALSE(Font::isSystemFontAvailable());
}
