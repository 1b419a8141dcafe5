#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "kit/graphics/Image.h"

namespace kit {

/// An image kept as its compressed file bytes (PNG or JPEG) and decoded on first use: the first call
/// that needs pixels, or its size when the size was not given. Creating one never decodes and never
/// copies the bytes, so reading thousands of them stays cheap.
///
/// Decoding treats the bytes as untrusted: images above Image::MAX_PIXELS, JPEGs with too many scans or
/// needing too much working memory, truncated or corrupt data all fail. PNG chunks that do not make the
/// pixels (text, suggested palettes, colour-space hints and unknown ones) are skipped unread whatever
/// length they claim; decoding a PNG takes 4 bytes per pixel of the picture and under 1 MiB besides.
/// A failure is an IOException whose message begins "Cannot decode image" (followed by the image's
/// name when it has one, and the decoder's reason); see Image for how failures are remembered.
class EncodedImage : public Image {
public:
    /// An image of unknown size: measuring it decodes it.
    static std::shared_ptr<EncodedImage> create(std::vector<std::uint8_t> data);

    /// An image whose size is known without decoding. The stated size answers getWidth/getHeight until the
    /// image is decoded; should the decoded picture have another size (a damaged file), its own size
    /// answers from then on. A width or height below 1 counts as unknown (measuring then decodes).
    static std::shared_ptr<EncodedImage> create(std::vector<std::uint8_t> data, int width, int height,
                                                bool opaque);

    /// The compressed bytes as given.
    const std::vector<std::uint8_t>& getImageData() const { return data_; }

    /// Whether the pixels have been decoded yet (a failed decode counts as done).
    bool isDecoded() const;

    bool isOpaque() const override;

protected:
    Pixels loadPixels() const override;

private:
    explicit EncodedImage(std::vector<std::uint8_t> data);

    std::vector<std::uint8_t> data_;
    bool opaque_ = false;
    mutable bool decoded_ = false;
};

}  // namespace kit
