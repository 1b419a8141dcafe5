/*
 * Turns kit images and font glyphs into Cairo surfaces and carries out the kit's drawing calls on
 * a Cairo context. CairoSurfaceCache keys image surfaces by image address and target size. Each
 * hit is checked against a weak pointer and the recorded source size, and entries whose image is
 * gone are dropped once a map grows past its threshold; glyph masks are kept per font in the same
 * way. CairoGraphics keeps colour, alpha and font in a State that save() and restore() push and
 * pop together with cairo_save and cairo_restore. Every image draw asks the cache for a surface
 * and destroys it afterwards only when the owned flag says the cache handed it over, which happens
 * for animations.
 */
#include "kit/port/CairoGraphics.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <exception>

#include "kit/graphics/BitmapFont.h"
#include "kit/graphics/Font.h"
#include "kit/graphics/Image.h"

namespace kit {

namespace {

constexpr double kPi = 3.14159265358979323846;
// Past this many converted images the cache drops the ones whose image is gone.
constexpr std::size_t kPurgeThreshold = 256;
// Likewise for fonts whose glyphs are kept.
constexpr std::size_t kFontPurgeThreshold = 64;

// Gives one 8-bit channel as 0..1: shift 16 is red, 8 green and 0 blue, so a byte of 0x80 gives
// about 0.502.
double channel(int rgb, int shift) {
    return ((rgb >> shift) & 0xff) / 255.0;
}

// Kit pixels are straight ARGB; Cairo wants premultiplied ARGB in native byte order.
cairo_surface_t* surfaceFromArgb(const std::vector<std::uint32_t>& argb, int width, int height) {
    // A surface Cairo could not create is still destroyed, and null is returned, so a failed
    // conversion leaks nothing.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    // Cairo needs a flush before its pixel memory is written directly and mark_dirty afterwards,
    // or it may keep stale cached content.
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    // Cairo rows may be padded, so each destination row starts at y*stride while source rows are
    // packed at y*width; argb must hold width*height pixels.
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        const std::uint32_t* src = argb.data() + static_cast<std::size_t>(y) * width;
        for (int x = 0; x < width; ++x) {
            std::uint32_t p = src[x];
            std::uint32_t a = p >> 24;
            // Opaque and fully clear pixels need no multiply; the others scale each colour by
            // alpha/255, so 0x80FF0000 becomes 0x80800000 because 255*128/255 = 128.
            if (a == 255) {
                row[x] = p;
            } else if (a == 0) {
                row[x] = 0;
            } else {
                std::uint32_t r = ((p >> 16) & 0xff) * a / 255;
                std::uint32_t g = ((p >> 8) & 0xff) * a / 255;
                std::uint32_t b = (p & 0xff) * a / 255;
                row[x] = (a << 24) | (r << 16) | (g << 8) | b;
            }
        }
    }
    cairo_surface_mark_dirty(surface);
    return surface;
}

// Resamples source once onto a width x height surface, so later paints at that size do no
// per-frame scaling.
cairo_surface_t* scaledCopy(cairo_surface_t* source, int sourceWidth, int sourceHeight, int width,
                            int height) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    cairo_t* cr = cairo_create(surface);
    // The scale maps source pixels onto target pixels; 100x50 into 200x100 gives a factor of 2
    // each way.
    cairo_scale(cr, static_cast<double>(width) / sourceWidth, static_cast<double>(height) / sourceHeight);
    cairo_set_source_surface(cr, source, 0, 0);
    // PAD repeats the edge pixels for the filter, so the borders of the copy do not fade towards
    // transparent.
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
    cairo_paint(cr);
    cairo_destroy(cr);
    return surface;
}

}  // namespace

CairoSurfaceCache::CairoSurfaceCache() = default;

CairoSurfaceCache::~CairoSurfaceCache() {
    // Entries hold raw Cairo pointers that the maps do not free, so each one is destroyed here.
    for (auto& [key, entry] : images_) release(entry);
    for (auto& [key, entry] : fonts_) release(entry);
}

void CairoSurfaceCache::release(ImageEntry& entry) {
    if (entry.surface) cairo_surface_destroy(entry.surface);
    // Nulling the pointer makes a second release of the same entry harmless.
    entry.surface = nullptr;
}

void CairoSurfaceCache::release(FontEntry& entry) {
    for (auto& [c, glyph] : entry.glyphs) {
        if (glyph.mask) cairo_surface_destroy(glyph.mask);
    }
    entry.glyphs.clear();
}

// Erasing uses the iterator that erase returns, so the walk continues safely; entries whose image
// or font is still alive stay, used or not.
void CairoSurfaceCache::purge() {
    for (auto it = images_.begin(); it != images_.end();) {
        if (it->second.image.expired()) {
            release(it->second);
            it = images_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = fonts_.begin(); it != fonts_.end();) {
        if (it->second.font.expired()) {
            release(it->second);
            it = fonts_.erase(it);
        } else {
            ++it;
        }
    }
}

cairo_surface_t* CairoSurfaceCache::baseSurface(const std::shared_ptr<Image>& image) {
    const int width = image->getWidth();
    const int height = image->getHeight();
    if (width <= 0 || height <= 0) return nullptr;
    // The unscaled surface sits under key (image, 0, 0), and scaled copies sit under their drawn
    // size, so both share the address without colliding.
    ImageKey key{image.get(), 0, 0};
    auto found = images_.find(key);
    if (found != images_.end()) {
        ImageEntry& entry = found->second;
        // The same address may belong to a new image, or the image was scaled in place.
        if (entry.image.lock() == image && entry.sourceWidth == width && entry.sourceHeight == height) {
            return entry.surface;
        }
        // A stale entry is destroyed before the new one is built, so a reused address never shows
        // the old picture.
        release(entry);
        images_.erase(found);
    }
    // Purging happens only on a miss, before inserting, and drops only dead entries, so live
    // images can still push the map past the threshold.
    if (images_.size() > kPurgeThreshold) purge();
    cairo_surface_t* surface = surfaceFromArgb(image->getRGB(), width, height);
    if (!surface) return nullptr;
    // The weak pointer lets a later lookup notice that the image was freed without keeping it
    // alive.
    images_[key] = ImageEntry{image, width, height, surface};
    return surface;
}

cairo_surface_t* CairoSurfaceCache::imageSurface(const std::shared_ptr<Image>& image, int width, int height,
                                                 bool& owned) {
    // owned is cleared first so that every early return, including the catch, leaves it false.
    owned = false;
    if (!image) return nullptr;
    try {
        // An animation's pixels change between frames, so caching by address would show an old
        // frame; a fresh surface goes to the caller, who must destroy it.
        if (image->isAnimation()) {
            const int w = image->getWidth();
            const int h = image->getHeight();
            if (w <= 0 || h <= 0) return nullptr;
            owned = true;
            return surfaceFromArgb(image->getRGB(), w, h);
        }
        // Scaled copies are made from the base surface, and fetching it also rebuilds the base
        // when the image has changed.
        cairo_surface_t* base = baseSurface(image);
        if (!base) return nullptr;
        const int sourceWidth = image->getWidth();
        const int sourceHeight = image->getHeight();
        // A size of zero or below, or the source size itself, means unscaled, and the base surface
        // is returned.
        if (width <= 0 || height <= 0 || (width == sourceWidth && height == sourceHeight)) return base;
        // Drawing a 64x64 image at 32x32 stores key (image, 32, 32) beside the base entry (image,
        // 0, 0).
        ImageKey key{image.get(), width, height};
        auto found = images_.find(key);
        if (found != images_.end()) {
            ImageEntry& entry = found->second;
            // A scaled copy is valid only for the same object at the same source size, so scaling
            // the image in place invalidates it.
            if (entry.image.lock() == image && entry.sourceWidth == sourceWidth &&
                entry.sourceHeight == sourceHeight) {
                return entry.surface;
            }
            release(entry);
            images_.erase(found);
        }
        cairo_surface_t* scaled = scaledCopy(base, sourceWidth, sourceHeight, width, height);
        if (!scaled) return nullptr;
        // The source size is recorded, not the drawn size, because that is what the validity check
        // compares.
        images_[key] = ImageEntry{image, sourceWidth, sourceHeight, scaled};
        return scaled;
    } catch (const std::exception&) {
        // An image whose bytes do not decode is drawn as nothing; its failure was reported where it loaded.
        owned = false;
        return nullptr;
    }
}

// Returns a reference into the font's glyph map. Later inserts leave it valid, since unordered_map
// keeps element references across rehashing, but releasing or purging that font's entry
// invalidates it.
const CairoSurfaceCache::Glyph& CairoSurfaceCache::glyph(const std::shared_ptr<Font>& font, char32_t c) {
    // Purging runs only when a new font is about to be added to a large map, so lookups for known
    // fonts never pay for it.
    if (fonts_.size() > kFontPurgeThreshold && fonts_.find(font.get()) == fonts_.end()) purge();
    // A new font gets an empty entry here; its empty weak pointer fails the next test, which
    // stores the font.
    FontEntry& entry = fonts_[font.get()];
    // A different font at a reused address, or a freed one, drops every cached glyph before new
    // ones are made.
    if (entry.font.lock() != font) {
        release(entry);
        entry.font = font;
    }
    auto found = entry.glyphs.find(c);
    if (found != entry.glyphs.end()) return found->second;
    GlyphBitmap bitmap = font->getGlyph(c);
    Glyph glyph;
    glyph.left = bitmap.left;
    glyph.top = bitmap.top;
    // The advance comes from the font's metrics, not the bitmap width, so blank glyphs such as a
    // space still move the pen.
    glyph.advance = font->charWidth(c);
    if (bitmap.width > 0 && bitmap.height > 0) {
        cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, bitmap.width, bitmap.height);
        if (cairo_surface_status(mask) == CAIRO_STATUS_SUCCESS) {
            cairo_surface_flush(mask);
            unsigned char* data = cairo_image_surface_get_data(mask);
            const int stride = cairo_image_surface_get_stride(mask);
            // Coverage is copied row by row because the mask's stride may be wider than the packed
            // bitmap rows.
            for (int y = 0; y < bitmap.height; ++y) {
                std::memcpy(data + static_cast<std::ptrdiff_t>(y) * stride,
                            bitmap.coverage.data() + static_cast<std::size_t>(y) * bitmap.width,
                            static_cast<std::size_t>(bitmap.width));
            }
            cairo_surface_mark_dirty(mask);
            glyph.mask = mask;
        } else {
            cairo_surface_destroy(mask);
        }
    }
    return entry.glyphs.emplace(c, glyph).first->second;
}

CairoGraphics::CairoGraphics(cairo_t* cr, CairoSurfaceCache& cache) : cr_(cr), cache_(cache) {
    // Starting from the default font means state_.font is never null, and setFont keeps it so.
    state_.font = Font::getDefaultFont();
}

CairoGraphics::~CairoGraphics() = default;

void CairoGraphics::save() {
    cairo_save(cr_);
    // Kit state is pushed alongside Cairo's, so restore() undoes colour, alpha and font together
    // with transform and clip.
    saved_.push_back(state_);
}

void CairoGraphics::restore() {
    // An unmatched restore is ignored, so Cairo's stack is never popped past what save() pushed.
    if (saved_.empty()) return;
    cairo_restore(cr_);
    state_ = std::move(saved_.back());
    saved_.pop_back();
}

void CairoGraphics::translate(int x, int y) {
    cairo_translate(cr_, x, y);
}

void CairoGraphics::clipRect(int x, int y, int width, int height) {
    // Negative sizes become zero, so the clip turns empty instead of covering a flipped rectangle.
    cairo_rectangle(cr_, x, y, std::max(0, width), std::max(0, height));
    cairo_clip(cr_);
}

void CairoGraphics::getClipBounds(int& x, int& y, int& width, int& height) const {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    // Extents are in user space, after any translate, and are rounded outward so that partly
    // covered pixels count; 0.5..10.2 gives x = 0 and width = 11.
    cairo_clip_extents(cr_, &x1, &y1, &x2, &y2);
    x = static_cast<int>(std::floor(x1));
    y = static_cast<int>(std::floor(y1));
    width = static_cast<int>(std::ceil(x2)) - x;
    height = static_cast<int>(std::ceil(y2)) - y;
}

void CairoGraphics::setAlpha(int alpha) {
    // Values outside 0..255 are clamped, so 300 becomes 255 and -5 becomes 0.
    state_.alpha = std::clamp(alpha, 0, 255);
}

void CairoGraphics::setFont(std::shared_ptr<Font> font) {
    state_.font = font ? std::move(font) : Font::getDefaultFont();
}

void CairoGraphics::applyColor() {
    // Alpha is applied through the source colour, so shape fills honour it without a separate
    // paint step.
    cairo_set_source_rgba(cr_, channel(state_.color, 16), channel(state_.color, 8), channel(state_.color, 0),
                          state_.alpha / 255.0);
}

void CairoGraphics::fillRect(int x, int y, int width, int height) {
    if (width <= 0 || height <= 0 || state_.alpha == 0) return;
    applyColor();
    cairo_rectangle(cr_, x, y, width, height);
    cairo_fill(cr_);
}

void CairoGraphics::drawRect(int x, int y, int width, int height, int thickness) {
    if (width <= 0 || height <= 0 || thickness <= 0 || state_.alpha == 0) return;
    applyColor();
    // The stroke is centred on a path inset by t/2, so it stays inside the rectangle, and t is
    // capped near half the smaller side; 10x10 with thickness 3 strokes a 7x7 path starting at
    // x+1.5.
    const double t = std::min({thickness, width / 2 + 1, height / 2 + 1});
    cairo_set_line_width(cr_, t);
    cairo_rectangle(cr_, x + t / 2, y + t / 2, width - t, height - t);
    cairo_stroke(cr_);
}

void CairoGraphics::drawLine(int x1, int y1, int x2, int y2) {
    if (state_.alpha == 0) return;
    applyColor();
    cairo_set_line_width(cr_, 1);
    // The half-pixel offset puts a one-pixel line on pixel centres, so it lights whole pixels
    // instead of two half-lit rows.
    cairo_move_to(cr_, x1 + 0.5, y1 + 0.5);
    cairo_line_to(cr_, x2 + 0.5, y2 + 0.5);
    cairo_stroke(cr_);
}

void CairoGraphics::roundRectPath(double x, double y, double width, double height, double arcWidth,
                                  double arcHeight) {
    // The radii are half the arc sizes, clamped to half the box, so oversized arcs never make
    // corners overlap; a zero radius gives a plain rectangle.
    const double rx = std::clamp(arcWidth / 2, 0.0, width / 2);
    const double ry = std::clamp(arcHeight / 2, 0.0, height / 2);
    if (rx <= 0 || ry <= 0) {
        cairo_rectangle(cr_, x, y, width, height);
        return;
    }
    // A new sub-path keeps the first arc from being joined by a line to any earlier current point.
    cairo_new_sub_path(cr_);
    // Each corner is a quarter of a unit circle drawn in a frame scaled by rx and ry, which gives
    // an elliptical arc. The path is already stored when the frame is restored, and the restore
    // keeps the scale from affecting the stroke width.
    auto corner = [&](double cx, double cy, double from) {
        cairo_save(cr_);
        cairo_translate(cr_, cx, cy);
        cairo_scale(cr_, rx, ry);
        cairo_arc(cr_, 0, 0, 1, from, from + kPi / 2);
        cairo_restore(cr_);
    };
    // Corners go clockwise from the top right, starting at -pi/2; cairo_arc joins each to the last
    // with a straight edge.
    corner(x + width - rx, y + ry, -kPi / 2);
    corner(x + width - rx, y + height - ry, 0);
    corner(x + rx, y + height - ry, kPi / 2);
    corner(x + rx, y + ry, kPi);
    cairo_close_path(cr_);
}

void CairoGraphics::fillRoundRect(int x, int y, int width, int height, int arcWidth, int arcHeight) {
    if (width <= 0 || height <= 0 || state_.alpha == 0) return;
    applyColor();
    roundRectPath(x, y, width, height, arcWidth, arcHeight);
    cairo_fill(cr_);
}

void CairoGraphics::drawRoundRect(int x, int y, int width, int height, int arcWidth, int arcHeight,
                                  int thickness) {
    if (width <= 0 || height <= 0 || thickness <= 0 || state_.alpha == 0) return;
    applyColor();
    const double t = thickness;
    cairo_set_line_width(cr_, t);
    // The path is inset by half the thickness, as in drawRect, but the thickness is not capped
    // here.
    roundRectPath(x + t / 2, y + t / 2, width - t, height - t, arcWidth, arcHeight);
    cairo_stroke(cr_);
}

void CairoGraphics::fillArc(int x, int y, int width, int height) {
    if (width <= 0 || height <= 0 || state_.alpha == 0) return;
    applyColor();
    cairo_save(cr_);
    // A unit circle scaled to the half-width and half-height fills the box as an ellipse; the
    // scale is dropped before the fill.
    cairo_translate(cr_, x + width / 2.0, y + height / 2.0);
    cairo_scale(cr_, width / 2.0, height / 2.0);
    cairo_arc(cr_, 0, 0, 1, 0, 2 * kPi);
    cairo_restore(cr_);
    cairo_fill(cr_);
}

void CairoGraphics::fillTwoColourPattern(cairo_pattern_t* pattern, int startColor, int endColor, int x, int y,
                                         int width, int height) {
    // Both stops use the painter's alpha, and channel() reads only the low 24 bits, so any alpha
    // byte in the colours is ignored.
    const double a = state_.alpha / 255.0;
    cairo_pattern_add_color_stop_rgba(pattern, 0, channel(startColor, 16), channel(startColor, 8),
                                      channel(startColor, 0), a);
    cairo_pattern_add_color_stop_rgba(pattern, 1, channel(endColor, 16), channel(endColor, 8),
                                      channel(endColor, 0), a);
    cairo_set_source(cr_, pattern);
    cairo_rectangle(cr_, x, y, width, height);
    cairo_fill(cr_);
    // cairo_set_source holds its own reference, so destroying the pattern here does not cut short
    // the fill.
    cairo_pattern_destroy(pattern);
}

void CairoGraphics::fillLinearGradient(int startColor, int endColor, int x, int y, int width, int height,
                                       bool horizontal) {
    if (width <= 0 || height <= 0 || state_.alpha == 0) return;
    // The gradient runs across the rectangle, along x when horizontal and along y otherwise.
    cairo_pattern_t* pattern = horizontal ? cairo_pattern_create_linear(x, 0, x + width, 0)
                                          : cairo_pattern_create_linear(0, y, 0, y + height);
    fillTwoColourPattern(pattern, startColor, endColor, x, y, width, height);
}

void CairoGraphics::fillRadialGradient(int startColor, int endColor, int x, int y, int width, int height,
                                       float relativeX, float relativeY, float relativeSize) {
    if (width <= 0 || height <= 0 || state_.alpha == 0) return;
    const double cx = x + width * static_cast<double>(relativeX);
    const double cy = y + height * static_cast<double>(relativeY);
    // The radius comes from the longer side and is at least 1; a 200x100 box with relativeSize 1
    // gives 100.
    const double radius = std::max(1.0, std::max(width, height) / 2.0 * static_cast<double>(relativeSize));
    cairo_pattern_t* pattern = cairo_pattern_create_radial(cx, cy, 0, cx, cy, radius);
    fillTwoColourPattern(pattern, startColor, endColor, x, y, width, height);
}

void CairoGraphics::drawString(const std::string& text, int x, int y) {
    if (text.empty() || state_.alpha == 0) return;
    Font& font = *state_.font;
    // Bitmap fonts draw from a strip image instead of coverage masks.
    if (auto* bitmap = dynamic_cast<BitmapFont*>(&font)) {
        drawBitmapString(*bitmap, text, x, y);
        return;
    }
    applyColor();
    // y is the top of the text; glyph.top is measured up from the baseline and glyph.left to the
    // right of the pen.
    const int baseline = y + font.getAscent();
    int pen = x;
    for (char32_t c : Font::decodeUtf8(text)) {
        const CairoSurfaceCache::Glyph& glyph = cache_.glyph(state_.font, c);
        // The mask paints the current source colour through the glyph's coverage.
        if (glyph.mask) cairo_mask_surface(cr_, glyph.mask, pen + glyph.left, baseline - glyph.top);
        pen += glyph.advance;
    }
    if ((font.getStyle() & Font::STYLE_UNDERLINED) != 0) {
        // The underline sits a third of the descent below the baseline and is height/16 thick, at
        // least 1 pixel each; descent 6 and height 32 give offset 2 and thickness 2.
        fillRect(x, baseline + std::max(1, font.getDescent() / 3), pen - x,
                 std::max(1, font.getHeight() / 16));
    }
}

void CairoGraphics::drawBitmapString(BitmapFont& font, const std::string& text, int x, int y) {
    std::shared_ptr<Image> strip = font.getStrip();
    if (!strip) return;
    bool owned = false;
    cairo_surface_t* surface = cache_.imageSurface(strip, 0, 0, owned);
    if (!surface) return;
    const int height = font.getHeight();
    int pen = x;
    for (char32_t c : Font::decodeUtf8(text)) {
        const int index = font.indexOf(c);
        // Characters the strip lacks are skipped and do not advance the pen.
        if (index < 0) continue;
        const int width = font.getCharWidth(index);
        if (width > 0) {
            cairo_save(cr_);
            // Clipping to the character cell and shifting the strip left by the cut offset makes
            // only that character show.
            cairo_rectangle(cr_, pen, y, width, height);
            cairo_clip(cr_);
            cairo_set_source_surface(cr_, surface, pen - font.getCutOffset(index), y);
            cairo_paint_with_alpha(cr_, state_.alpha / 255.0);
            cairo_restore(cr_);
        }
        pen += width;
    }
    // Only a surface handed over as owned is destroyed; cached ones belong to the cache.
    if (owned) cairo_surface_destroy(surface);
}

void CairoGraphics::paintSource() {
    // At full alpha the plain paint is used.
    if (state_.alpha >= 255) {
        cairo_paint(cr_);
    } else {
        cairo_paint_with_alpha(cr_, state_.alpha / 255.0);
    }
}

void CairoGraphics::drawImage(const std::shared_ptr<Image>& image, int x, int y) {
    if (!image || state_.alpha == 0) return;
    bool owned = false;
    cairo_surface_t* surface = cache_.imageSurface(image, 0, 0, owned);
    if (!surface) return;
    cairo_save(cr_);
    cairo_set_source_surface(cr_, surface, x, y);
    // The clip limits painting to the image's own area, wherever the surrounding clip lies.
    cairo_rectangle(cr_, x, y, cairo_image_surface_get_width(surface),
                    cairo_image_surface_get_height(surface));
    cairo_clip(cr_);
    paintSource();
    cairo_restore(cr_);
    if (owned) cairo_surface_destroy(surface);
}

void CairoGraphics::drawImage(const std::shared_ptr<Image>& image, int x, int y, int width, int height) {
    if (!image || width <= 0 || height <= 0 || state_.alpha == 0) return;
    bool owned = false;
    // The cache normally returns a copy already at width x height; an animation comes back at its
    // own size and is scaled here instead.
    cairo_surface_t* surface = cache_.imageSurface(image, width, height, owned);
    if (!surface) return;
    const int sw = cairo_image_surface_get_width(surface);
    const int sh = cairo_image_surface_get_height(surface);
    cairo_save(cr_);
    cairo_rectangle(cr_, x, y, width, height);
    cairo_clip(cr_);
    cairo_translate(cr_, x, y);
    if (sw != width || sh != height)
        cairo_scale(cr_, static_cast<double>(width) / sw, static_cast<double>(height) / sh);
    cairo_set_source_surface(cr_, surface, 0, 0);
    paintSource();
    cairo_restore(cr_);
    if (owned) cairo_surface_destroy(surface);
}

void CairoGraphics::drawImageRegion(const std::shared_ptr<Image>& image, int sx, int sy, int sw, int sh,
                                    int dx, int dy, int dw, int dh) {
    if (!image || sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0 || state_.alpha == 0) return;
    bool owned = false;
    cairo_surface_t* surface = cache_.imageSurface(image, 0, 0, owned);
    if (!surface) return;
    cairo_save(cr_);
    cairo_rectangle(cr_, dx, dy, dw, dh);
    cairo_clip(cr_);
    cairo_translate(cr_, dx, dy);
    // The scale maps the source region onto the destination, so a 16x16 region drawn into 32x32 is
    // doubled; placing the surface at -sx,-sy puts the region's corner at dx,dy.
    cairo_scale(cr_, static_cast<double>(dw) / sw, static_cast<double>(dh) / sh);
    cairo_set_source_surface(cr_, surface, -sx, -sy);
    // PAD keeps filtering at the image's outer edges from fading into transparency.
    cairo_pattern_set_extend(cairo_get_source(cr_), CAIRO_EXTEND_PAD);
    paintSource();
    cairo_restore(cr_);
    if (owned) cairo_surface_destroy(surface);
}

void CairoGraphics::tileImage(const std::shared_ptr<Image>& image, int x, int y, int width, int height) {
    if (!image || width <= 0 || height <= 0 || state_.alpha == 0) return;
    bool owned = false;
    cairo_surface_t* surface = cache_.imageSurface(image, 0, 0, owned);
    if (!surface) return;
    cairo_save(cr_);
    cairo_rectangle(cr_, x, y, width, height);
    cairo_clip(cr_);
    cairo_set_source_surface(cr_, surface, x, y);
    // REPEAT tiles the surface from x,y, so the first whole tile sits at the rectangle's top-left
    // corner.
    cairo_pattern_set_extend(cairo_get_source(cr_), CAIRO_EXTEND_REPEAT);
    paintSource();
    cairo_restore(cr_);
    if (owned) cairo_surface_destroy(surface);
}

void CairoGraphics::drawImageRotated(const std::shared_ptr<Image>& image, int x, int y, int width, int height,
                                     int degrees) {
    // Any multiple of 360, negative ones included since % then yields 0, takes the plain scaled
    // path.
    if (degrees % 360 == 0) {
        drawImage(image, x, y, width, height);
        return;
    }
    if (!image || width <= 0 || height <= 0 || state_.alpha == 0) return;
    bool owned = false;
    cairo_surface_t* surface = cache_.imageSurface(image, 0, 0, owned);
    if (!surface) return;
    const int sw = cairo_image_surface_get_width(surface);
    const int sh = cairo_image_surface_get_height(surface);
    cairo_save(cr_);
    // Read bottom up, the transforms centre the source on the origin, scale it to the box, rotate
    // it and move it to the box centre. The clip is set in source space, so it turns with the
    // image.
    cairo_translate(cr_, x + width / 2.0, y + height / 2.0);
    cairo_rotate(cr_, degrees * kPi / 180.0);
    cairo_scale(cr_, static_cast<double>(width) / sw, static_cast<double>(height) / sh);
    cairo_translate(cr_, -sw / 2.0, -sh / 2.0);
    cairo_set_source_surface(cr_, surface, 0, 0);
    cairo_rectangle(cr_, 0, 0, sw, sh);
    cairo_clip(cr_);
    paintSource();
    cairo_restore(cr_);
    if (owned) cairo_surface_destroy(surface);
}

}  // namespace kit
