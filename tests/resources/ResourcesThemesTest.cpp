/*
 * Checks how theme entries are decoded into ThemeTable values. The ending of a property key
 * decides the layout of its stored value, older background and border encodings are expanded into
 * the current keys, and images and fonts that were already read are stored as objects. Most tests
 * write a single property by hand through decode, which puts it after a header of the given
 * version and follows it with an empty data entry; finding that entry proves the value's bytes
 * were consumed exactly. Tables are fetched raw through getResource, so they still hold the "name"
 * and "uninitialized" keys that the theme resolution tests see removed.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "kit/graphics/Border.h"
#include "kit/graphics/Font.h"
#include "tests/resources/ResourceSamples.h"

using kit::Border;
using kit::Gradient;
using kit::ImageBorderDescription;
using kit::ThemeTable;
using kit::ThemeValue;
using restest::readResources;
using restool::Bytes;
using restool::ByteWriter;
using restool::ResourceWriter;
using testing::UnorderedElementsAre;

namespace {

// Only installs the port; these tests never change it.
class ResourcesThemes : public testing::Test {
protected:
    void SetUp() override { restest::installTestPort(); }
};

// std::get throws std::bad_variant_access if the entry holds something other than a theme table.
std::shared_ptr<ThemeTable> table(const kit::Resources& r, const std::string& id) {
    return std::get<std::shared_ptr<ThemeTable>>(*r.getResource(id));
}

// One theme entry holding one property, written by hand: key, then the value's bytes.
std::shared_ptr<ThemeTable> decode(const std::string& key, const Bytes& value, int major = 1, int minor = 4,
                                   int entryType = ResourceWriter::ENTRY_THEME) {
    ByteWriter body;
    // Property count as a short, then the key in UTF form, then the value bytes as given, with no
    // length, so a wrong layout shows up as a lost next entry.
    body.writeShort(1);
    body.writeUTF(key);
    body.writeBytes(value);
    ResourceWriter w;
    // When major and minor are both 0 the header is left out, which makes the file unversioned.
    if (major || minor) w.header(major, minor);
    w.raw(entryType, "t", body.bytes());
    w.data("next", {});  // the value was consumed exactly
    auto r = readResources(w.bytes());
    EXPECT_NE(r->getResource("next"), nullptr) << key;
    return table(*r, "t");
}

}  // namespace

// A record with no properties still gets "name" set to the entry id and "uninitialized" set to
// true.
TEST_F(ResourcesThemes, EmptyRecordHoldsNameAndMarker) {
    auto r = readResources(ResourceWriter().header(1, 0).theme("Main", restool::ThemeRecord{}).bytes());
    auto t = table(*r, "Main");
    EXPECT_THAT(t->keys(), UnorderedElementsAre("name", "uninitialized"));
    EXPECT_EQ(*t->getText("name"), "Main");
    EXPECT_EQ(*t->getIf<bool>("uninitialized"), true);
}

TEST_F(ResourcesThemes, KeyEndingChoosesTheValueLayout) {
    struct Case {
        const char* key;
        Bytes stored;
        ThemeValue value;
    };
    // Layouts traced from these cases. Keys starting with @ hold a string after a two-byte length.
    // Colour keys hold four bytes shown as lower-case hex without leading zeros: {0,0,0,0xFF}
    // gives "ff" and all zero gives "0". align and textDecoration are signed shorts (0xFFFE gives
    // -2). transparency is one unsigned byte. padding and margin are four unsigned bytes joined by
    // commas. padUnit is four signed bytes. scaledImage is a boolean byte. bgType is a signed byte
    // (0xF1 gives -15). A gradient is two four-byte colours, then big-endian floats 0x3F000000
    // (0.5) and 0x3E800000 (0.25).
    const Case cases[] = {
        {"@someColor", {0, 3, 'r', 'e', 'd'}, std::string("red")},
        {"@padding", {0, 1, '1'}, std::string("1")},
        {"fgColor", {0, 0, 0, 0xFF}, std::string("ff")},
        {"Button.sel#bgColor", {0xFF, 0xFF, 0xFF, 0xFF}, std::string("ffffffff")},
        {"Button.fgColor", {0, 0, 0, 0}, std::string("0")},
        {"Button.align", {0xFF, 0xFE}, std::int32_t(-2)},
        {"Label.textDecoration", {0, 4}, std::int32_t(4)},
        {"sel#transparency", {0xFF}, std::string("255")},
        {"Button.padding", {1, 2, 3, 4}, std::string("1,2,3,4")},
        {"Button.margin", {0, 200, 0, 9}, std::string("0,200,0,9")},
        {"Button.padUnit", {0, 1, 2, 0xFF}, std::array<std::int8_t, 4>{0, 1, 2, -1}},
        {"Dialog.derive", {0, 4, 'F', 'o', 'r', 'm'}, std::string("Form")},
        {"Form.bgImage", {0, 1, 'x'}, std::string("x")},
        {"Form.scaledImage", {1}, std::string("true")},
        {"scaledImage", {0}, std::string("false")},
        {"Form.bgType", {0xF1}, std::int8_t(-15)},
        // Capital "Align" is not "align": one signed byte.
        {"Form.bgAlign", {5}, std::int8_t(5)},
        {"Form.bgGradient",
         {0, 0, 0, 1, 0, 0, 0, 2, 0x3F, 0, 0, 0, 0x3E, 0x80, 0, 0},
         Gradient{1, 2, 0.5f, 0.25f, std::nullopt}},
    };
    for (const Case& c : cases) {
        // Version 1.1 is used, which is below the minor version where gradients gain a size.
        auto t = decode(c.key, c.stored, 1, 1);
        // The value is stored under the full key as written, including any component prefix and
        // state part.
        const ThemeValue* v = t->get(c.key);
        ASSERT_NE(v, nullptr) << c.key;
        EXPECT_EQ(*v, c.value) << c.key;
    }
    // From minor version 2 the gradient carries its size.
    auto t =
        decode("bgGradient", {0, 0, 0, 1, 0, 0, 0, 2, 0x3F, 0, 0, 0, 0x3E, 0x80, 0, 0, 0x40, 0, 0, 0}, 1, 2);
    // The extra bytes 0x40000000 read as the float 2.0, which becomes the gradient's size.
    EXPECT_EQ(*t->getIf<Gradient>("bgGradient"), (Gradient{1, 2, 0.5f, 0.25f, 2.0f}));
}

TEST_F(ResourcesThemes, ImagesAndFontsKnownAlreadyAreStoredAsObjects) {
    auto r = readResources(restest::everyKindFile());
    auto t = table(*r, "Theme");
    // An image stored before the theme is put in as the same object that getImage returns.
    EXPECT_EQ(t->getImage("Form.bgImage"), r->getImage("pickericon.png"));
    EXPECT_EQ(*t->getText("Title.bgImage"), "kelvaro.jpg");  // stored after the theme
    EXPECT_EQ(*t->getText("@backIconImage"), "pickericon.png");
    // A font is compared by pointer, so the theme must hold the very Font object of the systemFont
    // entry.
    EXPECT_EQ(t->getFont("Button.font"), std::get<std::shared_ptr<kit::Font>>(*r->getResource("systemFont")));
    EXPECT_EQ(*t->getText("Title.font"), "laterFont");
    // This property becomes a Font object carrying the stored face, not an id.
    EXPECT_EQ(t->getFont("Label.font")->getFace(), kit::Font::FACE_MONOSPACE);
}

TEST_F(ResourcesThemes, OlderBackgrounds) {
    // Type byte 0xF6 is -10 as a signed byte, followed by the two colours 1 and 2. No positions
    // are stored, so the gradient gets 0.5, 0.5 and size 1.0, and the background key is replaced
    // by bgType and bgGradient.
    auto gradient = decode("Button.background", {0xF6, 0, 0, 0, 1, 0, 0, 0, 2});
    EXPECT_THAT(gradient->keys(),
                UnorderedElementsAre("name", "uninitialized", "Button.bgType", "Button.bgGradient"));
    EXPECT_EQ(*gradient->getIf<std::int8_t>("Button.bgType"), -10);
    EXPECT_EQ(*gradient->getIf<Gradient>("Button.bgGradient"), (Gradient{1, 2, 0.5f, 0.5f, 1.0f}));

    // Without a component prefix the new keys have no prefix either.
    auto noPrefix = decode("background", {0xF7, 0, 0, 0, 1, 0, 0, 0, 2});
    EXPECT_TRUE(noPrefix->contains("bgType"));
    EXPECT_TRUE(noPrefix->contains("bgGradient"));

    // For type 0xF1 only an image id follows. The expected key is Form.bgImage without the "sel#"
    // part, and no alignment is stored.
    auto image = decode("Form.sel#background", {0xF1, 0, 2, 'i', 'd'});
    EXPECT_EQ(*image->getText("Form.bgImage"), "id");
    EXPECT_FALSE(image->contains("Form.bgAlign"));

    // For type 0xF3 the image id is followed by one signed alignment byte, so 0xFE gives -2.
    auto aligned = decode("Form.background", {0xF3, 0, 1, 'i', 0xFE});
    EXPECT_EQ(*aligned->getText("Form.bgImage"), "i");
    EXPECT_EQ(*aligned->getIf<std::int8_t>("Form.bgAlign"), -2);

    // The radial type 0xF8 also stores two position floats. At minor version 1 the size defaults
    // to 1.0; at minor version 2 a fourth float, 2.0 here, is read.
    Bytes radial{0xF8, 0, 0, 0, 1, 0, 0, 0, 2, 0x3F, 0, 0, 0, 0x3E, 0x80, 0, 0};
    EXPECT_EQ(*decode("background", radial, 1, 1)->getIf<Gradient>("bgGradient"),
              (Gradient{1, 2, 0.5f, 0.25f, 1.0f}));
    radial.insert(radial.end(), {0x40, 0, 0, 0});
    EXPECT_EQ(*decode("background", radial, 1, 2)->getIf<Gradient>("bgGradient"),
              (Gradient{1, 2, 0.5f, 0.25f, 2.0f}));

    // An unrecognised type byte is kept as bgType, and nothing after it is read.
    auto unknown = decode("background", {0x01});
    EXPECT_EQ(*unknown->getIf<std::int8_t>("bgType"), 1);
}

TEST_F(ResourcesThemes, VersionedBorderRecords) {
    auto border = [](Bytes stored) { return decode("Button.border", stored)->getBorder("Button.border"); };
    // Versioned border values start with 0xFF and a code byte. Code 0x01 yields the shared empty
    // border itself, compared by pointer.
    EXPECT_EQ(border({0xFF, 0x01}), Border::getEmpty());

    // A line border has a theme-colours flag and a thickness. Only when the flag is 0 does a
    // four-byte colour follow: {0,2,0,0x12,0x34,0x56} gives thickness 2 and colour 0x123456.
    auto line = border({0xFF, 0x02, 1, 3});
    EXPECT_EQ(line->getType(), Border::Type::Line);
    EXPECT_TRUE(line->hasThemeColors());
    EXPECT_EQ(line->getThickness(), 3);
    auto coloured = border({0xFF, 0x02, 0, 2, 0, 0x12, 0x34, 0x56});
    EXPECT_FALSE(coloured->hasThemeColors());
    EXPECT_EQ(coloured->getColor(), 0x123456);

    // A round border has the flag, then arc width 4 and arc height 5, then a four-byte colour
    // because the flag is 0.
    auto round = border({0xFF, 0x03, 0, 4, 5, 0, 0, 0, 9});
    EXPECT_EQ(round->getType(), Border::Type::Round);
    EXPECT_EQ(round->getArcWidth(), 4);
    EXPECT_EQ(round->getArcHeight(), 5);
    EXPECT_EQ(round->getColor(), 9);

    // With the flag set, an etched border reads no colours.
    EXPECT_EQ(border({0xFF, 0x04, 1})->getType(), Border::Type::EtchedLowered);
    // With the flag clear, two four-byte colours follow, highlight then shadow.
    auto etched = border({0xFF, 0x05, 0, 0, 0, 0, 1, 0, 0, 0, 2});
    EXPECT_EQ(etched->getType(), Border::Type::EtchedRaised);
    EXPECT_EQ(etched->getHighlightColor(), 1);
    EXPECT_EQ(etched->getShadowColor(), 2);

    // 0xFF06 is lowered and 0xFF07 raised (the older codes pair the other way round).
    EXPECT_EQ(border({0xFF, 0x06, 1})->getType(), Border::Type::BevelLowered);
    // A bevel with the flag clear reads four colours, and the last one is the inner shadow.
    auto bevel = border({0xFF, 0x07, 0, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 4});
    EXPECT_EQ(bevel->getType(), Border::Type::BevelRaised);
    EXPECT_EQ(bevel->getShadowInnerColor(), 4);

    // Image border codes store an ImageBorderDescription of ids rather than a Border, and theme
    // resolution turns it into a Border later.
    auto description = [](Bytes stored) {
        return *decode("Button.border", stored)->getIf<ImageBorderDescription>("Button.border");
    };
    // Code 0x08 has a count byte and then that many strings, so a count of 0 gives an empty list.
    EXPECT_EQ(description({0xFF, 0x08, 2, 0, 1, 'a', 0, 1, 'b'}).texts, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(description({0xFF, 0x08, 0}).texts, std::vector<std::string>{});
    // Code 0x09 stores three strings, and the description puts "h" in front of them. Code 0x10
    // does the same with "v".
    EXPECT_EQ(description({0xFF, 0x09, 0, 1, 'l', 0, 1, 'r', 0, 1, 'c'}).texts,
              (std::vector<std::string>{"h", "l", "r", "c"}));
    EXPECT_EQ(description({0xFF, 0x10, 0, 1, 't', 0, 1, 'b', 0, 1, 'c'}).texts,
              (std::vector<std::string>{"v", "t", "b", "c"}));
    // Code 0x11 has a flag byte and one string only when the flag is set, and the list starts with
    // "s".
    EXPECT_EQ(description({0xFF, 0x11, 1, 0, 1, 'a'}).texts, (std::vector<std::string>{"s", "a"}));
    EXPECT_EQ(description({0xFF, 0x11, 0}).texts, std::vector<std::string>{"s"});
}

TEST_F(ResourcesThemes, OlderBorderRecords) {
    // Older theme entries (newer false) have no pressed and focused flags.
    auto older = [](Bytes stored) {
        // These entries use the legacy entry type in a file without a header.
        return decode("Button.border", stored, 0, 0, ResourceWriter::ENTRY_LEGACY_THEME);
    };
    // Codes read without the 0xFF lead: 0 is empty. Line code 1 takes a flag and a thickness, plus
    // a four-byte colour when the flag is 0. Round code 2 with its flag set takes arc width 3 and
    // arc height 4.
    EXPECT_EQ(older({0})->getBorder("Button.border"), Border::getEmpty());
    EXPECT_EQ(older({1, 1, 2})->getBorder("Button.border")->getThickness(), 2);
    EXPECT_EQ(older({1, 0, 2, 0, 0, 0, 7})->getBorder("Button.border")->getColor(), 7);
    EXPECT_EQ(older({2, 1, 3, 4})->getBorder("Button.border")->getArcHeight(), 4);
    EXPECT_EQ(older({4, 1})->getBorder("Button.border")->getType(), Border::Type::EtchedLowered);
    EXPECT_EQ(older({5, 1})->getBorder("Button.border")->getType(), Border::Type::EtchedRaised);
    EXPECT_EQ(older({6, 1})->getBorder("Button.border")->getType(), Border::Type::BevelRaised);
    EXPECT_EQ(older({7, 1})->getBorder("Button.border")->getType(), Border::Type::BevelLowered);
    // Codes 8 and 19 in an older entry are followed by one dropped boolean.
    for (std::uint8_t code : {8, 19}) {
        // Trace: code, count 1, string "a", then the trailing 1 is the dropped boolean.
        auto t = older({code, 1, 0, 1, 'a', 1});
        EXPECT_EQ(t->getIf<ImageBorderDescription>("Button.border")->texts, std::vector<std::string>{"a"});
    }

    // Newer entries of unversioned files: pressed and focused flags follow every border.
    auto newer = decode("Button.border", {8, 1, 0, 1, 'a', 1, 0, 1, 1, 1, 5}, 0, 0);
    EXPECT_EQ(newer->getIf<ImageBorderDescription>("Button.border")->texts, std::vector<std::string>{"a"});
    EXPECT_EQ(newer->getBorder("Button.borderPressed"), Border::getEmpty());
    EXPECT_EQ(newer->getBorder("Button.borderFocused")->getThickness(), 5);
    // An empty border followed by two 0 bytes adds no pressed or focused keys.
    auto noStates = decode("Button.border", {0, 0, 0}, 0, 0);
    EXPECT_FALSE(noStates->contains("Button.borderPressed"));
    EXPECT_FALSE(noStates->contains("Button.borderFocused"));
}
