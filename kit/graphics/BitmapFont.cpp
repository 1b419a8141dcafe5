/*
 * Builds a font from one image strip plus three parallel arrays (cut offsets, widths and
 * characters), rejecting arrays of unequal length or negative values, and maps each character to
 * its glyph index. All metrics come from the strip: height and ascent are the strip's height,
 * descent is zero, and a character's width is its listed width, or 0 when the charset lacks it.
 * addContrast replaces the strip with an alpha-adjusted copy. strip_ is read and swapped under
 * mutex_, so a caller keeps whichever strip getStrip gave it.
 */
#include "kit/graphics/BitmapFont.h"

#include <algorithm>
#include <stdexcept>

#include "kit/graphics/Image.h"

namespace kit {

BitmapFont::BitmapFont(const std::string& id, std::shared_ptr<Image> strip, std::vector<int> cutOffsets,
                       std::vector<int> charWidths, const std::u32string& charset)
    : Font(Kind::Bitmap, FACE_SYSTEM, STYLE_PLAIN, SIZE_MEDIUM, id),
      strip_(std::move(strip)),
      cutOffsets_(std::move(cutOffsets)),
      charWidths_(std::move(charWidths)),
      charset_(charset) {
    if (!strip_) throw std::invalid_argument("Bitmap font " + id + ": no glyph strip");
    // Example: offsets {0,5}, widths {5,4} and charset U"ab" pass, while charset U"abc" throws
    // with "2 offsets, 2 widths and 3 characters".
    if (cutOffsets_.size() != charWidths_.size() || cutOffsets_.size() != charset_.size()) {
        throw std::invalid_argument("Bitmap font " + id + ": " + std::to_string(cutOffsets_.size()) +
                                    " offsets, " + std::to_string(charWidths_.size()) + " widths and " +
                                    std::to_string(charset_.size()) + " characters");
    }
    for (std::size_t i = 0; i < cutOffsets_.size(); ++i) {
        if (cutOffsets_[i] < 0 || charWidths_[i] < 0) {
            throw std::invalid_argument("Bitmap font " + id + ": negative offset or width at glyph " +
                                        std::to_string(i));
        }
        // The first glyph of a character that the charset repeats is the one used.
        index_.emplace(charset_[i], static_cast<int>(i));
    }
}

std::shared_ptr<Image> BitmapFont::getStrip() const {
    std::lock_guard<std::mutex> guard(mutex_);
    return strip_;
}

// index_ is filled only by the constructor and never changed afterwards, so this lookup takes no
// lock.
int BitmapFont::indexOf(char32_t c) const {
    auto found = index_.find(c);
    return found == index_.end() ? -1 : found->second;
}

float BitmapFont::getPixelSize() const {
    return static_cast<float>(getHeight());
}

int BitmapFont::getHeight() const {
    // Goes through getStrip, under the lock, so the height follows a strip that addContrast has
    // replaced.
    return getStrip()->getHeight();
}

int BitmapFont::getAscent() const {
    return getHeight();
}

int BitmapFont::getDescent() const {
    return 0;
}

int BitmapFont::charWidth(char32_t c) const {
    int index = indexOf(c);
    return index < 0 ? 0 : charWidths_[static_cast<std::size_t>(index)];
}

// Bitmap glyphs have one fixed size and look, so the same instance is returned; shared_from_this
// needs the font to be held by a std::shared_ptr, as createBitmapFont does.
std::shared_ptr<Font> BitmapFont::derive(float, int) {
    return shared_from_this();
}

void BitmapFont::addContrast(int value) {
    std::shared_ptr<Image> strip = getStrip();
    std::vector<std::uint32_t> pixels = strip->getRGB();
    for (std::uint32_t& p : pixels) {
        int alpha = static_cast<int>(p >> 24);
        // Fully transparent pixels stay transparent, so the glyph's outline does not spread.
        if (alpha == 0) continue;
        // The clamp keeps a visible pixel visible and avoids overflow: alpha 250 + 10 gives 255,
        // and alpha 20 - 50 gives 1; the low 24 colour bits are kept unchanged.
        alpha = std::clamp(alpha + value, 1, 255);
        p = (static_cast<std::uint32_t>(alpha) << 24) | (p & 0xFFFFFFu);
    }
    // A new strip: the old one may be an image entry that others show as it is.
    std::shared_ptr<Image> contrasted =
        Image::createImage(strip->getWidth(), strip->getHeight(), std::move(pixels));
    // The replacement keeps the strip's name, so it is still reported under that name.
    contrasted->setImageName(strip->getImageName());
    std::lock_guard<std::mutex> guard(mutex_);
    strip_ = std::move(contrasted);
}

}  // namespace kit
