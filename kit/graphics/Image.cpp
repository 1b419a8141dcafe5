/*
 * Implements Image, a width x height array of 0xAARRGGBB pixels guarded by one mutex. Images come
 * from a pixel array, from encoded bytes read off a stream or a bundle path, or from the indexed
 * and SVG subclasses. A lazy subclass fills its pixels through the loadPixels hook, which
 * ensureLoadedLocked calls at most once and whose failure is remembered and rethrown. scale
 * resamples in place on premultiplied values, and createMask derives a white image whose alpha
 * follows brightness.
 */
#include "kit/graphics/Image.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <stdexcept>

#include "kit/graphics/EncodedImage.h"
#include "kit/graphics/IOException.h"
#include "kit/graphics/ImageDecoder.h"
#include "kit/graphics/IndexedImage.h"
#include "kit/graphics/SVGImage.h"
#include "kit/platform/Display.h"

namespace kit {

namespace {

void checkSize(int width, int height, const char* what) {
    if (width < 0 || height < 0) {
        throw std::invalid_argument(std::string(what) + ": negative size " + std::to_string(width) + " x " +
                                    std::to_string(height));
    }
    // The product is taken in 64 bits, so 50000 x 50000 is compared correctly instead of
    // overflowing int.
    if (static_cast<std::int64_t>(width) * height > Image::MAX_PIXELS) {
        throw std::invalid_argument(std::string(what) + ": " + std::to_string(width) + " x " +
                                    std::to_string(height) + " exceeds the pixel limit");
    }
}

std::uint32_t channel(std::uint32_t argb, int shift) {
    return (argb >> shift) & 0xFFu;
}

// Bilinear resampling on premultiplied values, so transparent pixels do not bleed their colour.
std::vector<std::uint32_t> resample(const std::vector<std::uint32_t>& src, int sw, int sh, int dw, int dh) {
    std::vector<std::uint32_t> dst(static_cast<size_t>(dw) * static_cast<size_t>(dh));
    // An empty source gives an all-transparent destination; dw and dh must be at least 1, which
    // scale checks.
    if (sw == 0 || sh == 0) return dst;
    const double fx = static_cast<double>(sw) / dw;
    const double fy = static_cast<double>(sh) / dh;
    for (int y = 0; y < dh; ++y) {
        // Centre-aligned sampling, clamped at the edges: upscaling 2 to 4 pixels maps x = 1 to
        // 0.25 (0.75 of pixel 0, 0.25 of pixel 1) and x = 3 to 1.
        double sy = std::clamp((y + 0.5) * fy - 0.5, 0.0, static_cast<double>(sh - 1));
        int y0 = static_cast<int>(sy);
        int y1 = std::min(y0 + 1, sh - 1);
        double wy = sy - y0;
        for (int x = 0; x < dw; ++x) {
            double sx = std::clamp((x + 0.5) * fx - 0.5, 0.0, static_cast<double>(sw - 1));
            int x0 = static_cast<int>(sx);
            int x1 = std::min(x0 + 1, sw - 1);
            double wx = sx - x0;
            const std::uint32_t p[4] = {
                src[static_cast<size_t>(y0) * sw + x0], src[static_cast<size_t>(y0) * sw + x1],
                src[static_cast<size_t>(y1) * sw + x0], src[static_cast<size_t>(y1) * sw + x1]};
            const double w[4] = {(1 - wx) * (1 - wy), wx * (1 - wy), (1 - wx) * wy, wx * wy};
            double a = 0, r = 0, g = 0, b = 0;
            for (int i = 0; i < 4; ++i) {
                double pa = channel(p[i], 24) / 255.0;
                // Colours are weighted by alpha and then divided by the total alpha: half opaque
                // red and half transparent black give alpha 128 with red 255, not a darkened red.
                a += w[i] * pa;
                r += w[i] * pa * channel(p[i], 16);
                g += w[i] * pa * channel(p[i], 8);
                b += w[i] * pa * channel(p[i], 0);
            }
            std::uint32_t out = 0;
            // A fully transparent result stays 0 rather than dividing by zero.
            if (a > 0) {
                auto c = [&](double v) {
                    return static_cast<std::uint32_t>(std::clamp(std::lround(v / a), 0L, 255L));
                };
                auto aa = static_cast<std::uint32_t>(std::clamp(std::lround(a * 255.0), 0L, 255L));
                out = (aa << 24) | (c(r) << 16) | (c(g) << 8) | c(b);
            }
            dst[static_cast<size_t>(y) * dw + x] = out;
        }
    }
    return dst;
}

// Names that could leave the bundle are refused here with a clear message; the Display refuses them too.
bool isBundlePath(const std::string& path) {
    // Empty paths, an embedded NUL and backslashes are refused outright.
    if (path.empty() || path.find('\0') != std::string::npos || path.find('\\') != std::string::npos)
        return false;
    // One leading slash names the bundle's root; a second would make the rest an absolute path.
    if (path.rfind("//", 0) == 0) return false;
    size_t start = 0;
    // Walks each slash-separated segment, including an empty last one; only a segment that is
    // exactly ".." is refused, so "a..b" passes and "/a/../b" does not.
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        if (path.compare(start, end - start, "..") == 0 && end - start == 2) return false;
        start = end + 1;
    }
    return true;
}

// Upper bound on the encoded bytes read from one stream: 64 MiB.
constexpr std::size_t MAX_STREAM_BYTES = 64u * 1024 * 1024;

}  // namespace

Image::~Image() = default;

// Pixel-array images start complete, so ensureLoadedLocked never calls loadPixels for them.
Image::Image(int width, int height, std::vector<std::uint32_t> argb)
    : width_(width), height_(height), sizeKnown_(true), loaded_(true), argb_(std::move(argb)) {}

std::shared_ptr<Image> Image::createImage(int width, int height, std::vector<std::uint32_t> argb) {
    checkSize(width, height, "Image");
    // The array must hold exactly width x height pixels.
    if (argb.size() != static_cast<size_t>(width) * static_cast<size_t>(height)) {
        throw std::invalid_argument("Image: " + std::to_string(argb.size()) + " pixels given for " +
                                    std::to_string(width) + " x " + std::to_string(height));
    }
    return std::shared_ptr<Image>(new Image(width, height, std::move(argb)));
}

std::shared_ptr<Image> Image::createImage(std::istream& stream) {
    std::vector<std::uint8_t> bytes;
    char buffer[65536];
    while (stream) {
        stream.read(buffer, sizeof buffer);
        std::streamsize got = stream.gcount();
        if (got <= 0) break;
        // Checked before appending, so a stream over 64 MiB throws without the buffer growing past
        // the cap.
        if (bytes.size() + static_cast<size_t>(got) > MAX_STREAM_BYTES) {
            throw IOException("Cannot decode image: more than " + std::to_string(MAX_STREAM_BYTES) +
                              " bytes");
        }
        bytes.insert(bytes.end(), buffer, buffer + got);
    }
    // Reaching the end sets eof and fail, so only bad() marks a failed stream.
    if (stream.bad()) throw IOException("Cannot decode image: the stream failed");
    DecodedImage decoded = decodeImage(bytes.data(), bytes.size());
    // A non-empty error from decodeImage means the bytes could not be decoded.
    if (!decoded.error.empty()) throw IOException("Cannot decode image: " + decoded.error);
    return std::shared_ptr<Image>(new Image(decoded.width, decoded.height, std::move(decoded.argb)));
}

std::shared_ptr<Image> Image::createImage(const std::string& path) {
    // Checked here so that a name leaving the bundle gets its own message before the Display sees
    // it.
    if (!isBundlePath(path)) throw IOException("Image path outside the resource bundle: " + path);
    std::unique_ptr<std::istream> stream = Display::getInstance().getResourceAsStream(nullptr, path);
    if (!stream) throw IOException("Image not found in the resource bundle: " + path);
    return createImage(*stream);
}

std::shared_ptr<Image> Image::createIndexed(int width, int height, std::vector<std::int32_t> palette,
                                            std::vector<std::uint8_t> indices) {
    return std::make_shared<IndexedImage>(width, height, std::move(palette), std::move(indices));
}

bool Image::isSVGSupported() {
    Display& display = Display::getInstance();
    // Without an installed port, SVG is reported as unsupported.
    return display.hasPort() && display.getPort().isSVGSupported();
}

std::shared_ptr<Image> Image::createSVG(const std::string& baseURL, bool animated,
                                        std::vector<std::uint8_t> document) {
    return std::make_shared<SVGImage>(baseURL, animated, std::move(document));
}

void Image::setImageName(const std::string& name) {
    name_ = name;
}

const std::string& Image::getImageName() const {
    return name_;
}

void Image::setKnownSize(int width, int height) {
    // Lets a lazy image report its size without loading pixels; getWidth and getHeight then skip
    // loading.
    std::lock_guard<std::mutex> guard(mutex_);
    width_ = width;
    height_ = height;
    sizeKnown_ = true;
}

// The base hook returns a default Pixels; a subclass that starts unloaded supplies the real
// pixels.
Image::Pixels Image::loadPixels() const {
    return {};
}

void Image::ensureLoadedLocked() const {
    if (loaded_) {
        if (!failure_.empty()) throw IOException(failure_);
        return;
    }
    // Marked loaded before the hook runs, so a throwing load is not retried; failure_ is kept and
    // every later call rethrows it as IOException.
    loaded_ = true;
    try {
        Pixels pixels = loadPixels();
        argb_ = std::move(pixels.argb);
        width_ = pixels.width;
        height_ = pixels.height;
        sizeKnown_ = true;
    } catch (const std::exception& e) {
        failure_ = e.what();
        // An exception with an empty message still leaves a non-empty failure_, which is what
        // marks the image as failed above.
        if (failure_.empty()) failure_ = "Cannot load image";
        throw IOException(failure_);
    }
}

int Image::getWidth() const {
    std::lock_guard<std::mutex> guard(mutex_);
    // Loads the pixels only while the size is unknown, and may then throw the load failure.
    if (!sizeKnown_) ensureLoadedLocked();
    return width_;
}

int Image::getHeight() const {
    std::lock_guard<std::mutex> guard(mutex_);
    if (!sizeKnown_) ensureLoadedLocked();
    return height_;
}

const std::vector<std::uint32_t>& Image::getRGB() const {
    std::lock_guard<std::mutex> guard(mutex_);
    ensureLoadedLocked();
    return argb_;
}

void Image::scale(int width, int height) {
    // Sizes below 1 are refused before resampling, which divides by the new width and height.
    if (width < 1 || height < 1) {
        throw std::invalid_argument("Image::scale: size below 1: " + std::to_string(width) + " x " +
                                    std::to_string(height));
    }
    checkSize(width, height, "Image::scale");
    std::lock_guard<std::mutex> guard(mutex_);
    ensureLoadedLocked();
    // The same size keeps the pixels untouched.
    if (width == width_ && height == height_) return;
    argb_ = resample(argb_, width_, height_, width, height);
    width_ = width;
    height_ = height;
}

std::shared_ptr<Image> Image::createMask() const {
    const std::vector<std::uint32_t>& src = getRGB();
    std::lock_guard<std::mutex> guard(mutex_);
    std::vector<std::uint32_t> mask;
    mask.reserve(src.size());
    std::transform(src.begin(), src.end(), std::back_inserter(mask), [](std::uint32_t p) {
        // Brightness uses the 299/587/114 luma weights with rounding; alpha is brightness times
        // the pixel's alpha over 255, so opaque grey 128 gives alpha 128 and a transparent pixel
        // gives 0.
        std::uint32_t brightness =
            (299 * channel(p, 16) + 587 * channel(p, 8) + 114 * channel(p, 0) + 500) / 1000;
        std::uint32_t alpha = (brightness * channel(p, 24) + 127) / 255;
        // The colour is always white; only the alpha carries the mask.
        return (alpha << 24) | 0xFFFFFFu;
    });
    return std::shared_ptr<Image>(new Image(width_, height_, std::move(mask)));
}

bool Image::isAnimation() const {
    return false;
}

bool Image::isOpaque() const {
    // The base class answers false without looking at the pixels.
    return false;
}

std::shared_ptr<const std::vector<std::uint8_t>> Image::getSVGDocument() const {
    // The base class has no SVG document.
    return nullptr;
}

}  // namespace kit
