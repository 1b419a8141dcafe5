/*
 * Checks that image entries read from a resource file come back as the right kit image kinds. The
 * kinds covered are encoded images that decode on first use, palette images, variants chosen by
 * density, SVG records with and without SVG support, and timelines. Each test writes a file with
 * ResourceWriter, reads it with readResources and casts the getImage result to the expected type.
 * A data entry written after the record under test must still be found, which shows the reader
 * consumed that record byte for byte. The fixture installs a test port before each test, and tests
 * set its density or svgSupported fields before reading.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "kit/graphics/EncodedImage.h"
#include "kit/graphics/IndexedImage.h"
#include "kit/graphics/SVGImage.h"
#include "kit/graphics/Timeline.h"
#include "tests/resources/ResourceSamples.h"

using restest::encodedPng;
using restest::makePng;
using restest::readResources;
using restool::Bytes;
using restool::MultiImageRecord;
using restool::ResourceWriter;

namespace {

// Keeps the installed port so a test can change the device density or SVG support that the reader
// will see.
class ResourcesImages : public testing::Test {
protected:
    void SetUp() override { port = restest::installTestPort(); }
    std::shared_ptr<kit::TestPort> port;
};

// Yields an empty buffer when the image is null or not an EncodedImage, so a wrong kind fails the
// comparison instead of crashing.
Bytes dataOf(const std::shared_ptr<kit::Image>& image) {
    auto encoded = std::dynamic_pointer_cast<kit::EncodedImage>(image);
    return encoded ? encoded->getImageData() : Bytes{};
}

// Variants whose bytes name their index, so the chosen one shows in the result.
MultiImageRecord variants(std::initializer_list<int> densities) {
    MultiImageRecord r;
    std::uint8_t index = 0;
    // Example: densities {30, 50, 60} give variants {0,0xAB}, {1,0xAB} and {2,0xAB}. The index is
    // one byte, so it is only distinct for up to 256 densities.
    for (int d : densities) r.variants.push_back({d, Bytes{index++, 0xAB}});
    return r;
}

}  // namespace

TEST_F(ResourcesImages, UnversionedImageIsLengthAndBytesDecodedOnFirstUse) {
    Bytes png = makePng(3, 2);
    auto r = readResources(ResourceWriter().image("i", encodedPng(3, 2, false)).bytes());
    auto image = std::dynamic_pointer_cast<kit::EncodedImage>(r->getImage("i"));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->getImageData(), png);
    // Fetching the stored bytes does not decode the image; the width query below is what sets
    // isDecoded.
    EXPECT_FALSE(image->isDecoded());
    EXPECT_EQ(image->getWidth(), 3);
    EXPECT_EQ(image->getHeight(), 2);
    EXPECT_TRUE(image->isDecoded());
}

TEST_F(ResourcesImages, SizeFieldsFollowFromMinorVersionFour) {
    restool::EncodedImageRecord sized = encodedPng(3, 2, true);
    // In minor version 3 the record ends after the bytes; the next entry must still be read right.
    auto v3 = readResources(ResourceWriter().header(1, 3).image("i", sized).data("next", {7}).bytes());
    EXPECT_EQ(dataOf(v3->getImage("i")), sized.data);
    EXPECT_NE(v3->getResource("next"), nullptr);

    // The stored 30 by 20 differs from the PNG's real 3 by 2, so the expected sizes prove that the
    // record's fields are used and that nothing was decoded to get them.
    sized.size = restool::EncodedImageRecord::Size{30, 20, true};
    sized.kind = 0xF2;
    auto v4 = readResources(ResourceWriter().header(1, 4).image("i", sized).data("next", {7}).bytes());
    auto image = std::dynamic_pointer_cast<kit::EncodedImage>(v4->getImage("i"));
    EXPECT_EQ(image->getWidth(), 30);
    EXPECT_EQ(image->getHeight(), 20);
    EXPECT_FALSE(image->isDecoded());
    EXPECT_NE(v4->getResource("next"), nullptr);
}

TEST_F(ResourcesImages, PaletteImages) {
    // Each colour is opaque and has the index in its low byte, so index 255 maps to 0xFF0000FF.
    std::vector<std::int32_t> full(256);
    for (int i = 0; i < 256; ++i)
        full[i] = static_cast<std::int32_t>(0xFF000000u | static_cast<std::uint32_t>(i));
    ResourceWriter w;
    w.header(1, 0);
    w.image("full", restool::IndexedImageRecord{full, 2, 1, {0, 255}});
    // One palette colour serves a 1 by 2 image whose two indices are both 0.
    w.image("one", restool::IndexedImageRecord{{0x11223344}, 1, 2, {0, 0}});
    // Written with the older indexedImage call, but it must still read back as an IndexedImage.
    w.indexedImage("older", restool::IndexedImageRecord{{1, 2}, 2, 2, {1, 0, 0, 1}});
    Bytes file = w.bytes();
    auto r = readResources(file);

    auto full256 = std::dynamic_pointer_cast<kit::IndexedImage>(r->getImage("full"));
    ASSERT_NE(full256, nullptr);
    EXPECT_EQ(full256->getPalette(), full);  // a count byte of 0 means 256 colours
    EXPECT_EQ(full256->getIndices(), (Bytes{0, 255}));
    // getRGB maps each index through the palette: index 0 gives 0xFF000000 and index 255 gives
    // 0xFF0000FF.
    EXPECT_EQ(full256->getRGB(), (std::vector<std::uint32_t>{0xFF000000u, 0xFF0000FFu}));
    auto one = std::dynamic_pointer_cast<kit::IndexedImage>(r->getImage("one"));
    EXPECT_EQ(one->getPalette(), std::vector<std::int32_t>{0x11223344});
    EXPECT_EQ(one->getHeight(), 2);
    auto older = std::dynamic_pointer_cast<kit::IndexedImage>(r->getImage("older"));
    EXPECT_EQ(older->getIndices(), (Bytes{1, 0, 0, 1}));
}

TEST_F(ResourcesImages, DensityVariantChoice) {
    struct Case {
        std::initializer_list<int> densities;
        int device;
        int chosen;
    };
    // Rule traced from these cases: the first exact match wins ({70,30,50,30} at 30 picks 1).
    // Otherwise the largest density below the device is chosen, the later one on ties ({30,30} at
    // 40 picks 1). Otherwise the smallest density above is chosen, the earlier one on ties
    // ({50,30,30} at 20 picks 1).
    const Case cases[] = {
        {{30, 50, 60}, 50, 1}, {{30, 50, 60}, 40, 0},     {{30, 50, 60}, 20, 0}, {{30, 50, 60}, 70, 2},
        {{30, 30}, 40, 1},     {{50, 50}, 50, 0},         {{50, 30, 30}, 20, 1}, {{60, 30, 50}, 55, 2},
        {{40}, 10, 0},         {{70, 30, 50, 30}, 30, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "device " << c.device << ", first density " << *c.densities.begin());
        // The port density is the device density the reader uses when no density is passed to
        // readResources.
        port->density = c.device;
        // The entry after the record shows that every block not chosen was skipped in full.
        auto r = readResources(
            ResourceWriter().header(1, 4).image("m", variants(c.densities)).data("next", {9}).bytes());
        EXPECT_EQ(dataOf(r->getImage("m")), (Bytes{static_cast<std::uint8_t>(c.chosen), 0xAB}));
        // The resources report the density they chose by.
        EXPECT_EQ(r->getDpi(), c.device);
        ASSERT_NE(r->getResource("next"), nullptr);
    }
}

TEST_F(ResourcesImages, DensityIsAskedOnceAndAGivenDensityWins) {
    port->density = 50;
    ResourceWriter w;
    // Both records carry variants; getDpi reports the port's 50 for the file as a whole.
    w.header(1, 4).image("a", variants({30, 50})).image("b", variants({30, 50}));
    auto asked = readResources(w.bytes());
    EXPECT_EQ(asked->getDpi(), 50);

    // A density passed in overrides the port's 50, so image "a" takes variant 0, stored for
    // density 30.
    auto given = readResources(w.bytes(), 30);
    EXPECT_EQ(dataOf(given->getImage("a")), (Bytes{0, 0xAB}));
    EXPECT_EQ(given->getDpi(), 30);

    // A file with no variant records reports -1.
    auto none = readResources(ResourceWriter().header(1, 4).data("d", {}).bytes());
    EXPECT_EQ(none->getDpi(), -1);  // no variant chosen, nothing asked
}

TEST_F(ResourcesImages, SvgRecordsWithoutSvgSupportShowTheirFallbacks) {
    Bytes fallback = makePng(2, 2);
    ResourceWriter w;
    w.header(1, 4);
    // The single SVG record yields its fallback PNG bytes when SVG is not supported.
    w.image("svg", restool::SvgImageRecord{{'<', 's', '/', '>'}, "http://base/", true, 0.5f, 2, fallback});
    // The multi record falls back to its density variants; with the port's density the first
    // variant is expected.
    w.image("svgMulti", restool::SvgMultiImageRecord{{'<', 's', '/', '>'}, "x", false, variants({30, 60})});
    w.data("next", {1});
    auto r = readResources(w.bytes());
    EXPECT_EQ(dataOf(r->getImage("svg")), fallback);
    EXPECT_EQ(dataOf(r->getImage("svgMulti")), (Bytes{0, 0xAB}));
    // Finding this entry shows that the SVG document, the other fields and every variant not
    // chosen were skipped exactly.
    EXPECT_NE(r->getResource("next"), nullptr);
}

TEST_F(ResourcesImages, SvgRecordsWithSvgSupportKeepTheDocument) {
    port->svgSupported = true;
    ResourceWriter w;
    w.header(1, 4);
    w.image("svg",
            restool::SvgImageRecord{{'<', 'a', '/', '>'}, "http://base/", true, 0.5f, 2, makePng(1, 1)});
    w.image("svgMulti",
            restool::SvgMultiImageRecord{{'<', 'b', '/', '>'}, "dropped", true, variants({30, 60})});
    w.data("next", {1});
    // Passing -1 leaves the density to the port, as the getDpi check further down shows.
    auto r = readResources(w.bytes(), -1);

    auto svg = std::dynamic_pointer_cast<kit::SVGImage>(r->getImage("svg"));
    ASSERT_NE(svg, nullptr);
    // The document bytes come back unchanged inside the SVGImage.
    EXPECT_EQ(*svg->getSVGDocument(), (Bytes{'<', 'a', '/', '>'}));
    EXPECT_EQ(svg->getBaseURL(), "http://base/");
    EXPECT_TRUE(svg->isAnimated());
    auto multi = std::dynamic_pointer_cast<kit::SVGImage>(r->getImage("svgMulti"));
    ASSERT_NE(multi, nullptr);
    EXPECT_EQ(*multi->getSVGDocument(), (Bytes{'<', 'b', '/', '>'}));
    EXPECT_EQ(multi->getBaseURL(), "");  // made without the stored base URL
    // Every variant was skipped, yet the density was still asked for.
    EXPECT_EQ(r->getDpi(), port->density);
    EXPECT_NE(r->getResource("next"), nullptr);
}

// The sample file holding every entry kind stores a timeline that getImage returns as a
// kit::Timeline, named by its id and sized 16 by 12 from its record.
TEST_F(ResourcesImages, TimelineIsAnImageRecordKind) {
    auto r = readResources(restest::everyKindFile());
    auto timeline = std::dynamic_pointer_cast<kit::Timeline>(r->getImage("timeline"));
    ASSERT_NE(timeline, nullptr);
    EXPECT_EQ(timeline->getImageName(), "timeline");
    EXPECT_EQ(timeline->getSize(), kit::Dimension(16, 12));
}
