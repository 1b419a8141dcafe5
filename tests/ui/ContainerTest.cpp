/*
 * Tests how a container manages its children: inserting at an index, removing, looking up indices
 * and parents, refusing adds that would break the tree, and scrolling a child into view. Each test
 * builds its components inside runOnEdtAndWait on a fresh HeadlessPort, because container calls
 * made on any other thread throw EdtViolation, as the last test shows. The checks read state back
 * right after each change, so the order of calls in each test is part of what it proves.
 */
#include <gtest/gtest.h>

#include "kit/ui/BoxLayout.h"
#include "kit/ui/EdtAssert.h"
#include "kit/ui/Label.h"
#include "tests/ui/UiTestSupport.h"

using namespace kit;
using uitest::bare;
using uitest::fixed;

TEST(Container, AddRemoveAndQueries) {
    HeadlessPort port;
    port.runOnEdtAndWait([] {
        auto parent = bare(std::make_shared<BoxLayout>(BoxLayout::Y_AXIS));
        auto a = fixed(1, 1), b = fixed(1, 1), c = fixed(1, 1);
        parent->addComponent(a);
        parent->addComponent(c);
        // Inserting at index 1 puts b between a and c, so c moves from index 1 to 2, and b's
        // parent is set by the same call.
        parent->addComponent(1, b);
        EXPECT_EQ(parent->getComponentCount(), 3);
        EXPECT_EQ(parent->getComponentIndex(b), 1);
        EXPECT_EQ(parent->getComponentIndex(c), 2);
        EXPECT_EQ(b->getParent(), parent.get());

        auto stranger = fixed(1, 1);
        parent->removeComponent(stranger);  // not a child: nothing happens
        // A null child is ignored like the stranger, so the count is still 3.
        parent->removeComponent(nullptr);
        EXPECT_EQ(parent->getComponentCount(), 3);
        EXPECT_EQ(parent->getComponentIndex(stranger), -1);
        EXPECT_FALSE(parent->contains(stranger));

        // Removing b clears its parent and closes the gap, so c moves back from index 2 to 1.
        parent->removeComponent(b);
        EXPECT_EQ(b->getParent(), nullptr);
        EXPECT_EQ(parent->getComponentIndex(c), 1);

        // removeAll clears the parent of every child it drops, as a's shows.
        parent->removeAll();
        EXPECT_EQ(parent->getComponentCount(), 0);
        EXPECT_EQ(a->getParent(), nullptr);
    });
}

TEST(Container, ContainsLooksThroughDescendants) {
    HeadlessPort port;
    port.runOnEdtAndWait([] {
        auto outer = bare(std::make_shared<BoxLayout>(BoxLayout::Y_AXIS));
        auto inner = bare(std::make_shared<BoxLayout>(BoxLayout::Y_AXIS));
        auto leaf = fixed(1, 1);
        inner->addComponent(leaf);
        outer->addComponent(inner);
        EXPECT_TRUE(outer->contains(inner));
        EXPECT_TRUE(outer->contains(leaf));
        EXPECT_FALSE(inner->contains(outer));
        // contains looks only at descendants, so a container does not contain itself.
        EXPECT_FALSE(outer->contains(outer));
    });
}

TEST(Container, RejectsWhatCannotBeAdded) {
    HeadlessPort port;
    port.runOnEdtAndWait([] {
        auto outer = bare(std::make_shared<BoxLayout>(BoxLayout::Y_AXIS));
        auto inner = bare(std::make_shared<BoxLayout>(BoxLayout::Y_AXIS));
        auto child = fixed(1, 1);
        outer->addComponent(inner);
        inner->addComponent(child);
        // Each rejected add throws before changing anything, which is why both counts are still 1
        // at the end.
        EXPECT_THROW(outer->addComponent(child), std::invalid_argument);  // already has a parent
        EXPECT_THROW(inner->addComponent(outer), std::invalid_argument);  // its own ancestor
        EXPECT_THROW(inner->addComponent(inner), std::invalid_argument);
        EXPECT_THROW(outer->addComponent(nullptr), std::invalid_argument);
        // Index 5 is past the one child outer has, so the insert is out of range; so is reading
        // index 7.
        EXPECT_THROW(outer->addComponent(5, fixed(1, 1)), std::out_of_range);
        EXPECT_THROW(outer->getComponentAt(7), std::out_of_range);
        EXPECT_EQ(outer->getComponentCount(), 1);
        EXPECT_EQ(inner->getComponentCount(), 1);
    });
}

TEST(Container, ScrollsAChildIntoView) {
    HeadlessPort port;
    port.runOnEdtAndWait([] {
        auto list = bare(std::make_shared<BoxLayout>(BoxLayout::Y_AXIS));
        list->setScrollableY(true);
        std::vector<std::shared_ptr<Component>> rows;
        for (int i = 0; i < 10; ++i) {
            rows.push_back(fixed(10, 50));
            list->addComponent(rows.back());
        }
        // Ten rows of height 50 give a scroll height of 500 in a view 120 high, so the scroll
        // position can range from 0 to 500 - 120 = 380.
        list->setBounds(0, 0, 100, 120);
        list->layoutContainer();
        EXPECT_EQ(list->getScrollDimension().getHeight(), 500);
        // Row 5 spans 250..300; putting its bottom on the view's bottom edge gives scrollY 300 -
        // 120 = 180, and its absolute y becomes 250 - 180 = 70.
        list->scrollComponentToVisible(rows[5]);  // 250..300 comes to the bottom edge
        EXPECT_EQ(list->getScrollY(), 300 - 120);
        EXPECT_EQ(rows[5]->getAbsoluteY(), 250 - 180);
        // Row 1 spans 50..100, above the view at 180..300, so its top goes to the top edge:
        // scrollY 50.
        list->scrollComponentToVisible(rows[1]);  // above the view: to the top edge
        EXPECT_EQ(list->getScrollY(), 50);
        list->scrollComponentToVisible(rows[2]);  // already in view: no move
        EXPECT_EQ(list->getScrollY(), 50);
        // A scroll position past the end is clamped to the largest one, 380.
        list->setScrollY(10000);
        EXPECT_EQ(list->getScrollY(), 380);
    });
}

TEST(Container, UiOperationsOffTheEdtThrow) {
    HeadlessPort port;
    std::shared_ptr<Container> parent;
    std::shared_ptr<Label> label;
    // The components are made on the EDT; the three calls after this block run on the test thread
    // and must throw.
    port.runOnEdtAndWait([&] {
        parent = bare(std::make_shared<BoxLayout>(BoxLayout::Y_AXIS));
        label = std::make_shared<Label>("x");
    });
    EXPECT_THROW(parent->addComponent(label), EdtViolation);
    EXPECT_THROW(label->setText("y"), EdtViolation);
    EXPECT_THROW(parent->revalidate(), EdtViolation);
    // The text is still "x": the rejected setText changed nothing.
    port.runOnEdtAndWait([&] { EXPECT_EQ(label->getText(), "x"); });
}
