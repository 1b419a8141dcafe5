/*
 * Checks the geometry that the box, flow, border and table layouts produce. A table of cases
 * builds a container, fills it with fixed-size children, and compares the preferred size the
 * container reports with the expected one. It then sets the container's bounds, lays it out and
 * compares each child's bounds. Separate tests cover padding, margins and hidden children,
 * replacing a border constraint, and constructor arguments that throw. Others cover flow wrapping
 * as widths change, both when nested and for wrapped text across rotation, and horizontal
 * scrolling that never wraps. All component work runs inside the headless port's runOnEdtAndWait
 * callbacks.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "kit/graphics/Border.h"
#include "kit/ui/BorderLayout.h"
#include "kit/ui/BoxLayout.h"
#include "kit/ui/FlowLayout.h"
#include "kit/ui/Form.h"
#include "kit/ui/Metrics.h"
#include "kit/ui/SpanLabel.h"
#include "kit/ui/TableLayout.h"
#include "tests/ui/UiTestSupport.h"

using namespace kit;
using uitest::bare;
using uitest::boundsOf;
using uitest::fixed;
using uitest::Rect;

namespace {

// The preferred size of one generated child, listed in the order the children are added.
struct Child {
    int w, h;
};

// One table row. The layout comes from a factory, so each run builds its own instance. The
// expected list holds one rectangle per child, in child order. The preferred size is what the
// container must report before its bounds are set.
struct LayoutCase {
    const char* name;
    std::function<std::shared_ptr<Layout>()> layout;
    std::vector<Child> children;
    int width, height;  // the container's size
    std::vector<Rect> expected;
    Dimension preferred;
};

// gtest calls this to print a parameter, so failure output shows the case name instead of raw
// bytes.
void PrintTo(const LayoutCase& c, std::ostream* out) { *out << c.name; }

class LayoutGeometry : public ::testing::TestWithParam<LayoutCase> {
protected:
    HeadlessPort port;
};

TEST_P(LayoutGeometry, PlacesChildrenAndReportsPreferredSize) {
    const LayoutCase& c = GetParam();
    port.runOnEdtAndWait([&] {
        auto parent = bare(c.layout());
        for (const auto& child : c.children) parent->addComponent(fixed(child.w, child.h));
        // This is checked before setBounds, so the preferred size must not depend on the
        // container's own bounds.
        EXPECT_EQ(parent->getPreferredSize(), c.preferred) << c.name;
        parent->setBounds(0, 0, c.width, c.height);
        parent->layoutContainer();
        // An ASSERT stops the test on a count mismatch before the loop indexes past the end of
        // expected.
        ASSERT_EQ(static_cast<std::size_t>(parent->getComponentCount()), c.expected.size());
        for (int i = 0; i < parent->getComponentCount(); ++i) {
            EXPECT_EQ(boundsOf(*parent->getComponentAt(i)), c.expected[static_cast<std::size_t>(i)])
                << c.name << " child " << i;
        }
    });
}

// Worked numbers: the flow wrap case fits 40+40 in 100, wraps the third child to y 20 (the first
// row's tallest) and the fourth, 90 wide, to y 35 (20+15), yet its preferred size is a single row
// of 210 by 20. The 2 by 3 table makes columns 15, 20 and 30 wide and rows 8 and 12 tall, and
// stretches each child to its cell. Test names use the index because gtest accepts only
// alphanumeric names and the case names contain spaces.
INSTANTIATE_TEST_SUITE_P(
    Layouts, LayoutGeometry,
    ::testing::Values(
        LayoutCase{"box Y stacks and stretches across",
                   [] { return std::make_shared<BoxLayout>(BoxLayout::Y_AXIS); },
                   {{30, 10}, {50, 20}, {10, 5}},
                   100, 200,
                   {{0, 0, 100, 10}, {0, 10, 100, 20}, {0, 30, 100, 5}},
                   Dimension(50, 35)},
        LayoutCase{"box X rows and stretches across",
                   [] { return std::make_shared<BoxLayout>(BoxLayout::X_AXIS); },
                   {{30, 10}, {50, 20}},
                   200, 40,
                   {{0, 0, 30, 40}, {30, 0, 50, 40}},
                   Dimension(80, 20)},
        LayoutCase{"flow in one row",
                   [] { return std::make_shared<FlowLayout>(); },
                   {{30, 10}, {40, 20}},
                   100, 50,
                   {{0, 0, 30, 10}, {30, 0, 40, 20}},
                   Dimension(70, 20)},
        LayoutCase{"flow wraps when the next does not fit",
                   [] { return std::make_shared<FlowLayout>(); },
                   {{40, 10}, {40, 20}, {40, 15}, {90, 5}},
                   100, 80,
                   {{0, 0, 40, 10}, {40, 0, 40, 20}, {0, 20, 40, 15}, {0, 35, 90, 5}},
                   Dimension(210, 20)},
        LayoutCase{"table fills row by row, columns as wide as their widest",
                   [] { return std::make_shared<TableLayout>(2, 3); },
                   {{10, 5}, {20, 8}, {30, 5}, {15, 12}, {5, 5}, {5, 5}},
                   200, 200,
                   {{0, 0, 15, 8}, {15, 0, 20, 8}, {35, 0, 30, 8}, {0, 8, 15, 12}, {15, 8, 20, 12}, {35, 8, 30, 12}},
                   Dimension(65, 20)},
        LayoutCase{"table opens rows for extra children",
                   [] { return std::make_shared<TableLayout>(1, 2); },
                   {{10, 5}, {10, 5}, {10, 7}},
                   100, 100,
                   {{0, 0, 10, 5}, {10, 0, 10, 5}, {0, 5, 10, 7}},
                   Dimension(20, 12)}),
    [](const ::testing::TestParamInfo<LayoutCase>& info) { return "case" + std::to_string(info.index); });

TEST(BoxLayout, MarginsAndHiddenChildren) {
    HeadlessPort port;
    port.runOnEdtAndWait([] {
        auto parent = bare(std::make_shared<BoxLayout>(BoxLayout::Y_AXIS));
        parent->getStyle().setPadding(1, 1, 1, 1);  // top, bottom, left, right
        auto a = fixed(10, 10);
        a->getStyle().setMargin(2, 3, 4, 5);
        auto hidden = fixed(10, 50);
        hidden->setVisible(false);
        auto b = fixed(10, 10);
        parent->addComponent(a);
        parent->addComponent(hidden);
        parent->addComponent(b);
        parent->setBounds(0, 0, 100, 100);
        parent->layoutContainer();
        // Padding and margin take top, bottom, left, right, so a starts 4 right and 2 down inside
        // the 1-pixel padding and loses 2+4+5 of the 100 width, giving 89.
        EXPECT_EQ(boundsOf(*a), (Rect{1 + 4, 1 + 2, 100 - 2 - 4 - 5, 10}));
        // b starts after a's 3-pixel bottom margin at y 16, so the hidden 50-tall child takes no
        // room. The preferred width 21 is the 2 of padding plus 10+4+5.
        EXPECT_EQ(boundsOf(*b), (Rect{1, 1 + 2 + 10 + 3, 98, 10}));
        // Margins widen the preferred size; the hidden child adds nothing.
        EXPECT_EQ(parent->getPreferredSize(), Dimension(2 + 19, 2 + 15 + 10));
    });
    // Construction alone throws for these axis arguments; no container or event thread is needed.
    EXPECT_THROW(BoxLayout(0), std::invalid_argument);
    EXPECT_THROW(BoxLayout(3), std::invalid_argument);
}

TEST(BorderLayout, EdgesAndCentre) {
    HeadlessPort port;
    port.runOnEdtAndWait([] {
        auto parent = bare(std::make_shared<BorderLayout>());
        auto north = fixed(10, 10), south = fixed(10, 20), west = fixed(30, 5), east = fixed(15, 5), center = fixed(50, 40);
        parent->addComponent(BorderLayout::NORTH, north);
        parent->addComponent(BorderLayout::SOUTH, south);
        parent->addComponent(BorderLayout::WEST, west);
        parent->addComponent(BorderLayout::EAST, east);
        parent->addComponent(BorderLayout::CENTER, center);
        // Preferred width sets west, centre and east side by side; preferred height stacks north,
        // south and centre.
        EXPECT_EQ(parent->getPreferredSize(), Dimension(30 + 50 + 15, 10 + 20 + 40));
        parent->setBounds(0, 0, 200, 100);
        parent->layoutContainer();
        // North and south span the full 200 width. West, east and centre share the 70 pixels left
        // between them (100-10-20), with east pinned at 200-15 and centre taking the remaining
        // 155.
        EXPECT_EQ(boundsOf(*north), (Rect{0, 0, 200, 10}));
        EXPECT_EQ(boundsOf(*south), (Rect{0, 80, 200, 20}));
        EXPECT_EQ(boundsOf(*west), (Rect{0, 10, 30, 70}));
        EXPECT_EQ(boundsOf(*east), (Rect{185, 10, 15, 70}));
        EXPECT_EQ(boundsOf(*center), (Rect{30, 10, 155, 70}));
    });
}

TEST(BorderLayout, AConstraintReplacesWhatHeldThatPosition) {
    HeadlessPort port;
    port.runOnEdtAndWait([] {
        auto parent = bare(std::make_shared<BorderLayout>());
        auto first = fixed(10, 10), second = fixed(20, 20), center = fixed(5, 5);
        parent->addComponent("Center", center);
        parent->addComponent("West", first);
        // A second component under an occupied constraint evicts the first: the count stays 2 and
        // the evicted component's parent is cleared.
        parent->addComponent("West", second);
        EXPECT_EQ(parent->getComponentCount(), 2);
        EXPECT_EQ(first->getParent(), nullptr);
        EXPECT_EQ(second->getParent(), parent.get());
        EXPECT_EQ(parent->getLayout().getComponentConstraint(*second), "West");
        // The freed component can go elsewhere.
        parent->addComponent("East", first);
        EXPECT_EQ(parent->getComponentCount(), 3);
        // An unknown constraint throws and adds nothing, so the count is still 3 afterwards.
        EXPECT_THROW(parent->addComponent("Middle", fixed(1, 1)), std::invalid_argument);
        EXPECT_EQ(parent->getComponentCount(), 3);
    });
}

TEST(TableLayout, RejectsEmptyGrids) {
    // The first argument counts rows and the second columns, as the 2, 3 case above lays out two
    // rows of three.
    EXPECT_THROW(TableLayout(0, 4), std::invalid_argument);
    EXPECT_THROW(TableLayout(2, 0), std::invalid_argument);
}

TEST(FlowLayout, ANestedRowWrapsWhenNarrowAndGrowsBackWhenWide) {
    HeadlessPort port;
    port.runOnEdtAndWait([] {
        auto outer = bare(std::make_shared<FlowLayout>());
        auto inner = bare(std::make_shared<FlowLayout>());
        for (int i = 0; i < 3; ++i) inner->addComponent(fixed(40, 10));
        outer->addComponent(inner);
        auto layoutAt = [&](int width) {
            outer->setBounds(0, 0, width, 100);
            outer->layoutContainer();
            outer->layoutContainer();
            return boundsOf(*inner);
        };
        // At 200 the three 40-wide children fit one row of 120. At 90 only two fit (80), so the
        // inner row wraps to 80 by 20. Widening again must restore the single row instead of
        // keeping the wrapped size.
        EXPECT_EQ(layoutAt(200), (Rect{0, 0, 120, 10}));
        EXPECT_EQ(layoutAt(90), (Rect{0, 0, 80, 20}));
        EXPECT_EQ(layoutAt(200), (Rect{0, 0, 120, 10}));
    });
}

// A card (flow layout with margin, padding and border) holding a long text in a bordered box, in a
// stacked form: the text wraps to the card's inner width in both orientations and the card grows
// to hold every line, also after turning back.
TEST(FlowLayout, WrappingTextStaysInsideItsCardAndTheCardGrowsToHoldIt) {
    HeadlessPort::Options options;
    options.width = 400;
    options.height = 720;
    HeadlessPort port(options);
    std::string text;
    // Thirty words joined by single spaces; the first word and every third one after it is
    // "lengthier", the rest are "word".
    for (int i = 0; i < 30; ++i) text += (i ? " " : "") + std::string(i % 3 ? "word" : "lengthier");
    std::shared_ptr<Container> card;
    std::shared_ptr<Container> box;
    std::shared_ptr<SpanLabel> label;
    port.runOnEdtAndWait([&] {
        auto form = std::make_shared<Form>("", std::make_shared<BoxLayout>(BoxLayout::Y_AXIS));
        card = std::make_shared<Container>();
        Style& cardStyle = card->getStyle();
        cardStyle.setMarginUnit(std::nullopt);
        cardStyle.setPaddingUnit(std::nullopt);
        cardStyle.setMargin(4, 4, 7, 7);
        cardStyle.setPadding(5, 5, 9, 9);
        cardStyle.setBorder(Border::createLineBorder(2));
        box = bare(std::make_shared<BorderLayout>());
        label = std::make_shared<SpanLabel>(text);
        label->getStyle().setPaddingUnit(std::nullopt);
        label->getStyle().setMarginUnit(std::nullopt);
        label->getStyle().setPadding(1, 1, 3, 3);
        label->getStyle().setMargin(2, 2, 6, 6);
        box->addComponent(BorderLayout::CENTER, label);
        card->addComponent(box);
        form->addComponent(card);
        form->show();
    });
    // The checks run only once the port is idle, after the work queued by show.
    port.waitForIdle();
    auto checkAt = [&](int screenWidth) {
        std::size_t count = 0;
        port.runOnEdtAndWait([&] {
            // left and right are the card's inner edges in its own coordinates, which is the frame
            // the box's x is measured in.
            const int left = card->getInsetPx(Component::LEFT);
            const int right = card->getWidth() - card->getInsetPx(Component::RIGHT);
            EXPECT_LE(card->getAbsoluteX() + card->getWidth(), screenWidth);
            EXPECT_GE(box->getX(), left);
            EXPECT_LE(box->getX() + box->getWidth(), right) << "screen " << screenWidth;
            // The label's right edge, in box coordinates, must stay within the box width.
            EXPECT_LE(label->getX() + label->getWidth(), box->getWidth());
            const Style& style = label->getStyle();
            const int textWidth =
                label->getWidth() - label->getInsetPx(Component::LEFT) - label->getInsetPx(Component::RIGHT);
            auto lines = label->getLines();
            count = lines.size();
            EXPECT_GT(count, 1u);
            // Each wrapped line, measured with the label's own style, must fit the label's width
            // less its left and right insets.
            for (const auto& line : lines) EXPECT_LE(metrics::stringWidth(style, line), textWidth) << line;
            const int textHeight = static_cast<int>(count) * metrics::fontHeight(style);
            // The height is exactly the line count times the font height plus the top and bottom
            // insets, so no line is clipped and no extra space is left.
            EXPECT_EQ(label->getHeight(),
                      textHeight + label->getInsetPx(Component::TOP) + label->getInsetPx(Component::BOTTOM));
            // The border-layout box is exactly the label plus its vertical margins, and the card
            // is the box plus the card's vertical insets, so the card grows with the line count.
            EXPECT_EQ(box->getHeight(), label->getHeight() + label->getMarginPx(Component::TOP) +
                                            label->getMarginPx(Component::BOTTOM));
            EXPECT_EQ(card->getHeight(), box->getHeight() + card->getInsetPx(Component::TOP) +
                                             card->getInsetPx(Component::BOTTOM));
        });
        return count;
    };
    // The port starts 400 wide and 720 tall. After a rotation the checks take 720 as the screen
    // width, and the wider text must need fewer lines.
    const std::size_t portrait = checkAt(400);
    port.rotate();
    port.waitForIdle();
    const std::size_t landscape = checkAt(720);
    EXPECT_LT(landscape, portrait);
    port.rotate();
    port.waitForIdle();
    // Rotating back must give the same line count as the first portrait pass, so nothing stays
    // laid out at the landscape width.
    EXPECT_EQ(checkAt(400), portrait);
}

TEST(FlowLayout, HorizontalScrollingNeverWraps) {
    HeadlessPort port;
    port.runOnEdtAndWait([] {
        auto parent = bare(std::make_shared<FlowLayout>());
        parent->setScrollableX(true);
        auto a = fixed(80, 10), b = fixed(80, 10);
        parent->addComponent(a);
        parent->addComponent(b);
        parent->setBounds(0, 0, 100, 20);
        parent->layoutContainer();
        // With horizontal scrolling on, the row never wraps: b stays at x 80 although 80+80
        // exceeds the 100 width.
        EXPECT_EQ(boundsOf(*b), (Rect{80, 0, 80, 10}));
        // The scroll width is the 160-pixel row, and the height is the container's 20.
        EXPECT_EQ(parent->getScrollDimension(), Dimension(160, 20));
        parent->setScrollX(500);
        // A scroll request of 500 is clamped to the 160-100 = 60 pixels of overflow.
        EXPECT_EQ(parent->getScrollX(), 60);
    });
}

}  // namespace
