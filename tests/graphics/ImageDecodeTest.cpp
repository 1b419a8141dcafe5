#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <string>

#include "kit/graphics/EncodedImage.h"
#include "kit/graphics/IOException.h"
#include "kit/graphics/Image.h"
#include "kit/graphics/ImageDecoder.h"
#include "tests/graphics/TestImages.h"

using kit::EncodedImage;
using kit::IOException;
using testing::HasSubstr;
using testing::ThrowsMessage;

namespace {

std::vector<std::uint32_t> gradient(int width, int height) {
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            pixels.push_back((static_cast<std::uint32_t>(40 + 50 * x) << 24) | (x * 60u << 16) |
                             (y * 70u << 8) | 0x33u);
        }
    }
    return pixels;
}

// ThreadSanitizer and MemorySanitizer shadow every byte the program touches with as much memory or more,
// which the process's resident size counts as growth. Bounds relative to the picture are measured in the
// builds the project makes: plain (either compiler) and AddressSanitizer's, whose shadow is an eighth.
#if defined(__SANITIZE_THREAD__)
#define SHADOW_AS_LARGE_AS_THE_MEMORY "ThreadSanitizer"
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define SHADOW_AS_LARGE_AS_THE_MEMORY "ThreadSanitizer"
#elif __has_feature(memory_sanitizer)
#define SHADOW_AS_LARGE_AS_THE_MEMORY "MemorySanitizer"
#endif
#endif

// The most resident memory this process has held so far, in KiB.
long peakResidentKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

}  // namespace

TEST(ImageDecode, PngPixelsComeBackExactlyWithAlpha) {
    const auto pixels = gradient(4, 3);
    for (bool interlaced : {false, true}) {
        auto image = EncodedImage::create(testimages::png(4, 3, pixels, interlaced));
        EXPECT_EQ(image->getWidth(), 4);
        EXPECT_EQ(image->getHeight(), 3);
        EXPECT_EQ(image->getRGB(), pixels) << "interlaced " << interlaced;
    }
}

TEST(ImageDecode, PalettePngExpandsColoursAndTransparency) {
    auto image = EncodedImage::create(testimages::palettePng());
    EXPECT_EQ(image->getRGB(), (std::vector<std::uint32_t>{0x00FF0000u, 0xFF0000FFu}));
}

TEST(ImageDecode, PngColourTypesAndDepthsBecomeArgb) {
    struct Case {
        const char* name;
        int colorType;
        int depth;
        std::vector<std::uint8_t> raw;  // two pixels, one row
        std::vector<std::uint32_t> expected;
    };
    const Case cases[] = {
        {"gray 8", PNG_COLOR_TYPE_GRAY, 8, {0x00, 0x80}, {0xFF000000u, 0xFF808080u}},
        {"gray 1", PNG_COLOR_TYPE_GRAY, 1, {0x40}, {0xFF000000u, 0xFFFFFFFFu}},
        {"gray alpha 8", PNG_COLOR_TYPE_GRAY_ALPHA, 8, {0xFF, 0x40, 0x10, 0xFF}, {0x40FFFFFFu, 0xFF101010u}},
        {"rgb 8", PNG_COLOR_TYPE_RGB, 8, {1, 2, 3, 4, 5, 6}, {0xFF010203u, 0xFF040506u}},
        {"rgba 16",
         PNG_COLOR_TYPE_RGBA,
         16,
         {0x12, 0x00, 0x34, 0x00, 0x56, 0x00, 0x80, 0x00, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF},
         {0x80123456u, 0xFFFF0000u}},
    };
    for (const Case& c : cases) {
        auto bytes = testimages::pngRaw(2, 1, c.colorType, c.depth, c.raw);
        kit::DecodedImage decoded = kit::decodeImage(bytes.data(), bytes.size());
        EXPECT_EQ(decoded.error, "") << c.name;
        EXPECT_EQ(decoded.argb, c.expected) << c.name;
    }
}

TEST(ImageDecode, JpegDecodesCloseToTheSource) {
    for (bool progressive : {false, true}) {
        auto image =
            EncodedImage::create(testimages::jpeg(16, 8, testimages::solid(16, 8, 0xFF3366CCu), progressive));
        ASSERT_EQ(image->getWidth(), 16);
        ASSERT_EQ(image->getHeight(), 8);
        for (std::uint32_t p : image->getRGB()) {
            EXPECT_EQ(p >> 24, 0xFFu);
            EXPECT_NEAR(static_cast<int>((p >> 16) & 0xFF), 0x33, 4);
            EXPECT_NEAR(static_cast<int>((p >> 8) & 0xFF), 0x66, 4);
            EXPECT_NEAR(static_cast<int>(p & 0xFF), 0xCC, 4);
        }
    }
}

TEST(ImageDecode, BrokenInputGivesAClearErrorNotACrash) {
    const auto png = testimages::png(8, 8, gradient(8, 8));
    const auto jpeg = testimages::jpeg(32, 32, gradient(32, 32));
    auto truncate = [](std::vector<std::uint8_t> bytes, size_t keep) {
        bytes.resize(keep);
        return bytes;
    };
    auto flip = [](std::vector<std::uint8_t> bytes, size_t at) {
        bytes[at] ^= 0xFF;
        return bytes;
    };
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        const char* message;
    };
    const Case cases[] = {
        {"empty", {}, "no image data"},
        {"not an image", {'G', 'I', 'F', '8', '9', 'a'}, "not a PNG or JPEG image"},
        {"png signature only", truncate(png, 8), "PNG: truncated data"},
        {"png cut inside the pixel data", truncate(png, png.size() - 20), "PNG: "},
        {"png header crc broken", flip(png, 29), "PNG: "},
        {"png image data crc broken", flip(png, png.size() - 13), "PNG: IDAT: CRC error"},
        {"png image data cut inside its crc", truncate(png, png.size() - 14), "PNG: truncated data"},
        {"png zero width", testimages::pngHeaderOnly(0, 5), "PNG: "},
        {"jpeg cut in half", truncate(jpeg, jpeg.size() / 2), "JPEG: "},
        {"jpeg marker only", truncate(jpeg, 3), "JPEG: "},
    };
    for (const Case& c : cases) {
        kit::DecodedImage decoded = kit::decodeImage(c.bytes.data(), c.bytes.size());
        EXPECT_THAT(decoded.error, HasSubstr(c.message)) << c.name;
        EXPECT_TRUE(decoded.argb.empty()) << c.name;
        auto image = EncodedImage::create(c.bytes);
        EXPECT_THAT([&] { image->getRGB(); }, ThrowsMessage<IOException>(HasSubstr("Cannot decode image")))
            << c.name;
    }
}

TEST(ImageDecode, ImagesAboveThePixelCapAreRefusedBeforeDecoding) {
    // 5000 x 5000 is more than Image::MAX_PIXELS; the files are tiny, only their headers claim the size.
    const auto claim = testimages::pngHeaderOnly(5000, 5000);
    kit::DecodedImage png = kit::decodePng(claim.data(), claim.size());
    EXPECT_THAT(png.error, HasSubstr("5000 x 5000 exceeds the pixel limit"));

    auto jpeg = testimages::jpeg(8, 8, testimages::solid(8, 8, 0xFF000000u));
    testimages::setJpegSize(jpeg, 5000, 5000);
    EXPECT_THAT(kit::decodeJpeg(jpeg.data(), jpeg.size()).error,
                HasSubstr("5000 x 5000 exceeds the pixel limit"));

    // A side beyond libpng's user limit is refused by libpng itself.
    const auto wide = testimages::pngHeaderOnly(100000, 1);
    EXPECT_THAT(kit::decodePng(wide.data(), wide.size()).error, HasSubstr("PNG: Invalid IHDR data"));
}

TEST(ImageDecode, JpegWithTooManyScansIsRefused) {
    const auto jpeg = testimages::jpegWithManyScans(16, 16);
    EXPECT_THAT(kit::decodeJpeg(jpeg.data(), jpeg.size()).error, HasSubstr("JPEG: more than 256 scans"));
}

TEST(ImageDecode, FailureIsRememberedAndNamesTheImage) {
    auto image = EncodedImage::create({1, 2, 3});
    image->setImageName("logo.png");
    EXPECT_THAT(
        [&] { image->getWidth(); },
        ThrowsMessage<IOException>(HasSubstr("Cannot decode image logo.png: not a PNG or JPEG image")));
    EXPECT_TRUE(image->isDecoded());
    EXPECT_THAT([&] { image->getRGB(); }, ThrowsMessage<IOException>(HasSubstr("logo.png")));
}

TEST(ImageDecode, PngAncillaryChunksDoNotChangeThePixels) {
    // Text of every kind before and after the image data (one text far above the chunk limit), a suggested
    // palette, and the colour-space and display hints that the decoder does not apply.
    const std::string longText(2 * kit::DecoderLimits::PNG_CHUNK_MALLOC_MAX, 'x');
    auto addChunks = [&](png_structp png, png_infop info, bool afterImage) {
        png_text texts[3] = {};
        const int kinds[3] = {PNG_TEXT_COMPRESSION_NONE, PNG_TEXT_COMPRESSION_zTXt,
                              PNG_ITXT_COMPRESSION_NONE};
        for (int i = 0; i < 3; ++i) {
            texts[i].compression = kinds[i];
            texts[i].key = const_cast<char*>(afterImage ? "Comment" : "Title");
            texts[i].text = const_cast<char*>(afterImage && i == 0 ? longText.c_str() : "a test picture");
            texts[i].lang = const_cast<char*>("");
            texts[i].lang_key = const_cast<char*>("");
        }
        png_set_text(png, info, texts, 3);
        if (afterImage) return;
        png_sPLT_entry entries[2] = {{1, 2, 3, 255, 10}, {4, 5, 6, 128, 20}};
        png_sPLT_t suggested{const_cast<char*>("suggested"), 8, entries, 2};
        png_set_sPLT(png, info, &suggested, 1);
        png_set_gAMA(png, info, 0.5);
        png_set_cHRM(png, info, 0.3127, 0.329, 0.64, 0.33, 0.3, 0.6, 0.15, 0.06);
        png_color_8 significant{5, 6, 5, 0, 4};
        png_set_sBIT(png, info, &significant);
        png_color_16 background{0, 0x10, 0x20, 0x30, 0};
        png_set_bKGD(png, info, &background);
        png_set_pHYs(png, info, 2835, 2835, PNG_RESOLUTION_METER);
        png_time stamp{2020, 1, 2, 3, 4, 5};
        png_set_tIME(png, info, &stamp);
    };
    const auto pixels = gradient(4, 3);
    for (bool interlaced : {false, true}) {
        const auto bytes = testimages::png(4, 3, pixels, interlaced, addChunks);
        ASSERT_GT(bytes.size(), longText.size()) << "the long text is in the file";
        kit::DecodedImage decoded = kit::decodePng(bytes.data(), bytes.size());
        EXPECT_EQ(decoded.error, "") << "interlaced " << interlaced;
        EXPECT_EQ(decoded.argb, pixels) << "interlaced " << interlaced;
    }
}

TEST(ImageDecode, PngReadingEndsWithTheLastRow) {
    // Files whose image data chunk, right after the last row, gives way to one that claims 2 GiB and holds a
    // few bytes of garbage, with no end chunk: nothing of it is read, so the picture comes back whole. Where
    // libpng would go on it inflates the rest of the stream and reads the chunks after it, which for a
    // stream that goes on for a gigabyte of zeros costs seconds.
    const auto pixels = gradient(4, 3);
    std::vector<std::uint8_t> raw;
    for (int y = 0; y < 3; ++y) {
        raw.push_back(0);  // no filter
        for (int x = 0; x < 4; ++x) {
            const std::uint32_t p = pixels[static_cast<std::size_t>(y) * 4 + x];
            raw.insert(raw.end(), {static_cast<std::uint8_t>(p >> 16), static_cast<std::uint8_t>(p >> 8),
                                   static_cast<std::uint8_t>(p), static_cast<std::uint8_t>(p >> 24)});
        }
    }
    auto cutAfterTheImageData = [](std::vector<std::uint8_t> bytes) {
        bytes.resize(bytes.size() - 12);  // the end chunk
        testimages::putBE32(bytes, 0x7FFFFFF0u);
        bytes.insert(bytes.end(), {'I', 'D', 'A', 'T', 0xDE, 0xAD, 0xBE, 0xEF, 0x01, 0x02, 0x03, 0x04});
        return bytes;
    };
    const std::pair<const char*, std::vector<std::uint8_t>> cases[] = {
        {"the stream ends with the rows", cutAfterTheImageData(testimages::png(4, 3, pixels))},
        {"interlaced, the stream ends with the rows",
         cutAfterTheImageData(testimages::png(4, 3, pixels, true))},
        {"the stream goes on past the rows",
         cutAfterTheImageData(testimages::pngOfStream(4, 3, testimages::zlibStream(raw, 0, false)))},
    };
    for (const auto& [name, bytes] : cases) {
        kit::DecodedImage decoded = kit::decodePng(bytes.data(), bytes.size());
        EXPECT_EQ(decoded.error, "") << name;
        EXPECT_EQ(decoded.argb, pixels) << name;
    }
}

TEST(ImageDecode, PngChunkClaimingMoreThanTheFileFailsWithoutMemoryForItsClaim) {
    // A 41-byte file whose last chunk header claims 1.5 GB: the claim must neither be allocated nor read
    // for, whichever chunk makes it. The first four are the ones libpng buffers whole when it reads them.
    const char types[][5] = {"tEXt", "zTXt", "iTXt", "sPLT", "iCCP", "tRNS", "gAMA", "abCd"};
    constexpr long boundKiB = 16 * 1024;  // a 2 x 1 picture needs almost nothing; allow for allocator noise
    for (const auto& type : types) {
        const auto bytes = testimages::pngChunkClaim(type, 0x60000000u);
        ASSERT_EQ(bytes.size(), 41u);
        const long before = peakResidentKiB();
        kit::DecodedImage decoded = kit::decodePng(bytes.data(), bytes.size());
        EXPECT_EQ(decoded.error, "PNG: truncated data") << type;
        EXPECT_LT(peakResidentKiB() - before, boundKiB) << type;
    }
}

TEST(ImageDecode, PngDecodingHoldsThePictureOnlyOnce) {
#ifdef SHADOW_AS_LARGE_AS_THE_MEMORY
    GTEST_SKIP() << "built with " SHADOW_AS_LARGE_AS_THE_MEMORY
                    ", whose shadow memory grows with every byte the picture takes: this bound is "
                    "measured in the plain and AddressSanitizer builds";
#endif
    // 16-bit RGBA, the widest rows libpng works on: the decoded picture takes 4 bytes per pixel, and
    // everything else decoding needs stays within a fraction of that.
    constexpr int side = 2048;
    std::vector<std::uint8_t> row(static_cast<std::size_t>(side) * 8);
    for (std::size_t i = 0; i < row.size(); ++i) row[i] = static_cast<std::uint8_t>(i * 7);
    const auto bytes = testimages::pngRepeatedRow(side, side, PNG_COLOR_TYPE_RGBA, 16, row);
    const long pictureKiB = static_cast<long>(side) * side * 4 / 1024;

    const long before = peakResidentKiB();
    kit::DecodedImage decoded = kit::decodePng(bytes.data(), bytes.size());
    const long grownKiB = peakResidentKiB() - before;
    ASSERT_EQ(decoded.error, "");
    ASSERT_EQ(decoded.argb.size(), static_cast<std::size_t>(side) * side);
    EXPECT_EQ(decoded.argb[1], 0x62384654u)
        << "second pixel of every row, from its 16-bit samples' high bytes";
    EXPECT_LT(grownKiB, pictureKiB + pictureKiB / 2);
}
