/*
 * Checks how timeline records become kit::Timeline objects. Each element has a start and end time,
 * a position, an optional frame size, and motion, opacity and width values set at its start and
 * its end. Images are named by id and may be stored after the timeline, in which case they are
 * fetched when first asked for. Other tests check that an element whose resources are gone shows
 * nothing and that an empty timeline keeps its stored size. The element helper fills only the id,
 * the times and the position, leaving every other field at its record default.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "kit/graphics/AnimationObject.h"
#include "kit/graphics/Timeline.h"
#include "tests/resources/ResourceSamples.h"

using restest::encodedPng;
using restest::readResources;
using restool::ResourceWriter;
using restool::TimelineElementRecord;
using restool::TimelineRecord;

namespace {

class ResourcesTimelines : public testing::Test {
protected:
    void SetUp() override { restest::installTestPort(); }
};

// Null when the id names an image of another kind.
std::shared_ptr<kit::Timeline> timelineOf(const kit::Resources& r, const std::string& id) {
    return std::dynamic_pointer_cast<kit::Timeline>(r.getImage(id));
}

TimelineElementRecord element(const std::string& id, int start, int length, int x, int y) {
    TimelineElementRecord e;
    e.imageId = id;
    e.start = start;
    e.length = length;
    e.x = x;
    e.y = y;
    return e;
}

}  // namespace

TEST_F(ResourcesTimelines, StillElementStaysInPlaceBetweenItsTimes) {
    ResourceWriter w;
    w.header(1, 4).image("img", encodedPng(4, 3, true));
    w.image("t", TimelineRecord{1000, 40, 30, {element("img", 100, 200, 5, 6), element("img", 50, 0, 0, 0)}});
    w.data("next", {});
    auto r = readResources(w.bytes());
    auto t = timelineOf(*r, "t");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->getDuration(), 1000);
    ASSERT_EQ(t->getAnimations().size(), 2u);
    auto e = t->getAnimations()[0];
    EXPECT_EQ(e->getStartTime(), 100);
    // The end time is start plus length: 100 + 200 = 300.
    EXPECT_EQ(e->getEndTime(), 300);
    EXPECT_EQ(e->getImage(), r->getImage("img"));
    // Both ends of the interval count as visible, and the element keeps its position and the
    // image's 4 by 3 size throughout.
    for (int time : {100, 200, 300}) {
        kit::AnimationState s = e->getStateAt(time);
        EXPECT_TRUE(s.visible) << time;
        EXPECT_EQ(s.x, 5);
        EXPECT_EQ(s.y, 6);
        EXPECT_EQ(s.width, 4);
        EXPECT_EQ(s.height, 3);
    }
    // One past the end time the element is hidden.
    EXPECT_FALSE(e->getStateAt(301).visible);
    // Length 0: the end time is the start time.
    EXPECT_EQ(t->getAnimations()[1]->getEndTime(), 50);
    EXPECT_NE(r->getResource("next"), nullptr);
}

TEST_F(ResourcesTimelines, FramesAndMotionsRunFromTheElementsStart) {
    // Frames of 2 by 2 are cut from a 6 by 2 strip. The checks below trace x from 10 to 30, y from
    // 20 to 40, opacity from 0 to 200 and width from 2 to 12 over times 0 to 100.
    TimelineElementRecord e = element("strip", 0, 100, 10, 20);
    e.frameDelay = 0;
    e.frameWidth = 2;
    e.frameHeight = 2;
    e.motionX = std::pair{1, 30};
    e.motionY = std::pair{1, 40};
    e.opacity = std::array{1, 0, 200};
    e.width = std::array{1, 2, 12};
    auto r = readResources(ResourceWriter()
                               .header(1, 4)
                               .image("strip", encodedPng(6, 2, true))
                               .image("t", TimelineRecord{100, 50, 50, {e}})
                               .bytes());
    auto anim = timelineOf(*r, "t")->getAnimations().at(0);
    kit::AnimationState start = anim->getStateAt(0);
    EXPECT_EQ(start.x, 10);  // the x motion starts at the element's own x
    EXPECT_EQ(start.y, 20);
    EXPECT_EQ(start.opacity, 0);
    // The source width is the frame width 2, not the strip's 6.
    EXPECT_EQ(start.sourceWidth, 2);
    EXPECT_EQ(start.width, 2);
    kit::AnimationState end = anim->getStateAt(100);
    EXPECT_EQ(end.x, 30);
    EXPECT_EQ(end.y, 40);
    EXPECT_EQ(end.opacity, 200);
    EXPECT_EQ(end.width, 12);
}

TEST_F(ResourcesTimelines, ImageStoredAfterTheTimelineIsFetchedWhenFirstNeeded) {
    auto r = readResources(restest::everyKindFile());
    // This element names an image written after the timeline, yet getImage returns that same
    // object.
    auto moving = timelineOf(*r, "timeline")->getAnimations().at(1);
    EXPECT_EQ(moving->getImageName(), "kelvaro.jpg");
    EXPECT_EQ(moving->getImage(), r->getImage("kelvaro.jpg"));
}

TEST_F(ResourcesTimelines, LazyElementsOutlivingTheirFileShowNothing) {
    std::shared_ptr<kit::Timeline> t;
    {
        // The element's image comes after the timeline in the file, so it is not yet resolved when
        // the block ends.
        auto r = readResources(ResourceWriter()
                                   .header(1, 4)
                                   .image("t", TimelineRecord{10, 5, 5, {element("later", 0, 10, 0, 0)}})
                                   .image("later", encodedPng(1, 1, true))
                                   .bytes());
        t = timelineOf(*r, "t");
    }
    // Once the Resources are gone, the element finds no image and is not visible even within its
    // time.
    EXPECT_EQ(t->getAnimations().at(0)->getImage(), nullptr);
    EXPECT_FALSE(t->getAnimations().at(0)->getStateAt(5).visible);
}

TEST_F(ResourcesTimelines, EmptyTimelineIsACanvasOfTheStoredSize) {
    // The record gives a duration and a 7 by 9 size but no elements.
    auto r = readResources(ResourceWriter().header(1, 4).image("t", TimelineRecord{500, 7, 9, {}}).bytes());
    auto t = timelineOf(*r, "t");
    EXPECT_TRUE(t->getAnimations().empty());
    EXPECT_EQ(t->getWidth(), 7);
    EXPECT_EQ(t->getHeight(), 9);
}
