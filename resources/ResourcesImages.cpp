#include <cstdio>

#include "kit/graphics/EncodedImage.h"
#include "kit/graphics/Image.h"
#include "kit/platform/Display.h"
#include "resources/ResourceInput.h"
#include "resources/Resources.h"

namespace kit {

namespace {

std::string illegalKind(int kind) {
    char text[64];
    std::snprintf(text, sizeof text, "Illegal type while creating image: %x", static_cast<unsigned>(kind));
    return text;
}

}  // namespace

// unversioned: length: s32, bytes; versioned: kind: u8, then the body of that kind
std::shared_ptr<Image> Resources::createImage(ResourceInput& input) {
    if (!isVersioned()) return EncodedImage::create(input.readBytes(input.readInt(), "image length"));
    int kind = input.readUnsignedByte();
    switch (kind) {
        case IMAGE_TIMELINE:
            return readTimeline(input);
        case IMAGE_ENCODED:
        case IMAGE_ENCODED_ALT: {
            // length: s32; bytes; from minor version 4: width: s32, height: s32, opaque: bool
            std::vector<std::uint8_t> bytes = input.readBytes(input.readInt(), "image length");
            if (minorVersion_ > 3) {
                std::int32_t width = input.readInt();
                std::int32_t height = input.readInt();
                bool opaque = input.readBoolean();
                return EncodedImage::create(std::move(bytes), width, height, opaque);
            }
            return EncodedImage::create(std::move(bytes));
        }
        case IMAGE_INDEXED:
            return createPackedImage8();
        case IMAGE_SVG: {
            // svg length: s32; svg; base URL: UTF; animated: bool; ratios: 2 x f32; fallback length: s32;
            // fallback
            std::int32_t svgLength = input.readInt();
            if (Image::isSVGSupported()) {
                std::vector<std::uint8_t> svg = input.readBytes(svgLength, "SVG length");
                std::string baseURL = input.readUTF();
                bool animated = input.readBoolean();
                loadSVGRatios(input);
                input.skipBytes(input.readInt(), "SVG fallback length");
                return Image::createSVG(baseURL, animated, std::move(svg));
            }
            input.skipBytes(svgLength, "SVG length");
            input.readUTF();
            input.readBoolean();
            loadSVGRatios(input);
            return EncodedImage::create(input.readBytes(input.readInt(), "SVG fallback length"));
        }
        case IMAGE_MULTI:
            return readMultiImage(input);
        case IMAGE_SVG_MULTI: {
            // svg length: s32; svg; base URL: UTF; animated: bool; multi-resolution layout
            std::int32_t svgLength = input.readInt();
            if (Image::isSVGSupported()) {
                std::vector<std::uint8_t> svg = input.readBytes(svgLength, "SVG length");
                input.readUTF();
                bool animated = input.readBoolean();
                readMultiImage(input, true);
                std::shared_ptr<Image> image = createSVG(animated, std::move(svg));
                if (image && image->getSVGDocument()) return image;
                // Every variant was skipped, so nothing is left to show.
                throw IOException("SVG image without a document");
            }
            input.skipBytes(svgLength, "SVG length");
            input.readUTF();
            input.readBoolean();
            return readMultiImage(input);
        }
        default:
            throw IOException(illegalKind(kind));
    }
}

// colours: u8 (0 means 256); palette: colours x s32 ARGB; width: s16; height: s16; pixels: width x height u8
std::shared_ptr<Image> Resources::createPackedImage8() {
    ResourceInput& in = *input_;
    int colours = in.readUnsignedByte();
    if (colours == 0) colours = 256;
    in.checkCount(colours, 4, "palette size", sizeof(std::int32_t));
    std::vector<std::int32_t> palette(static_cast<std::size_t>(colours));
    for (auto& c : palette) c = in.readInt();
    std::int16_t width = in.readShort();
    std::int16_t height = in.readShort();
    if (width < 0 || height < 0) {
        throw IOException("Corrupt palette image size: " + std::to_string(width) + "x" +
                          std::to_string(height));
    }
    std::vector<std::uint8_t> pixels =
        in.readBytes(std::int32_t(width) * std::int32_t(height), "palette image size");
    return Image::createIndexed(width, height, std::move(palette), std::move(pixels));
}

// count: s32; table: count x (density: s32, length: s32); images: count blocks of length bytes
std::shared_ptr<Image> Resources::readMultiImage(ResourceInput& input, bool skipAll) {
    if (dpi_ == -1) dpi_ = Display::getInstance().getDeviceDensity();
    std::int32_t count = input.readInt();
    input.checkCount(count, 8, "image variant count", 2 * sizeof(std::int32_t));
    if (count == 0) throw IOException("Corrupt image variant count: 0");
    std::vector<std::int32_t> densities;
    std::vector<std::int32_t> lengths;
    // Without a known size the count is unchecked, so the tables grow only with what was read.
    if (input.remaining()) {
        densities.reserve(static_cast<std::size_t>(count));
        lengths.reserve(static_cast<std::size_t>(count));
    }
    for (std::int32_t i = 0; i < count; ++i) {
        densities.push_back(input.readInt());
        lengths.push_back(input.readInt());
    }

    // The densest variant not above the device's; the first exact match stays.
    std::int32_t best = 0;
    std::size_t bestIndex = 0;
    bool found = false;
    for (std::size_t i = 0; i < densities.size(); ++i) {
        if (best != dpi_ && dpi_ >= densities[i] && densities[i] >= best) {
            best = densities[i];
            bestIndex = i;
            found = true;
        }
    }
    // Else the least dense, the first of equals.
    if (!found) {
        best = densities[0];
        bestIndex = 0;
        for (std::size_t i = 1; i < densities.size(); ++i) {
            if (densities[i] < best) {
                best = densities[i];
                bestIndex = i;
            }
        }
    }

    std::shared_ptr<Image> result;
    for (std::size_t i = 0; i < lengths.size(); ++i) {
        if (!skipAll && i == bestIndex) {
            result = EncodedImage::create(input.readBytes(lengths[i], "image variant length"));
        } else {
            input.skipBytes(lengths[i], "image variant length");
        }
    }
    return result;
}

std::shared_ptr<Image> Resources::createSVG(bool animated, std::vector<std::uint8_t> data) {
    return Image::createSVG("", animated, std::move(data));
}

// ratio x: f32; ratio y: f32
void Resources::loadSVGRatios(ResourceInput& input) {
    input.readFloat();
    input.readFloat();
}

}  // namespace kit
