/*
 * Tests for Border: the factories for plain, etched, bevel and image borders, the shared empty and
 * default borders, the pressed and focused instances a border can carry, and copying. Each test
 * builds borders through the static factories and reads their fields back through getters, so a
 * factory that mixes up its argument order shows up as a wrong getter value. Pressed handling is
 * checked in two ways: an explicitly set pressed instance, and the opposite kind that
 * createPressedVersion derives for etched and bevel borders.
 */
#include <gtest/gtest.h>

#include "kit/graphics/Border.h"
#include "kit/graphics/Image.h"

using kit::Border;
using kit::Image;

namespace {

// Builds a one-pixel image tagged with a name, so the image tests can tell the slots apart through
// getImageName without comparing pixels.
std::shared_ptr<Image> img(const char* name) {
    auto image = Image::createImage(1, 1, {0xFFFFFFFFu});
    image->setImageName(name);
    return image;
}

}  // namespace

// Comparing the shared_ptrs compares identity, so each getter must hand back the same object on
// every call, not a fresh border.
TEST(Border, SharedInstances) {
    EXPECT_EQ(Border::getEmpty(), Border::getEmpty());
    EXPECT_TRUE(Border::getEmpty()->isEmpty());
    EXPECT_EQ(Border::getDefaultBorder(), Border::getDefaultBorder());
    EXPECT_FALSE(Border::getDefaultBorder()->isEmpty());
}

TEST(Border, PlainFactoriesKeepWhatPaintingNeeds) {
    auto line = Border::createLineBorder(3);
    EXPECT_EQ(line->getType(), Border::Type::Line);
    EXPECT_EQ(line->getThickness(), 3);
    // A line border given no colour reports theme colours. Passing an explicit colour, as below,
    // turns that off.
    EXPECT_TRUE(line->hasThemeColors());

    auto coloured = Border::createLineBorder(2, 0xFF112233);
    EXPECT_FALSE(coloured->hasThemeColors());
    // getColor returns an int, so the unsigned literal is cast before comparing.
    EXPECT_EQ(coloured->getColor(), static_cast<int>(0xFF112233));

    auto round = Border::createRoundBorder(6, 8, 0x445566);
    EXPECT_EQ(round->getType(), Border::Type::Round);
    EXPECT_EQ(round->getArcWidth(), 6);
    EXPECT_EQ(round->getArcHeight(), 8);
    EXPECT_EQ(round->getColor(), 0x445566);
    EXPECT_TRUE(Border::createRoundBorder(1, 2)->hasThemeColors());

    auto etched = Border::createEtchedLowered(1, 2);
    EXPECT_EQ(etched->getType(), Border::Type::EtchedLowered);
    EXPECT_EQ(etched->getHighlightColor(), 1);
    EXPECT_EQ(etched->getShadowColor(), 2);
    EXPECT_EQ(Border::createEtchedRaised()->getType(), Border::Type::EtchedRaised);
    EXPECT_TRUE(Border::createEtchedRaised()->hasThemeColors());

    auto bevel = Border::createBevelRaised(1, 2, 3, 4);
    EXPECT_EQ(bevel->getType(), Border::Type::BevelRaised);
    EXPECT_EQ(bevel->getHighlightOuterColor(), 1);
    EXPECT_EQ(bevel->getHighlightInnerColor(), 2);
    EXPECT_EQ(bevel->getShadowOuterColor(), 3);
    EXPECT_EQ(bevel->getShadowInnerColor(), 4);
    EXPECT_EQ(Border::createBevelLowered()->getType(), Border::Type::BevelLowered);
    EXPECT_EQ(Border::createBevelLowered(5, 6, 7, 8)->getShadowInnerColor(), 8);
}

TEST(Border, ImageFactoriesFillTheirSlots) {
    using S = Border::ImageSlot;
    // The three-image factory puts its first argument in TOP and its second in TOP_LEFT. The null
    // third argument leaves CENTER empty, and getImage then returns nullptr rather than failing.
    auto three = Border::createImageBorder(img("t"), img("tl"), nullptr);
    EXPECT_EQ(three->getType(), Border::Type::ImageThree);
    EXPECT_EQ(three->getImage(S::TOP)->getImageName(), "t");
    EXPECT_EQ(three->getImage(S::TOP_LEFT)->getImageName(), "tl");
    EXPECT_EQ(three->getImage(S::CENTER), nullptr);
    EXPECT_TRUE(three->isImageBorder());

    // The names are listed in ImageSlot order 0 to 8, which is also the factories' argument order,
    // so casting the loop index to a slot must find the matching name.
    const char* names[] = {"t", "b", "l", "r", "tl", "tr", "bl", "br", "c"};
    auto nine = Border::createImageBorder(img("t"), img("b"), img("l"), img("r"), img("tl"), img("tr"),
                                          img("bl"), img("br"), img("c"));
    auto scaled = Border::createImageScaledBorder(img("t"), img("b"), img("l"), img("r"), img("tl"),
                                                  img("tr"), img("bl"), img("br"), img("c"));
    EXPECT_EQ(nine->getType(), Border::Type::Image);
    EXPECT_EQ(scaled->getType(), Border::Type::ImageScaled);
    for (int slot = 0; slot < 9; ++slot) {
        EXPECT_EQ(nine->getImage(static_cast<S>(slot))->getImageName(), names[slot]);
        EXPECT_EQ(scaled->getImage(static_cast<S>(slot))->getImageName(), names[slot]);
    }

    auto horizontal = Border::createHorizonalImageBorder(img("l"), img("r"), img("c"));
    EXPECT_EQ(horizontal->getType(), Border::Type::ImageHorizontal);
    EXPECT_EQ(horizontal->getImage(S::LEFT)->getImageName(), "l");
    EXPECT_EQ(horizontal->getImage(S::RIGHT)->getImageName(), "r");
    EXPECT_EQ(horizontal->getImage(S::CENTER)->getImageName(), "c");

    auto vertical = Border::createVerticalImageBorder(img("t"), img("b"), img("c"));
    EXPECT_EQ(vertical->getType(), Border::Type::ImageVertical);
    EXPECT_EQ(vertical->getImage(S::TOP)->getImageName(), "t");
    EXPECT_EQ(vertical->getImage(S::BOTTOM)->getImageName(), "b");
    // A line border is not an image border, whatever image slots it may have.
    EXPECT_FALSE(Border::createLineBorder(1)->isImageBorder());
}

TEST(Border, PressedAndFocusedInstances) {
    auto border = Border::createLineBorder(1);
    auto pressed = Border::createLineBorder(2);
    auto focused = Border::createLineBorder(3);
    // With no pressed instance set, a line border's pressed version is the border itself. Once one
    // is set, createPressedVersion returns that instance instead.
    EXPECT_EQ(border->createPressedVersion(), border);
    border->setPressedInstance(pressed);
    border->setFocusedInstance(focused);
    EXPECT_EQ(border->getPressedInstance(), pressed);
    EXPECT_EQ(border->getFocusedInstance(), focused);
    EXPECT_EQ(border->createPressedVersion(), pressed);
    // Passing nullptr clears each instance, and the getters then return nullptr.
    border->setPressedInstance(nullptr);
    border->setFocusedInstance(nullptr);
    EXPECT_EQ(border->getPressedInstance(), nullptr);
    EXPECT_EQ(border->getFocusedInstance(), nullptr);
}

// Pressing an etched or bevel border gives the opposite raised or lowered kind and keeps the
// colours.
TEST(Border, PressedVersionOfEtchedAndBevelIsTheOppositeKind) {
    struct Case {
        std::shared_ptr<Border> border;
        Border::Type pressed;
    };
    const Case cases[] = {
        {Border::createEtchedLowered(1, 2), Border::Type::EtchedRaised},
        {Border::createEtchedRaised(1, 2), Border::Type::EtchedLowered},
        {Border::createBevelRaised(1, 2, 3, 4), Border::Type::BevelLowered},
        {Border::createBevelLowered(1, 2, 3, 4), Border::Type::BevelRaised},
    };
    for (const Case& c : cases) {
        auto pressed = c.border->createPressedVersion();
        EXPECT_EQ(pressed->getType(), c.pressed);
        // For every kind, etched included, the first two colour arguments must come back through
        // getHighlightOuterColor and getHighlightInnerColor.
        EXPECT_EQ(pressed->getHighlightOuterColor(), 1);
        EXPECT_EQ(pressed->getHighlightInnerColor(), 2);
    }
}

TEST(Border, CopyLeavesTheSharedEmptyBorderAlone) {
    // copy on the shared empty border gives a separate object. Setting a pressed instance on the
    // copy keeps it empty and leaves the shared one with no pressed instance.
    auto own = Border::getEmpty()->copy();
    own->setPressedInstance(Border::createLineBorder(1));
    EXPECT_TRUE(own->isEmpty());
    EXPECT_NE(own->getPressedInstance(), nullptr);
    EXPECT_EQ(Border::getEmpty()->getPressedInstance(), nullptr);
}
