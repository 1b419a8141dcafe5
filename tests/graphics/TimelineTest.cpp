/*
 * Tests AnimationObject, which shows an image on a canvas between a start and an end time and
 * computes an AnimationState for any time from its motions and frame grid, and Timeline, an Image
 * of a canvas size that draws its elements at its current time. Motions interpolate linearly or by
 * spline and hold their end values outside their span; the expected numbers are traced by hand in
 * the cases. MapSource stands for an ImageSource as a lookup table that counts its calls, so the
 * tests can check that an image given by id is fetched only when first needed and then reused.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>

#include "kit/graphics/AnimationObject.h"
#include "kit/graphics/Image.h"
#include "kit/graphics/ImageSource.h"
#include "kit/graphics/Timeline.h"

using kit::AnimationObject;
using kit::Image;
using kit::Timeline;
using testing::HasSubstr;
using testing::ThrowsMessage;

namespace {

// Answers nullptr for an unknown id, and counts every call, misses included.
class MapSource : public kit::ImageSource {
public:
    std::shared_ptr<Image> getImage(const std::string& id) override {
        ++lookups;
        auto found = images.find(id);
        return found == images.end() ? nullptr : found->second;
    }
    std::map<std::string, std::shared_ptr<Image>> images;
    int lookups = 0;
};

// Builds a width × height Image filled with one ARGB colour.
std::shared_ptr<Image> solid(int width, int height, std::uint32_t argb) {
    return Image::createImage(width, height,
                              std::vector<std::uint32_t>(static_cast<size_t>(width) * height, argb));
}

}  // namespace

TEST(Timeline, ElementWithoutMotionsStaysPutBetweenStartAndEnd) {
    auto element = AnimationObject::createAnimationImage(solid(4, 3, 0xFFFFFFFFu), 10, 20);
    element->setStartTime(100);
    element->setEndTime(300);
    struct Case {
        int time;
        bool visible;
    };
    // Visibility covers start and end inclusively: 99 and 301 are hidden, 100 and 300 shown.
    // Without motions, position and size stay those given at creation.
    for (Case c : {Case{99, false}, Case{100, true}, Case{200, true}, Case{300, true}, Case{301, false}}) {
        kit::AnimationState state = element->getStateAt(c.time);
        EXPECT_EQ(state.visible, c.visible) << c.time;
        EXPECT_EQ(state.x, 10);
        EXPECT_EQ(state.y, 20);
        EXPECT_EQ(state.width, 4);
        EXPECT_EQ(state.height, 3);
        EXPECT_EQ(state.opacity, 255);
        EXPECT_EQ(state.orientation, 0);
        EXPECT_EQ(state.sourceWidth, 4);
    }
}

TEST(Timeline, LinearMotionsInterpolateAndHoldTheirEnds) {
    auto element = AnimationObject::createAnimationImage(solid(4, 4, 0xFFFFFFFFu), 0, 50);
    element->setStartTime(1000);
    element->setEndTime(2000);
    // Each motion is linear (type 1), starts at 1000 and lasts 1000, running from the first value
    // to the second.
    element->defineMotionX(1, 1000, 1000, 0, 100);
    element->defineMotionY(1, 1000, 1000, 50, 0);
    element->defineWidth(1, 1000, 1000, 10, 20);
    element->defineHeight(1, 1000, 1000, 20, 10);
    element->defineOpacity(1, 1000, 1000, 0, 255);
    element->defineOrientation(1, 1000, 1000, 0, 360);
    struct Case {
        int time, x, y, width, height, opacity, orientation;
    };
    // At 1250, a quarter of the way: y 50→0 gives 37.5 → 38, width 12.5 → 13, height 17.5 → 18,
    // opacity 63.75 → 64, so halves round up. Times 0 and 5000 hold the start and end values.
    const Case cases[] = {
        {0, 0, 50, 10, 20, 0, 0},         {1000, 0, 50, 10, 20, 0, 0},      {1250, 25, 38, 13, 18, 64, 90},
        {1500, 50, 25, 15, 15, 128, 180}, {2000, 100, 0, 20, 10, 255, 360}, {5000, 100, 0, 20, 10, 255, 360},
    };
    for (const Case& c : cases) {
        kit::AnimationState s = element->getStateAt(c.time);
        EXPECT_EQ(s.x, c.x) << c.time;
        EXPECT_EQ(s.y, c.y) << c.time;
        EXPECT_EQ(s.width, c.width) << c.time;
        EXPECT_EQ(s.height, c.height) << c.time;
        EXPECT_EQ(s.opacity, c.opacity) << c.time;
        EXPECT_EQ(s.orientation, c.orientation) << c.time;
    }
}

TEST(Timeline, SplineMotionEasesInAndOut) {
    // Type 2 is a spline and type 1 is linear; both start at 0, last 1000 and run from 0 to 1000.
    AnimationObject::Motion spline{true, 2, 0, 1000, 0, 1000};
    AnimationObject::Motion linear{true, 1, 0, 1000, 0, 1000};
    EXPECT_EQ(spline.valueAt(0), 0);
    EXPECT_EQ(spline.valueAt(100), 28);  // 3(0.1)^2 - 2(0.1)^3 = 0.028
    EXPECT_EQ(spline.valueAt(500), 500);
    // By symmetry with 100, 1000 − 28 = 972.
    EXPECT_EQ(spline.valueAt(900), 972);
    EXPECT_EQ(spline.valueAt(1000), 1000);
    // The spline trails the straight line early and leads it late.
    EXPECT_LT(spline.valueAt(200), linear.valueAt(200));
    EXPECT_GT(spline.valueAt(800), linear.valueAt(800));
}

TEST(Timeline, ZeroLengthMotionJumpsAtItsStart) {
    // A zero-length motion gives its from value before its start and its to value from the start
    // on.
    AnimationObject::Motion jump{true, 1, 500, 0, 3, 9};
    EXPECT_EQ(jump.valueAt(499), 3);
    EXPECT_EQ(jump.valueAt(500), 9);
}

TEST(Timeline, MotionTypesOtherThanLinearAndSplineAreRefused) {
    auto element = AnimationObject::createAnimationImage(solid(1, 1, 0u), 0, 0);
    // Only types 1 and 2 are accepted; the message names the refused type exactly, for position
    // and orientation motions alike.
    for (int type : {0, 3, -1}) {
        const std::string expected = "Motion type: " + std::to_string(type);
        EXPECT_THAT([&] { element->defineMotionX(type, 0, 1, 0, 1); },
                    ThrowsMessage<std::invalid_argument>(testing::StrEq(expected)));
        EXPECT_THAT([&] { element->defineOrientation(type, 0, 1, 0, 1); },
                    ThrowsMessage<std::invalid_argument>(testing::StrEq(expected)));
    }
}

TEST(Timeline, FramesCycleThroughAGrid) {
    // 3 x 2 frames of 10 x 5 pixels.
    auto element = AnimationObject::createAnimationImage(solid(30, 10, 0xFFFFFFFFu), 0, 0);
    element->setStartTime(0);
    element->setEndTime(10000);
    // The 30 × 10 image holds 3 columns × 2 rows of 10 × 5 frames, each shown for 100. At 550 the
    // frame is 5, so column 5 % 3 = 2 gives x 20 and row 5 / 3 = 1 gives y 5; at 600 frame 6 wraps
    // to 0.
    element->defineFrames(10, 5, 100);
    struct Case {
        int time, frame, sourceX, sourceY;
    };
    for (Case c : {Case{0, 0, 0, 0}, Case{99, 0, 0, 0}, Case{100, 1, 10, 0}, Case{300, 3, 0, 5},
                   Case{550, 5, 20, 5}, Case{600, 0, 0, 0}}) {
        kit::AnimationState s = element->getStateAt(c.time);
        EXPECT_EQ(s.frame, c.frame) << c.time;
        EXPECT_EQ(s.sourceX, c.sourceX) << c.time;
        EXPECT_EQ(s.sourceY, c.sourceY) << c.time;
        EXPECT_EQ(s.width, 10);
        EXPECT_EQ(s.height, 5);
    }
    auto still = AnimationObject::createAnimationImage(solid(30, 10, 0xFFFFFFFFu), 0, 0);
    // A frame time of 0 keeps frame 0 at any time.
    still->defineFrames(10, 5, 0);
    EXPECT_EQ(still->getStateAt(5000).frame, 0);
}

TEST(Timeline, ImageByIdIsFetchedWhenFirstNeeded) {
    auto source = std::make_shared<MapSource>();
    // Creating the element by id makes no lookup, and while the source has no such image the
    // element is not visible.
    auto element = AnimationObject::createAnimationImage("later", source, 1, 2);
    EXPECT_EQ(source->lookups, 0);
    EXPECT_FALSE(element->getStateAt(0).visible);
    source->images["later"] = solid(2, 2, 0xFF00FF00u);
    auto image = element->getImage();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(element->getStateAt(0).image, image);
    // Once found, the image is kept, so another getImage makes no new lookup.
    const int lookups = source->lookups;
    element->getImage();
    EXPECT_EQ(source->lookups, lookups);

    // With an empty source reference, getImage answers nullptr.
    auto orphan = AnimationObject::createAnimationImage("x", std::weak_ptr<kit::ImageSource>(), 0, 0);
    EXPECT_EQ(orphan->getImage(), nullptr);
}

TEST(Timeline, IsAnImageOfTheCanvasSize) {
    // An empty timeline is a 40 × 30 canvas of transparent pixels.
    auto timeline = Timeline::createTimeline(1000, {}, kit::Dimension(40, 30));
    EXPECT_TRUE(timeline->isAnimation());
    EXPECT_EQ(timeline->getWidth(), 40);
    EXPECT_EQ(timeline->getHeight(), 30);
    EXPECT_EQ(timeline->getDuration(), 1000);
    EXPECT_TRUE(timeline->getAnimations().empty());
    EXPECT_EQ(timeline->getRGB(), std::vector<std::uint32_t>(40 * 30, 0u));
    // Time wraps by the duration: 2500 becomes 500.
    timeline->setTime(2500);
    EXPECT_EQ(timeline->getTime(), 500);
}

TEST(Timeline, RendersTheElementsAtTheCurrentTime) {
    auto element = AnimationObject::createAnimationImage(solid(2, 2, 0xFFFF0000u), 0, 0);
    element->setStartTime(0);
    element->setEndTime(1000);
    element->defineMotionX(1, 0, 1000, 0, 8);
    // The nullptr element is dropped.
    auto timeline = Timeline::createTimeline(1000, {element, nullptr}, kit::Dimension(10, 2));
    EXPECT_EQ(timeline->getAnimations().size(), 1u);
    auto at = [&](int x) { return timeline->getRGB()[static_cast<size_t>(x)]; };
    timeline->setTime(0);
    EXPECT_EQ(at(0), 0xFFFF0000u);
    EXPECT_EQ(at(2), 0u);
    // At 500 the element has moved halfway from 0 to 8, so it covers x 4 and 5, and x 0 is empty
    // again.
    timeline->setTime(500);
    EXPECT_EQ(at(0), 0u);
    EXPECT_EQ(at(4), 0xFFFF0000u);
    EXPECT_EQ(at(5), 0xFFFF0000u);

    // Scaling changes the image size to 20 × 4 but keeps the canvas size 10 × 2; pixel 8 lies on
    // the first row at canvas x 4, which is still red.
    timeline->scale(20, 4);
    EXPECT_EQ(timeline->getWidth(), 20);
    EXPECT_EQ(timeline->getSize(), kit::Dimension(10, 2));
    EXPECT_EQ(timeline->getRGB().size(), 80u);
    EXPECT_EQ(timeline->getRGB()[8], 0xFFFF0000u);
}

TEST(Timeline, HalfOpacityBlendsOverTheCanvas) {
    auto element = AnimationObject::createAnimationImage(solid(1, 1, 0xFFFFFFFFu), 0, 0);
    element->setEndTime(10);
    // A constant opacity of 128 over an empty canvas leaves white with alpha 0x80.
    element->defineOpacity(1, 0, 0, 128, 128);
    auto timeline = Timeline::createTimeline(10, {element}, kit::Dimension(1, 1));
    EXPECT_EQ(timeline->getRGB()[0], 0x80FFFFFFu);
}

TEST(Timeline, AnElementShowingItsOwnTimelineDrawsNothingInsteadOfRecursing) {
    auto source = std::make_shared<MapSource>();
    auto self = AnimationObject::createAnimationImage("self", source, 0, 0);
    self->setEndTime(100);
    auto red = AnimationObject::createAnimationImage(solid(1, 1, 0xFFFF0000u), 1, 0);
    red->setEndTime(100);
    auto timeline = Timeline::createTimeline(100, {self, red}, kit::Dimension(2, 1));
    // The element's id resolves to the timeline that holds it; drawing it must not recurse, so x 0
    // stays transparent while the red element still shows at x 1.
    source->images["self"] = timeline;
    EXPECT_EQ(timeline->getRGB(), (std::vector<std::uint32_t>{0u, 0xFFFF0000u}));
}

TEST(Timeline, TimelinesNestInsideTimelines) {
    auto inner = Timeline::createTimeline(
        100, {AnimationObject::createAnimationImage(solid(1, 1, 0xFF00FF00u), 0, 0)}, kit::Dimension(1, 1));
    inner->getAnimations()[0]->setEndTime(100);
    // A timeline can be an element's image, drawn here at x 1 inside the outer canvas.
    auto outer = AnimationObject::createAnimationImage(inner, 1, 0);
    outer->setEndTime(100);
    auto timeline = Timeline::createTimeline(100, {outer}, kit::Dimension(2, 1));
    EXPECT_EQ(timeline->getRGB(), (std::vector<std::uint32_t>{0u, 0xFF00FF00u}));
}
