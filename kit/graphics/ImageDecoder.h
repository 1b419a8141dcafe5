#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kit {

/// Result of decoding an image file: ARGB pixels (see Image), or a non-empty error naming the reason.
struct DecodedImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> argb;
    std::string error;
};

/// Decodes PNG or JPEG bytes, chosen by their signature. Never throws for bad input and never exits:
/// every decoder failure (corrupt, truncated, too large, unsupported) comes back as the error text.
DecodedImage decodeImage(const std::uint8_t* data, std::size_t size);
DecodedImage decodePng(const std::uint8_t* data, std::size_t size);
DecodedImage decodeJpeg(const std::uint8_t* data, std::size_t size);

/// Limits on untrusted input besides Image::MAX_PIXELS.
struct DecoderLimits {
    /// Largest side in pixels.
    static constexpr std::uint32_t MAX_SIDE = 32768;
    /// Largest chunk libpng may buffer (bytes), and how many ancillary chunks it keeps. The PNG decoder reads
    /// only the chunks the pixels need: header, palette and tRNS go into libpng's fixed buffers, image data
    /// streams through in small pieces, and every other chunk is skipped unread, so no chunk's claimed
    /// length is ever allocated.
    static constexpr std::size_t PNG_CHUNK_MALLOC_MAX = 1u * 1024 * 1024;
    static constexpr std::uint32_t PNG_CHUNK_CACHE_MAX = 128;
    /// Bytes of compressed image data libpng reads at a time. Decoding stops with the last row, and of the
    /// stream after it at most this piece is inflated (up to 1032 bytes out per byte in).
    static constexpr std::size_t PNG_READ_PIECE = 256;
    /// Most scans a progressive JPEG may have.
    static constexpr int JPEG_MAX_SCANS = 256;
    /// Working memory libjpeg may use (bytes).
    static constexpr long JPEG_MAX_MEMORY = 256L * 1024 * 1024;
};

}  // namespace kit
