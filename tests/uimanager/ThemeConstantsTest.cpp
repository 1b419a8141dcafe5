/*
 * Tests of UIManager's theme constants: keys a theme table writes with a leading "@" and that the
 * manager serves without it. Each test installs a table built by themetest::theme through
 * setThemeProps, then queries the singleton. The tests cover the boolean, integer and text readers
 * with their defaults, image constants and the masks made and cached from them, the report given
 * once when a text or integer query hits an image, and localisation with no bundle. The manager is
 * one shared instance, so every test installs its own theme before querying.
 */
#include <gtest/gtest.h>

#include "kit/graphics/Image.h"
#include "resources/UIManager.h"
#include "tests/uimanager/ThemeTestSupport.h"

using kit::UIManager;
using themetest::theme;

namespace {

// Reduces a mask query to an image pointer. An absent constant gives null, and so does a constant
// holding anything other than an image, so callers can compare pointers directly.
std::shared_ptr<kit::Image> maskImage(UIManager& manager, const std::string& name) {
    const std::optional<kit::ThemeValue> mask = manager.getThemeMaskConstant(name);
    if (!mask) return nullptr;
    const auto* image = std::get_if<std::shared_ptr<kit::Image>>(&*mask);
    return image ? *image : nullptr;
}

}  // namespace

// The rows show that only "true" in any letter case, and exactly "1", read as true. A leading
// space, "01", "yes", "2" and the empty text all read as false.
TEST(ThemeConstants, BooleanConstantsAcceptTrueInAnyCaseAndOne) {
    struct Row {
        const char* text;
        bool expected;
    };
    const Row rows[] = {{"true", true}, {"TRUE", true}, {"True", true}, {"1", true},      {"false", false},
                        {"yes", false}, {"2", false},   {"", false},    {" true", false}, {"01", false}};
    UIManager& manager = UIManager::getInstance();
    for (const Row& row : rows) {
        manager.setThemeProps(theme({{"@flag", row.text}}));
        // The default passed is the opposite of the expected value, so a match proves the answer
        // came from the constant, not the fallback.
        EXPECT_EQ(manager.isThemeConstant("flag", !row.expected), row.expected) << '"' << row.text << '"';
        EXPECT_EQ(manager.isThemeConstant("flag"), std::optional<bool>(row.expected))
            << '"' << row.text << '"';
    }
    // An absent key gives the default. The one-argument form gives nullopt rather than false.
    EXPECT_TRUE(manager.isThemeConstant("absent", true));
    EXPECT_FALSE(manager.isThemeConstant("absent", false));
    EXPECT_EQ(manager.isThemeConstant("absent"), std::nullopt);
}

TEST(ThemeConstants, IntegerAndTextForms) {
    UIManager& manager = UIManager::getInstance();
    manager.setThemeProps(theme({{"@size", "42"},
                                 {"@negative", "-7"},
                                 {"@letters", "12px"},
                                 {"@spaced", " 3"},
                                 {"@empty", ""},
                                 {"@huge", "2147483648"},
                                 {"@label", "Hello"}}));
    // Stderr is captured because integers that do not parse are reported there.
    testing::internal::CaptureStderr();
    EXPECT_EQ(manager.getThemeConstant("size", 0), 42);
    EXPECT_EQ(manager.getThemeConstant("negative", 0), -7);
    // The whole text must be a number. A trailing unit, a leading space, the empty text and
    // 2147483648 (one past the int32 maximum) all give the default.
    EXPECT_EQ(manager.getThemeConstant("letters", 5), 5);
    EXPECT_EQ(manager.getThemeConstant("spaced", 5), 5);
    EXPECT_EQ(manager.getThemeConstant("empty", 5), 5);
    EXPECT_EQ(manager.getThemeConstant("huge", 5), 5);
    EXPECT_EQ(manager.getThemeConstant("absent", 9), 9);
    EXPECT_NE(testing::internal::GetCapturedStderr(), "");  // each bad number is reported
    EXPECT_EQ(manager.getThemeConstant("label", "x"), "Hello");
    EXPECT_EQ(manager.getThemeConstant("absent", "x"), "x");
    // Text queries with a nullopt or null C-string default give nullopt for an absent key.
    EXPECT_EQ(manager.getThemeConstant("absent", std::nullopt), std::nullopt);
    EXPECT_EQ(manager.getThemeConstant("absent", static_cast<const char*>(nullptr)), std::nullopt);
}

TEST(ThemeConstants, ImageConstantsAndTheirMasks) {
    UIManager& manager = UIManager::getInstance();
    const auto image = kit::Image::createImage(2, 1, {0xffffffffu, 0xff000000u});
    kit::ThemeTable table = theme({{"@text", "t"}});
    table.put("@iconImage", image);
    manager.setThemeProps(table);

    EXPECT_EQ(manager.getThemeImageConstant("iconImage"), image);
    EXPECT_EQ(manager.getThemeImageConstant("text"), nullptr);
    EXPECT_EQ(manager.getThemeImageConstant("absent"), nullptr);

    // The first mask query builds a mask from the image, and the mask keeps the image's width of
    // 2.
    const auto mask = maskImage(manager, "iconImage");
    ASSERT_NE(mask, nullptr);
    EXPECT_EQ(mask->getWidth(), 2);
    // A second query returns the same pointer, so the mask is cached.
    EXPECT_EQ(maskImage(manager, "iconImage"), mask);
    // The cache is stored among the constants under the image name plus "Mask", so image lookups
    // find it there too.
    EXPECT_EQ(manager.getThemeImageConstant("iconImageMask"), mask);
    EXPECT_EQ(manager.getThemeMaskConstant("absent"), std::nullopt);
    // An absent image makes no entry under its mask name.
    EXPECT_FALSE(manager.getThemeConstants().contains("absentMask"));
    // A text constant yields no mask.
    EXPECT_EQ(manager.getThemeMaskConstant("text"), std::nullopt);

    // A new installation drops the mask; the next one is made from the new theme's image.
    const auto other = kit::Image::createImage(3, 1, {0xffffffffu, 0xffffffffu, 0xffffffffu});
    kit::ThemeTable next = theme({});
    next.put("@iconImage", other);
    manager.setThemeProps(next);
    const auto fresh = maskImage(manager, "iconImage");
    ASSERT_NE(fresh, nullptr);
    // A different pointer and width 3 show the mask was rebuilt from the new three-pixel image.
    EXPECT_NE(fresh, mask);
    EXPECT_EQ(fresh->getWidth(), 3);
}

// A value already stored under the name plus "Mask" is returned as it is, even when it is text,
// and no mask is built from the image.
TEST(ThemeConstants, WhateverIsStoredUnderTheMaskNameIsTheMask) {
    UIManager& manager = UIManager::getInstance();
    kit::ThemeTable table = theme({{"@logoMask", "drawn by hand"}});
    table.put("@logo", kit::Image::createImage(1, 1, {0xffffffffu}));
    manager.setThemeProps(table);
    EXPECT_EQ(manager.getThemeMaskConstant("logo"), kit::ThemeValue(std::string("drawn by hand")));
    EXPECT_EQ(manager.getThemeConstant("logoMask", "x"), "drawn by hand");
}

TEST(ThemeConstants, TextAndIntegerQueriesOfAnImageSayOnceWhyTheyAnswerTheDefault) {
    UIManager& manager = UIManager::getInstance();
    kit::ThemeTable table = theme({});
    table.put("@icon", kit::Image::createImage(1, 1, {0xffffffffu}));
    manager.setThemeProps(table);
    testing::internal::CaptureStderr();
    EXPECT_EQ(manager.getThemeConstant("icon", 7), 7);
    EXPECT_EQ(manager.getThemeConstant("icon", "text"), "text");
    // An image is neither true nor false: the defaulted form gives its default and the
    // one-argument form gives nullopt.
    EXPECT_TRUE(manager.isThemeConstant("icon", true));
    EXPECT_EQ(manager.isThemeConstant("icon"), std::nullopt);
    // Four queries of one name leave a single line, so the report is remembered per name within an
    // installation.
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "bandora-free: theme constant icon holds an image, not a text; its default is used\n");

    // Once per installation: the next theme's constant of that name is reported again.
    manager.setThemeProps(table);
    testing::internal::CaptureStderr();
    EXPECT_EQ(manager.getThemeConstant("icon", 7), 7);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "bandora-free: theme constant icon holds an image, not a text; its default is used\n");
}

TEST(ThemeConstants, LocalisationPassesTextsThrough) {
    UIManager& manager = UIManager::getInstance();
    // No bundle is installed, so localize returns its second argument whatever the key, as "key"
    // giving "shown" proves.
    EXPECT_EQ(manager.getBundle(), nullptr);
    EXPECT_EQ(manager.localize("Search", "Search"), "Search");
    EXPECT_EQ(manager.localize("key", "shown"), "shown");
    // An empty key with an empty default gives empty text.
    EXPECT_EQ(manager.localize({}, ""), "");
}
