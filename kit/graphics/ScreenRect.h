#pragma once
#include <algorithm>

namespace kit {

/// A rectangle of screen pixels, x and y at its top left corner; one without width or height covers
/// nothing. What changed on the screen over several frames is kept as the bounding rectangle of it all.
struct ScreenRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool isEmpty() const { return width <= 0 || height <= 0; }

    /// The smallest rectangle holding both.
    ScreenRect united(const ScreenRect& other) const {
        if (other.isEmpty()) return *this;
        if (isEmpty()) return other;
        const int left = std::min(x, other.x);
        const int top = std::min(y, other.y);
        const int right = std::max(x + width, other.x + other.width);
        const int bottom = std::max(y + height, other.y + other.height);
        return {left, top, right - left, bottom - top};
    }

    /// What both cover (empty when they do not meet).
    ScreenRect intersected(const ScreenRect& other) const {
        const int left = std::max(x, other.x);
        const int top = std::max(y, other.y);
        const int right = std::min(x + width, other.x + other.width);
        const int bottom = std::min(y + height, other.y + other.height);
        if (right <= left || bottom <= top) return {};
        return {left, top, right - left, bottom - top};
    }

    bool operator==(const ScreenRect&) const = default;
};

}  // namespace kit
