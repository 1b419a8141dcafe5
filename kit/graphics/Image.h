#pragma once
#include <cstdint>
#include <istream>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace kit {

/// A picture the kit can measure and draw.
///
/// Pixels are 0xAARRGGBB values, not premultiplied, row by row from the top left; getRGB() answers
/// width x height of them. Images are shared (styles, caches, fonts and borders hold the same object), so
/// scale() resizes the object itself and every holder sees the new size.
///
/// Some images make their pixels only when first needed (encoded images decode, palette images expand).
/// A failure to make them is an IOException from the first access that needs pixels (getRGB, scale,
/// createMask, and getWidth/getHeight when the size was not given up front); the failure is remembered
/// and every later access throws the same message without trying again.
class Image {
public:
    /// Largest number of pixels an image may have; larger images are refused before any allocation.
    static constexpr std::int64_t MAX_PIXELS = 16LL * 1024 * 1024;

    virtual ~Image();
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    /// An image of the given ARGB pixels (width x height of them). Throws std::invalid_argument for a
    /// negative size, a pixel count that does not match, or more than MAX_PIXELS pixels.
    static std::shared_ptr<Image> createImage(int width, int height, std::vector<std::uint32_t> argb);

    /// Reads the whole stream and decodes it (PNG or JPEG) at once. Throws IOException when the bytes
    /// are not a decodable image or the stream fails.
    static std::shared_ptr<Image> createImage(std::istream& stream);

    /// Decodes an image file of the application's resource bundle, such as "/background.png". Only
    /// names inside the bundle are reachable: "..", backslashes, NUL bytes and empty names are refused.
    /// Throws IOException for a refused or missing name and for bytes that do not decode.
    static std::shared_ptr<Image> createImage(const std::string& path);

    /// A palette image: one palette index per pixel (indices holds width x height bytes), palette entries
    /// are ARGB colours. Indices at or beyond the palette's end show as fully transparent pixels. The
    /// pixels are expanded on first use. Throws std::invalid_argument for a negative size or a number of
    /// indices other than width x height.
    static std::shared_ptr<Image> createIndexed(int width, int height, std::vector<std::int32_t> palette,
                                                std::vector<std::uint8_t> indices);

    /// Whether the platform draws SVG images (asks the installed port; false without one).
    static bool isSVGSupported();

    /// An SVG image holding the document's bytes. The kit keeps the document for a platform that can draw
    /// it; without SVG support the image has no pixels and a size of 0 x 0.
    static std::shared_ptr<Image> createSVG(const std::string& baseURL, bool animated,
                                            std::vector<std::uint8_t> document);

    void setImageName(const std::string& name);
    const std::string& getImageName() const;

    virtual int getWidth() const;
    virtual int getHeight() const;

    /// The pixels (see the class comment). The reference stays valid until the next scale().
    virtual const std::vector<std::uint32_t>& getRGB() const;

    /// Resizes this image in place to width x height pixels (bilinear). Throws std::invalid_argument for
    /// a size below 1 or above MAX_PIXELS.
    virtual void scale(int width, int height);

    /// A mask of this image: same size, every pixel white (0xFFFFFF) with the mask's opacity as its alpha.
    /// The opacity of a pixel is its brightness (0.299 R + 0.587 G + 0.114 B) weighted by its alpha, so
    /// white opaque pixels let everything through and black or transparent ones nothing.
    virtual std::shared_ptr<Image> createMask() const;

    /// True for images that change over time (timelines).
    virtual bool isAnimation() const;

    /// True when every pixel is known to be opaque without looking at them.
    virtual bool isOpaque() const;

    /// The SVG document of an SVG image; null for every other image.
    virtual std::shared_ptr<const std::vector<std::uint8_t>> getSVGDocument() const;

protected:
    struct Pixels {
        int width = 0;
        int height = 0;
        std::vector<std::uint32_t> argb;
    };

    Image() = default;
    Image(int width, int height, std::vector<std::uint32_t> argb);

    /// For images whose pixels come later: the size, when known before the pixels are made.
    void setKnownSize(int width, int height);

    /// Makes the pixels of an image created without them. Called at most once, under the image's lock;
    /// an exception thrown here is remembered and rethrown (as IOException) by every later access.
    virtual Pixels loadPixels() const;

    /// Throws the remembered failure, or makes the pixels if not done yet; the caller holds lock().
    void ensureLoadedLocked() const;
    std::mutex& lock() const { return mutex_; }
    /// The size as known now, without loading; for loadPixels, which runs under the lock.
    int knownWidthLocked() const { return width_; }
    int knownHeightLocked() const { return height_; }

private:
    mutable std::mutex mutex_;
    mutable int width_ = 0;
    mutable int height_ = 0;
    mutable bool sizeKnown_ = false;
    mutable bool loaded_ = false;
    mutable std::string failure_;
    mutable std::vector<std::uint32_t> argb_;
    std::string name_;
};

}  // namespace kit
