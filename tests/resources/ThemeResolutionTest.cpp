/*
 * Checks getTheme, which turns a raw theme table into a resolved one in place. Ids become the
 * images and fonts they name, "uninitialized" is removed, image border descriptions become Border
 * objects, and in unversioned files the pressed and focused border keys are folded into their base
 * border. This happens on the first call and keeps the same table object, so later calls and
 * getResource see the result. A missing id throws std::invalid_argument and leaves the table
 * marked uninitialized, so the next call tries again. withBorder stores ten 1 by 1 images so that
 * each border slot can be matched to a known image.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

#include "kit/graphics/Border.h"
#include "kit/graphics/Font.h"
#include "tests/resources/ResourceSamples.h"

using kit::Border;
using kit::ThemeTable;
using restest::encodedPng;
using restest::readResources;
using restool::ResourceWriter;
using restool::ThemeRecord;
using testing::ThrowsMessage;

namespace {

class ThemeResolution : public testing::Test {
protected:
    void SetUp() override { restest::installTestPort(); }
};

// Nine distinct images "i0" to "i9", then a theme with one border property.
std::shared_ptr<kit::Resources> withBorder(const restool::BorderRecord& border) {
    ResourceWriter w;
    w.header(1, 4);
    // Writes images i0 through i9, so ids(n) for n up to 10 names only stored images.
    for (int i = 0; i < 10; ++i) w.image("i" + std::to_string(i), encodedPng(1, 1, true));
    ThemeRecord t;
    // The pressed and focused parts are left empty.
    t.border("Button.border", {border, {}, {}});
    w.theme("t", t);
    return readResources(w.bytes());
}

std::vector<std::string> ids(int n) {
    std::vector<std::string> out;
    // For example, ids(3) gives {"i0", "i1", "i2"}.
    for (int i = 0; i < n; ++i) out.push_back("i" + std::to_string(i));
    return out;
}

}  // namespace

TEST_F(ThemeResolution, ResolvesOnceAndInPlace) {
    auto r = readResources(restest::everyKindFile());
    std::shared_ptr<ThemeTable> t = r->getTheme("Theme");
    ASSERT_NE(t, nullptr);
    // Resolution removes the marker key.
    EXPECT_FALSE(t->contains("uninitialized"));
    // The resolved table is the same object that getResource holds, so it was changed in place.
    EXPECT_EQ(t, std::get<std::shared_ptr<ThemeTable>>(*r->getResource("Theme")));
    std::size_t size = t->size();
    EXPECT_EQ(r->getTheme("Theme"), t);
    // A second call changes nothing and adds no keys.
    EXPECT_EQ(t->size(), size);
    EXPECT_EQ(r->getTheme("missing"), nullptr);
    // An entry of another kind gives null rather than throwing.
    EXPECT_EQ(r->getTheme("data"), nullptr);  // not a theme
}

TEST_F(ThemeResolution, IdsBecomeTheEntriesTheyName) {
    auto r = readResources(restest::everyKindFile());
    auto t = r->getTheme("Theme");
    // An image written after the theme stayed text when read and becomes the object once resolved.
    EXPECT_EQ(t->getImage("Title.bgImage"), r->getImage("kelvaro.jpg"));  // stored after the theme
    EXPECT_EQ(t->getImage("@backIconImage"), r->getImage("pickericon.png"));
    EXPECT_EQ(t->getFont("Title.font"), std::get<std::shared_ptr<kit::Font>>(*r->getResource("laterFont")));
    // Values under other keys stay as text.
    EXPECT_EQ(*t->getText("Form.scaledImage"), "true");
    // A colour key holding text is not looked up, so any string is kept.
    EXPECT_EQ(*t->getText("@someColor"), "not a colour");
}

TEST_F(ThemeResolution, OnlyLowerCaseFontKeysAreLookedUp) {
    ThemeRecord theme;
    // "Font" with a capital F is not an id key, so the missing "nowhere" causes no failure.
    theme.font("Button.Font", restool::FontProperty{"nowhere", 0, 0, 0, std::nullopt});
    auto r = readResources(ResourceWriter().header(1, 0).theme("t", theme).bytes());
    EXPECT_EQ(*r->getTheme("t")->getText("Button.Font"), "nowhere");
}

TEST_F(ThemeResolution, MissingIdFailsAndTheNextCallTriesAgain) {
    ThemeRecord theme;
    theme.font("Button.font", restool::FontProperty{"nofont", 0, 0, 0, std::nullopt});
    auto r = readResources(ResourceWriter().header(1, 0).theme("t", theme).bytes());
    // The message names the key and the missing id.
    EXPECT_THAT([&] { r->getTheme("t"); }, ThrowsMessage<std::invalid_argument>(
                                               "Theme entry for Button.font could not be found: nofont"));
    auto raw = std::get<std::shared_ptr<ThemeTable>>(*r->getResource("t"));
    // The failed call leaves the raw table unresolved.
    EXPECT_TRUE(raw->contains("uninitialized"));
    // So the next call resolves again, and fails again.
    EXPECT_THROW(r->getTheme("t"), std::invalid_argument);

    ThemeRecord images;
    images.text("Form.bgImage", "noimage");
    // Both entries are written, and the id matches the data entry's name.
    auto r2 = readResources(ResourceWriter().header(1, 0).data("noimage", {}).theme("t", images).bytes());
    // A data entry is no image.
    EXPECT_THAT([&] { r2->getTheme("t"); }, ThrowsMessage<std::invalid_argument>(
                                                "Theme entry for Form.bgImage could not be found: noimage"));
}

TEST_F(ThemeResolution, UnversionedBordersTakeTheirPressedAndFocusedBorders) {
    auto r = readResources(restest::unversionedFile());
    auto t = r->getTheme("NewerTheme");
    for (const char* key : {"Button.borderPressed", "Button.borderFocused", "Label.borderPressed",
                            "Label.borderFocused", "Plain.borderPressed", "Plain.borderFocused"}) {
        // In an unversioned file the pressed and focused keys are removed once they are folded in.
        EXPECT_FALSE(t->contains(key)) << key;
    }
    auto button = t->getBorder("Button.border");
    EXPECT_EQ(button->getType(), Border::Type::Line);
    // The pressed and focused borders are attached to the base border as instances.
    EXPECT_EQ(button->getPressedInstance()->getType(), Border::Type::BevelRaised);
    EXPECT_EQ(button->getFocusedInstance()->getType(), Border::Type::EtchedLowered);
    EXPECT_EQ(button->getFocusedInstance()->getHighlightColor(), 3);

    // The shared empty border stays untouched: the theme's empty border with states is its own copy.
    auto label = t->getBorder("Label.border");
    EXPECT_TRUE(label->isEmpty());
    // Because the empty border here carries a pressed state, it is a separate object, not the
    // shared empty border.
    EXPECT_NE(label, Border::getEmpty());
    EXPECT_EQ(label->getPressedInstance()->getThickness(), 3);
    EXPECT_EQ(label->getFocusedInstance(), nullptr);
    // The shared empty border itself gains no pressed state.
    EXPECT_EQ(Border::getEmpty()->getPressedInstance(), nullptr);

    // An image border with no stored states gets neither instance.
    auto plain = t->getBorder("Plain.border");
    EXPECT_EQ(plain->getType(), Border::Type::ImageThree);
    EXPECT_EQ(plain->getPressedInstance(), nullptr);
    EXPECT_EQ(plain->getFocusedInstance(), nullptr);

    // The older theme's three-image border is resolved too, with its centre slot holding the image
    // named "strip".
    auto older = r->getTheme("OlderTheme")->getBorder("Button.border");
    EXPECT_EQ(older->getType(), Border::Type::ImageThree);
    EXPECT_EQ(older->getImage(Border::CENTER), r->getImage("strip"));
}

TEST_F(ThemeResolution, VersionedFilesLeavePressedAndFocusedKeysAlone) {
    ThemeRecord theme;
    // The file is versioned, so the "Pressed" and "press#" keys below are ordinary properties.
    theme.border("Button.border", {restool::LineBorder{1, std::nullopt}, {}, {}})
        .text("@Button.borderPressed", "kept")
        .border("Button.press#border", {restool::EmptyBorder{}, {}, {}});
    auto r = readResources(ResourceWriter().header(1, 0).theme("t", theme).bytes());
    auto t = r->getTheme("t");
    EXPECT_EQ(*t->getText("@Button.borderPressed"), "kept");
    EXPECT_EQ(t->getBorder("Button.press#border"), Border::getEmpty());
    // Nothing is folded into the base border.
    EXPECT_EQ(t->getBorder("Button.border")->getPressedInstance(), nullptr);
}

TEST_F(ThemeResolution, ImageBorderForms) {
    auto imageOf = [](const std::shared_ptr<kit::Resources>& r, int i) {
        return r->getImage("i" + std::to_string(i));
    };
    struct Case {
        const char* name;
        restool::BorderRecord record;
        Border::Type type;
        std::vector<std::pair<Border::ImageSlot, int>> slots;  // slot, image index (-1: none)
    };
    using S = Border::ImageSlot;
    // Forms traced from these cases. Two or three ids give ImageThree filling TOP, TOP_LEFT and
    // CENTER in that order, and a missing third leaves CENTER null. Eight to ten ids give Image:
    // top, bottom, left, right, then the four corners, with CENTER ninth and a tenth id unused. A
    // leading "h" or "v" marker picks the horizontal or vertical form with three ids. Scaled needs
    // nine.
    const Case cases[] = {
        {"two ids",
         restool::ImageListBorder{ids(2)},
         Border::Type::ImageThree,
         {{S::TOP, 0}, {S::TOP_LEFT, 1}, {S::CENTER, -1}}},
        {"three ids",
         restool::ImageListBorder{ids(3)},
         Border::Type::ImageThree,
         {{S::TOP, 0}, {S::TOP_LEFT, 1}, {S::CENTER, 2}}},
        {"eight ids",
         restool::ImageListBorder{ids(8)},
         Border::Type::Image,
         {{S::TOP, 0},
          {S::BOTTOM, 1},
          {S::LEFT, 2},
          {S::RIGHT, 3},
          {S::TOP_LEFT, 4},
          {S::BOTTOM_RIGHT, 7},
          {S::CENTER, -1}}},
        {"nine ids",
         restool::ImageListBorder{ids(9)},
         Border::Type::Image,
         {{S::BOTTOM_LEFT, 6}, {S::CENTER, 8}}},
        {"ten ids", restool::ImageListBorder{ids(10)}, Border::Type::Image, {{S::TOP, 0}, {S::CENTER, 8}}},
        {"horizontal",
         restool::HorizontalImageBorder{{"i1", "i2", "i3"}},
         Border::Type::ImageHorizontal,
         {{S::LEFT, 1}, {S::RIGHT, 2}, {S::CENTER, 3}}},
        {"vertical",
         restool::VerticalImageBorder{{"i1", "i2", "i3"}},
         Border::Type::ImageVertical,
         {{S::TOP, 1}, {S::BOTTOM, 2}, {S::CENTER, 3}}},
        {"scaled",
         restool::ScaledImageBorder{ids(9)},
         Border::Type::ImageScaled,
         {{S::TOP, 0}, {S::CENTER, 8}}},
        {"plain list led by h",
         restool::ImageListBorder{{"h", "i4", "i5", "i6"}},
         Border::Type::ImageHorizontal,
         {{S::LEFT, 4}, {S::CENTER, 6}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto r = withBorder(c.record);
        auto border = r->getTheme("t")->getBorder("Button.border");
        ASSERT_NE(border, nullptr);
        EXPECT_EQ(border->getType(), c.type);
        for (const auto& [slot, index] : c.slots) {
            // The slot is printed when a check fails.
            EXPECT_EQ(border->getImage(slot), index < 0 ? nullptr : imageOf(r, index)) << slot;
        }
    }
}

TEST_F(ThemeResolution, DescriptionsThatFitNoFormAreDropped) {
    // Lists of 0, 1, 4 or 7 ids, scaled with 8, "v" with one id, and "s" with two fit no form.
    const restool::BorderRecord unfit[] = {
        restool::ImageListBorder{{}},
        restool::ImageListBorder{ids(1)},
        restool::ImageListBorder{ids(4)},
        restool::ImageListBorder{ids(7)},
        restool::ScaledImageBorder{ids(8)},
        restool::ImageListBorder{{"v", "i1"}},
        restool::ImageListBorder{{"s", "i1", "i2"}},
    };
    for (const auto& record : unfit) {
        auto t = withBorder(record)->getTheme("t");
        // The property is dropped without an error, and the rest of the table still resolves.
        EXPECT_FALSE(t->contains("Button.border"));
        EXPECT_FALSE(t->contains("uninitialized"));
    }
}

TEST_F(ThemeResolution, ConfirmBorderLeavesTheTableAlone) {
    auto r = withBorder(restool::ImageListBorder{ids(3)});
    auto raw = std::get<std::shared_ptr<ThemeTable>>(*r->getResource("t"));
    // confirmBorder builds a Border from the description without writing it back into the table.
    auto border = r->confirmBorder(*raw, "Button.border");
    ASSERT_NE(border, nullptr);
    EXPECT_TRUE(std::holds_alternative<kit::ImageBorderDescription>(*raw->get("Button.border")));
    // An absent key, or one holding no border, gives null.
    EXPECT_EQ(r->confirmBorder(*raw, "absent"), nullptr);
    EXPECT_EQ(r->confirmBorder(*raw, "name"), nullptr);
}
