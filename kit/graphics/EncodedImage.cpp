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
    if (width > 0 && height > 0) image->setKnownSize(width, height);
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
    DecodedImage decoded = decodeImage(data_.data(), data_.size());
    if (!decoded.error.empty()) throw IOException(prefix + decoded.error);
    // The picture's own size wins over a stated one: scaling up to a size that only the stated numbers
    // claim would let a few bytes of input cost a full-size image of memory and time.
    return Pixels{decoded.width, decoded.height, std::move(decoded.argb)};
}

}  // namespace kit
