/*
 * Picks a decoder by the leading bytes, the eight-byte PNG signature or the three-byte JPEG start
 * marker, and otherwise answers error text without throwing.
 */
#include "kit/graphics/ImageDecoder.h"

#include <cstring>

namespace kit {

DecodedImage decodeImage(const std::uint8_t* data, std::size_t size) {
    static const std::uint8_t pngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (size >= 8 && std::memcmp(data, pngSignature, 8) == 0) return decodePng(data, size);
    if (size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF) return decodeJpeg(data, size);
    DecodedImage result;
    result.error = size == 0 ? "no image data" : "not a PNG or JPEG image";
    return result;
}

}  // namespace kit
