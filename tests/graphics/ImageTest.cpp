/*
 * Checks the image classes through their public factories. EncodedImage keeps compressed PNG or
 * JPEG bytes and decodes them only when pixels, or a size it was not given, are asked for. Image
 * holds ARGB pixels and can be scaled in place, masked, built from a palette, read from a stream,
 * or loaded from a path that must stay inside the resource bundle. Test pictures are written in
 * memory by the testimages helpers, and the path tests install a test port whose resourceDirectory
 * points into a temporary directory. Several tests check isDecoded both before and after the call
 * that should start decoding.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "kit/graphics/EncodedImage.h"
#include "kit/graphics/IOException.h"
#include "kit/graphics/Image.h"
#include "kit/platform/Display.h"
#include "kit/platform/TestPort.h"
#include "tests/graphics/TestImages.h"
#include "tests/support/InstallPort.h"
#include "tests/support/TestSupport.h"

using kit::EncodedImage;
using kit::Image;
using kit::IOException;
using testing::HasSubstr;
using testing::ThrowsMessage;

namespace {

using testsupport::installPort;

// Creates the parent directories first so nested targets such as bundle/sub/bg.jpg can be written,
// and uses binary mode so the PNG and JPEG bytes reach the file unchanged.
void writeFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

// With a stated size and opacity, the size and opacity queries answer without decoding; only
// getRGB decodes, giving 4 x 2 = 8 pixels.
TEST(Image, EncodedImageKnowsAGivenSizeWithoutDecoding) {
    auto image =
        EncodedImage::create(testimages::png(4, 2, testimages::solid(4, 2, 0xFF102030u)), 4, 2, true);
    EXPECT_EQ(image->getWidth(), 4);
    EXPECT_EQ(image->getHeight(), 2);
    EXPECT_TRUE(image->isOpaque());
    EXPECT_FALSE(image->isDecoded());
    EXPECT_EQ(image->getRGB().size(), 8u);
    EXPECT_TRUE(image->isDecoded());
}

// With no stated size, asking for the height is itself what forces the decode.
TEST(Image, EncodedImageMeasuringWithoutAGivenSizeDecodes) {
    auto image = EncodedImage::create(testimages::png(3, 5, testimages::solid(3, 5, 0xFF000000u)));
    EXPECT_FALSE(image->isDecoded());
    EXPECT_EQ(image->getHeight(), 5);
    EXPECT_TRUE(image->isDecoded());
}

// The moved vector keeps its heap buffer, so the data pointer taken before the move must equal the
// stored bytes' pointer.
TEST(Image, EncodedImageTakesTheBytesWithoutCopying) {
    std::vector<std::uint8_t> bytes = testimages::png(1, 1, {0xFFFFFFFFu});
    const std::uint8_t* storage = bytes.data();
    auto image = EncodedImage::create(std::move(bytes));
    EXPECT_EQ(image->getImageData().data(), storage);
}

// Before decoding, the stated size is reported; once getRGB has decoded, the real 2 x 3 size
// replaces it, both for a smaller and a much larger stated size.
TEST(Image, EncodedImageOfAnotherStatedSizeTakesItsOwnOnceDecoded) {
    for (int stated : {4, 30000}) {
        auto image =
            EncodedImage::create(testimages::png(2, 3, testimages::solid(2, 3, 0xFF00FF00u)), stated, stated, false);
        EXPECT_EQ(image->getWidth(), stated);
        EXPECT_EQ(image->getRGB(), testimages::solid(2, 3, 0xFF00FF00u));
        EXPECT_EQ(image->getWidth(), 2);
        EXPECT_EQ(image->getHeight(), 3);
    }
}

// Scaling changes the shared object, so the second holder sees 4 x 2; pixel 0 keeps the left red
// and pixel 3, the end of the first row, the right blue.
TEST(Image, ScaleResizesTheSharedObject) {
    auto image = Image::createImage(2, 1, {0xFFFF0000u, 0xFF0000FFu});
    std::shared_ptr<Image> otherHolder = image;
    image->scale(4, 2);
    EXPECT_EQ(otherHolder->getWidth(), 4);
    EXPECT_EQ(otherHolder->getHeight(), 2);
    const auto& pixels = otherHolder->getRGB();
    ASSERT_EQ(pixels.size(), 8u);
    EXPECT_EQ(pixels[0], 0xFFFF0000u);
    EXPECT_EQ(pixels[3], 0xFF0000FFu);
    EXPECT_THROW(image->scale(0, 5), std::invalid_argument);

    // An encoded image can be scaled as well: a 2 x 2 half-transparent white becomes a 3 x 3 of
    // the same colour.
    auto encoded = EncodedImage::create(testimages::png(2, 2, testimages::solid(2, 2, 0x80FFFFFFu)));
    encoded->scale(3, 3);
    EXPECT_EQ(encoded->getRGB(), testimages::solid(3, 3, 0x80FFFFFFu));
}

// The middle of three samples lies between a fully transparent red and an opaque blue; its colour
// bits must be pure blue, so the transparent pixel's colour adds nothing.
TEST(Image, ScalingDoesNotBleedTheColourOfTransparentPixels) {
    auto image = Image::createImage(2, 1, {0x00FF0000u, 0xFF0000FFu});
    image->scale(3, 1);
    EXPECT_EQ(image->getRGB()[1] & 0x00FFFFFFu, 0x0000FFu);
}

// Three pixels for a 2 x 2 image, a negative width, and a 5000 x 5000 image with no pixels are
// each refused.
TEST(Image, CreateImageChecksItsPixels) {
    EXPECT_THROW(Image::createImage(2, 2, {1, 2, 3}), std::invalid_argument);
    EXPECT_THROW(Image::createImage(-1, 2, {}), std::invalid_argument);
    EXPECT_THROW(Image::createImage(5000, 5000, {}), std::invalid_argument);
}

// The mask is white with alpha = brightness × alpha / 255: opaque white gives FF, opaque black 00,
// half-transparent white 80, and opaque grey 80.
TEST(Image, MaskIsBrightnessWeightedByAlpha) {
    auto image = Image::createImage(4, 1, {0xFFFFFFFFu, 0xFF000000u, 0x80FFFFFFu, 0xFF808080u});
    auto mask = image->createMask();
    ASSERT_EQ(mask->getWidth(), 4);
    EXPECT_EQ(mask->getRGB(),
              (std::vector<std::uint32_t>{0xFFFFFFFFu, 0x00FFFFFFu, 0x80FFFFFFu, 0x80FFFFFFu}));
}

// The palette holds two entries, so indices 2 and 255 come out as 0, which is fully transparent;
// the palette is signed, hence the cast of 0xFF112233.
TEST(Image, IndexedImageShowsIndicesBeyondThePaletteAsTransparent) {
    auto image = Image::createIndexed(3, 2, {static_cast<std::int32_t>(0xFF112233u), 0x7F445566},
                                      {0, 1, 2, 255, 1, 0});
    EXPECT_EQ(image->getWidth(), 3);
    EXPECT_EQ(image->getRGB(),
              (std::vector<std::uint32_t>{0xFF112233u, 0x7F445566u, 0u, 0u, 0x7F445566u, 0xFF112233u}));

    auto noPalette = Image::createIndexed(1, 1, {}, {0});
    EXPECT_EQ(noPalette->getRGB(), (std::vector<std::uint32_t>{0u}));

    // Three indices for a 2 x 2 image and negative sizes are refused.
    EXPECT_THROW(Image::createIndexed(2, 2, {0}, {0, 0, 0}), std::invalid_argument);
    EXPECT_THROW(Image::createIndexed(-2, -2, {0}, {0, 0, 0, 0}), std::invalid_argument);
}

// A stream is decoded at once, and bytes that are neither PNG nor JPEG raise an IOException that
// says so.
TEST(Image, CreateImageFromAStreamDecodesAtOnce) {
    auto bytes = testimages::png(2, 3, testimages::solid(2, 3, 0xFFABCDEFu));
    std::istringstream in(std::string(bytes.begin(), bytes.end()));
    auto image = Image::createImage(in);
    EXPECT_EQ(image->getRGB(), testimages::solid(2, 3, 0xFFABCDEFu));

    std::istringstream garbage("not an image");
    EXPECT_THAT([&] { Image::createImage(garbage); },
                ThrowsMessage<IOException>(HasSubstr("Cannot decode image: not a PNG or JPEG image")));
}

// Paths are read relative to the port's resourceDirectory, so "/bg.png" names bundle/bg.png;
// secret.png sits beside the bundle, not in it.
TEST(Image, CreateImageFromAPathStaysInsideTheBundle) {
    testsupport::TempDir root;
    auto port = installPort();
    port->resourceDirectory = (root.path() / "bundle").string();
    writeFile(root.path() / "bundle" / "bg.png", testimages::png(1, 1, {0xFF010203u}));
    writeFile(root.path() / "bundle" / "sub" / "bg.jpg",
              testimages::jpeg(2, 2, testimages::solid(2, 2, 0xFFFFFFFFu)));
    writeFile(root.path() / "secret.png", testimages::png(1, 1, {0xFFFFFFFFu}));

    EXPECT_EQ(Image::createImage(std::string("/bg.png"))->getRGB(),
              (std::vector<std::uint32_t>{0xFF010203u}));
    EXPECT_EQ(Image::createImage(std::string("/sub/bg.jpg"))->getWidth(), 2);

    // Each entry tries to leave the bundle: parent segments, a relative path, backslash
    // separators, a string of 9 chars with an embedded NUL, an empty path, and a bundle-rooted
    // copy of the absolute path.
    const std::string escapes[] = {"/../secret.png",
                                   "../secret.png",
                                   "/sub/../../secret.png",
                                   "/..",
                                   "/sub\\..\\..\\secret.png",
                                   std::string("/bg.png\0x", 9),
                                   "",
                                   "/" + (root.path() / "secret.png").string()};
    for (const std::string& path : escapes) {
        EXPECT_THAT([&] { Image::createImage(path); },
                    ThrowsMessage<IOException>(HasSubstr("outside the resource bundle")))
            << path;
    }
    // A plain absolute path is not opened from the file system; it ends as not found.
    const std::string absolute = (root.path() / "secret.png").string();
    EXPECT_THAT([&] { Image::createImage(absolute); }, ThrowsMessage<IOException>(HasSubstr("not found")));
    // The not-found message repeats the path as it was given.
    EXPECT_THAT(
        [&] { Image::createImage(std::string("/missing.png")); },
        ThrowsMessage<IOException>(HasSubstr("Image not found in the resource bundle: /missing.png")));
}

// isSVGSupported reports the port's svgSupported flag. createSVG keeps the 6 document bytes and
// has width 0, while a pixel image has no SVG document.
TEST(Image, SvgSupportIsThePortsAnswer) {
    auto port = installPort();
    EXPECT_FALSE(Image::isSVGSupported());
    port->svgSupported = true;
    EXPECT_TRUE(Image::isSVGSupported());

    auto svg = Image::createSVG("base/", false, {'<', 's', 'v', 'g', '/', '>'});
    ASSERT_NE(svg->getSVGDocument(), nullptr);
    EXPECT_EQ(svg->getSVGDocument()->size(), 6u);
    EXPECT_EQ(svg->getWidth(), 0);
    EXPECT_EQ(Image::createImage(1, 1, {0u})->getSVGDocument(), nullptr);
}

TEST(Image, NameIsKept) {
    auto image = Image::createImage(1, 1, {0u});
    // A new image's name is empty until it is set.
    EXPECT_EQ(image->getImageName(), "");
    image->setImageName("icon");
    EXPECT_EQ(image->getImageName(), "icon");
}
