/*
 * Renders an animated image: getRGB takes every element's AnimationState at the stored time, draws
 * them in order onto a fresh canvas of the drawn size, and caches the result in canvas_ keyed by
 * renderedTime_. The inherited lock guards time_, the drawn size, renderedTime_ and canvas_, but
 * drawing runs without it so nested timelines can take their own locks. setTime and scale only
 * update state, and the next getRGB does the work. A thread-local stack of the timelines being
 * drawn breaks cycles and caps nesting.
 */
#include "kit/graphics/Timeline.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

#include "kit/graphics/IOException.h"

namespace kit {

namespace {

// Source-over of a non-premultiplied pixel with an extra opacity (0..255) onto a non-premultiplied pixel.
std::uint32_t blend(std::uint32_t dst, std::uint32_t src, int opacity) {
    // Effective source alpha in 0..1: the pixel's alpha times the extra opacity, so alpha 255 at
    // opacity 128 gives about 0.502.
    const double sa = ((src >> 24) & 0xFF) / 255.0 * (opacity / 255.0);
    if (sa <= 0) return dst;
    const double da = ((dst >> 24) & 0xFF) / 255.0;
    // Output alpha of source-over; with sa > 0 here, oa is at least sa, so mix never divides by
    // zero, and an opaque destination gives oa = 1.
    const double oa = sa + da * (1 - sa);
    auto mix = [&](int shift) {
        double s = (src >> shift) & 0xFF;
        double d = (dst >> shift) & 0xFF;
        // Each channel is the alpha-weighted average of source and destination, divided by oa
        // because the pixels are not premultiplied.
        return static_cast<std::uint32_t>(std::lround((s * sa + d * da * (1 - sa)) / oa)) & 0xFF;
    };
    auto a = static_cast<std::uint32_t>(std::lround(oa * 255.0)) & 0xFF;
    return (a << 24) | (mix(16) << 16) | (mix(8) << 8) | mix(0);
}

// Stored positions and sizes may lie far outside the canvas; clamp before converting.
int clampToInt(double value, int low, int high) {
    // Written as !(value > low) so that NaN also lands on low.
    if (!(value > low)) return low;
    if (value > high) return high;
    return static_cast<int>(value);
}

}  // namespace

Timeline::Timeline(int duration, std::vector<std::shared_ptr<AnimationObject>> elements, Dimension size)
    : Image(),
      duration_(std::max(duration, 0)),
      elements_(std::move(elements)),
      size_(size),
      drawWidth_(std::max(size.getWidth(), 0)),
      drawHeight_(std::max(size.getHeight(), 0)) {
    // With nulls gone, getStateAt can call every element without a check.
    std::erase(elements_, nullptr);
    setKnownSize(drawWidth_, drawHeight_);
}

std::shared_ptr<Timeline> Timeline::createTimeline(int duration,
                                                   std::vector<std::shared_ptr<AnimationObject>> elements,
                                                   Dimension size) {
    // Plain new because the constructor is private and std::make_shared cannot reach it.
    return std::shared_ptr<Timeline>(new Timeline(duration, std::move(elements), size));
}

void Timeline::setTime(int time) {
    std::lock_guard<std::mutex> guard(lock());
    if (duration_ <= 0) {
        time_ = 0;
    } else {
        // % keeps the dividend's sign: time -100 with duration 1000 gives -100, corrected to 900.
        // Duration 0 is handled above, so there is no division by zero.
        time_ = time % duration_;
        if (time_ < 0) time_ += duration_;
    }
}

int Timeline::getTime() const {
    std::lock_guard<std::mutex> guard(lock());
    return time_;
}

// Takes no lock, and passes time on as given, without wrapping it.
std::vector<AnimationState> Timeline::getStateAt(int time) const {
    std::vector<AnimationState> states;
    states.reserve(elements_.size());
    for (const auto& element : elements_) states.push_back(element->getStateAt(time));
    return states;
}

int Timeline::getWidth() const {
    std::lock_guard<std::mutex> guard(lock());
    return drawWidth_;
}

int Timeline::getHeight() const {
    std::lock_guard<std::mutex> guard(lock());
    return drawHeight_;
}

void Timeline::scale(int width, int height) {
    // Checked before the lock is taken, with the product in 64 bits so large sides cannot overflow
    // int.
    if (width < 1 || height < 1 || static_cast<std::int64_t>(width) * height > MAX_PIXELS) {
        throw std::invalid_argument("Timeline::scale: unusable size " + std::to_string(width) + " x " +
                                    std::to_string(height));
    }
    std::lock_guard<std::mutex> guard(lock());
    drawWidth_ = width;
    drawHeight_ = height;
    // -1 never equals a wrapped time, so the next getRGB redraws at the new size.
    renderedTime_ = -1;
}

const std::vector<std::uint32_t>& Timeline::getRGB() const {
    // Timelines rendering on this thread, outermost first. An element may show a timeline (even this one,
    // when a stored element names its own entry): such cycles and chains deeper than a few levels are
    // drawn as nothing instead of recursing without end.
    thread_local std::vector<const Image*> rendering;
    constexpr std::size_t maxNesting = 4;

    int time = 0;
    int drawWidth = 0;
    int drawHeight = 0;
    {
        std::lock_guard<std::mutex> guard(lock());
        time = time_;
        drawWidth = drawWidth_;
        drawHeight = drawHeight_;
        // Cache hit only for a time that was drawn completely at the current size; the size check
        // catches a canvas drawn before a scale.
        if (renderedTime_ == time && canvas_.size() == static_cast<std::size_t>(drawWidth) * drawHeight)
            return canvas_;
    }
    if (static_cast<std::int64_t>(drawWidth) * drawHeight > MAX_PIXELS) {
        throw IOException("Timeline: " + std::to_string(drawWidth) + " x " + std::to_string(drawHeight) +
                          " exceeds the pixel limit");
    }
    // Starts as 0 in every channel, fully transparent, and elements are blended over it.
    std::vector<std::uint32_t> canvas(static_cast<std::size_t>(drawWidth) * drawHeight, 0u);
    bool complete = true;
    if (rendering.size() < maxNesting) {
        rendering.push_back(this);
        struct Pop {
            ~Pop() { rendering.pop_back(); }
        } pop;
        // Rendered without holding this timeline's lock: the elements' images may be timelines too.
        complete = render(getStateAt(time), canvas, drawWidth, drawHeight, rendering);
    } else {
        // Nested too deeply: the canvas stays transparent and is marked incomplete, so a later
        // call draws it again.
        complete = false;
    }
    std::lock_guard<std::mutex> guard(lock());
    canvas_.swap(canvas);
    // An element whose image was not found yet may find it later: draw again next time.
    renderedTime_ = complete ? time : -1;
    return canvas_;
}

bool Timeline::render(const std::vector<AnimationState>& states, std::vector<std::uint32_t>& canvas,
                      int drawWidth, int drawHeight, const std::vector<const Image*>& rendering) const {
    // Factors from canvas pixels to drawn pixels: a 100-wide canvas drawn 200 wide gives fx = 2.
    // An empty canvas dimension falls back to 1.
    const double fx = size_.getWidth() > 0 ? static_cast<double>(drawWidth) / size_.getWidth() : 1.0;
    const double fy = size_.getHeight() > 0 ? static_cast<double>(drawHeight) / size_.getHeight() : 1.0;
    // Bounded work per frame, whatever the stored element count and sizes: on average each canvas pixel
    // may be drawn over 16 times.
    std::int64_t budget =
        std::min<std::int64_t>(4 * MAX_PIXELS, 16 * static_cast<std::int64_t>(drawWidth) * drawHeight);
    bool complete = true;
    for (const AnimationState& state : states) {
        // A missing image marks the frame incomplete, so getRGB does not cache it and draws again
        // on the next call.
        if (!state.image) complete = false;
        if (!state.visible || state.width <= 0 || state.height <= 0 || state.opacity <= 0) continue;
        if (state.sourceWidth <= 0 || state.sourceHeight <= 0) continue;
        // An image that is one of the timelines being drawn on this thread would recurse, so it is
        // skipped.
        if (std::find(rendering.begin(), rendering.end(), state.image.get()) != rendering.end()) continue;
        const std::vector<std::uint32_t>& src = state.image->getRGB();
        const int srcStride = state.image->getWidth();
        const int srcHeight = state.image->getHeight();
        if (srcStride <= 0 || srcHeight <= 0 || src.size() < static_cast<std::size_t>(srcStride) * srcHeight)
            continue;
        // Element rectangle on the drawn canvas, turned about its centre.
        const double left = state.x * fx;
        const double top = state.y * fy;
        const double w = state.width * fx;
        const double h = state.height * fy;
        const double cx = left + w / 2;
        const double cy = top + h / 2;
        const double angle = state.orientation * std::numbers::pi / 180.0;
        const double cosA = std::cos(angle);
        const double sinA = std::sin(angle);
        // Half extents of the turned rectangle's bounding box: w 40 and h 10 at 90 degrees give rx
        // = 5 and ry = 20.
        const double rx = (std::abs(w * cosA) + std::abs(h * sinA)) / 2;
        const double ry = (std::abs(w * sinA) + std::abs(h * cosA)) / 2;
        const int x0 = clampToInt(std::floor(cx - rx), 0, drawWidth);
        const int x1 = clampToInt(std::ceil(cx + rx), 0, drawWidth);
        const int y0 = clampToInt(std::floor(cy - ry), 0, drawHeight);
        const int y1 = clampToInt(std::ceil(cy + ry), 0, drawHeight);
        // A box clamped to nothing means the element lies wholly off the canvas.
        if (x1 <= x0 || y1 <= y0) continue;
        // Charged by clipped box area. Once the budget goes negative, later elements are neither
        // drawn nor checked for missing images.
        budget -= static_cast<std::int64_t>(x1 - x0) * (y1 - y0);
        if (budget < 0) break;
        for (int py = y0; py < y1; ++py) {
            for (int px = x0; px < x1; ++px) {
                // Each pixel is sampled at its centre.
                const double dx = px + 0.5 - cx;
                const double dy = py + 0.5 - cy;
                // Undo the clockwise turn to find the point in the unturned element.
                const double ux = dx * cosA + dy * sinA + w / 2;
                const double uy = -dx * sinA + dy * cosA + h / 2;
                if (ux < 0 || uy < 0 || ux >= w || uy >= h) continue;
                // Nearest neighbour: ux halfway across w with sourceWidth 64 picks column sourceX
                // + 32.
                const int sx = state.sourceX + static_cast<int>(ux / w * state.sourceWidth);
                const int sy = state.sourceY + static_cast<int>(uy / h * state.sourceHeight);
                if (sx < 0 || sy < 0 || sx >= srcStride || sy >= srcHeight) continue;
                std::uint32_t& dst = canvas[static_cast<std::size_t>(py) * drawWidth + px];
                dst = blend(dst, src[static_cast<std::size_t>(sy) * srcStride + sx], state.opacity);
            }
        }
    }
    return complete;
}

std::shared_ptr<Image> Timeline::createMask() const {
    // getRGB takes the lock itself, so it is called first; the copy and the size are then read
    // together under the lock.
    const std::vector<std::uint32_t>& pixels = getRGB();
    std::vector<std::uint32_t> copy;
    int width = 0;
    int height = 0;
    {
        std::lock_guard<std::mutex> guard(lock());
        copy = pixels;
        width = drawWidth_;
        height = drawHeight_;
    }
    return Image::createImage(width, height, std::move(copy))->createMask();
}

}  // namespace kit
