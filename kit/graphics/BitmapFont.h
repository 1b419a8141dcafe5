#pragma once
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "kit/graphics/Font.h"

namespace kit {

class Image;

/// A font cut from an image strip (see Font::createBitmapFont). Painters draw glyph i by copying the
/// strip's columns getCutOffset(i) to getCutOffset(i) + getCharWidth(i), full strip height, tinted or as
/// they are. A character missing from the charset has width 0 and is not drawn.
class BitmapFont : public Font {
public:
    BitmapFont(const std::string& id, std::shared_ptr<Image> strip, std::vector<int> cutOffsets,
               std::vector<int> charWidths, const std::u32string& charset);

    /// The glyph strip (after any addContrast).
    std::shared_ptr<Image> getStrip() const;
    const std::u32string& getCharset() const { return charset_; }
    /// Index of c in the charset, or -1.
    int indexOf(char32_t c) const;
    int getCutOffset(int index) const { return cutOffsets_.at(static_cast<size_t>(index)); }
    int getCharWidth(int index) const { return charWidths_.at(static_cast<size_t>(index)); }

    float getPixelSize() const override;
    int getHeight() const override;
    int getAscent() const override;
    int getDescent() const override;
    int charWidth(char32_t c) const override;
    std::shared_ptr<Font> derive(float sizePixels, int style) override;
    void addContrast(int value) override;

private:
    mutable std::mutex mutex_;
    std::shared_ptr<Image> strip_;
    std::vector<int> cutOffsets_;
    std::vector<int> charWidths_;
    std::u32string charset_;
    std::map<char32_t, int> index_;
};

}  // namespace kit
