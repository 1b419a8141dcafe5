#include "kit/graphics/EncodedImage.h"

#include "kit/graphics/IOException.h"
#include "kit/graphics/ImageDecoder.h"

namespace kit {

EncodedImage::EncodedImage(std::vector<std::uint8_t> data) : data_(std::move(data)) {}

std::shared_ptr<EncodedImage> EncodedImage::create(std::vector<std::uint8_t> data) {
    return std::shared_ptr<EncodedImage>(new EncodedImage(std::move(data)));
}

std::shared_ptr<EncodedImage> EncodedImage::create(std::vector<std::uint8_t> data, int width, int height,
                                                   bool opaque) {
    std::shared_ptr<EncodedImage> image(new EncodedImage(std::move(data)));
    image->opaque_ = opaque;
    if (width > 0 && height > 0) {
        image->declaredWidth_ = width;
        image->declaredHeight_ = height;
        image->setKnownSize(width, height);
    }
    return image;
}

bool EncodedImage::isDecoded() const {
    std::lock_guard<std::mutex> guard(lock());
    return decoded_;
}

bool EncodedImage::isOpaque() const {
    return opaque_;
}

Image::Pixels EncodedImage::loadPixels() const {
    decoded_ = true;
    const std::string prefix = getImageName().empty() ? std::string("Cannot decode image: ")
                                                      : "Cannot decode image " + getImageName() + ": ";
    if (declaredWidth_ > 0 && static_cast<std::int64_t>(declaredWidth_) * declaredHeight_ > MAX_PIXELS) {
        throw IOException(prefix + "stated size " + std::to_string(declaredWidth_) + " x " +
                          std::to_string(declaredHeight_) + " exceeds the pixel limit");
    }
    DecodedImage decoded = decodeImage(data_.data(), data_.size());
    if (!decoded.error.empty()) throw IOException(prefix + decoded.error);
    Pixels pixels{decoded.width, decoded.height, std::move(decoded.argb)};
    if (declaredWidth_ > 0 && (declaredWidth_ != pixels.width || declaredHeight_ != pixels.height)) {
        auto scaled = Image::createImage(pixels.width, pixels.height, std::move(pixels.argb));
        scaled->scale(declaredWidth_, declaredHeight_);
        pixels = Pixels{declaredWidth_, declaredHeight_, scaled->getRGB()};
    }
    return pixels;
}

}  // namespace kit
