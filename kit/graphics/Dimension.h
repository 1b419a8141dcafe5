/*
 * A plain pair of integer width and height, defaulting to 0 x 0, usable in constant expressions.
 */
#pragma once

namespace kit {

/// A width and a height in pixels.
class Dimension {
public:
    constexpr Dimension() = default;
    constexpr Dimension(int width, int height) : width_(width), height_(height) {}

    constexpr int getWidth() const { return width_; }
    constexpr int getHeight() const { return height_; }
    constexpr void setWidth(int width) { width_ = width; }
    constexpr void setHeight(int height) { height_ = height; }

    // The defaulted comparison checks width and then height, member by member.
    constexpr bool operator==(const Dimension&) const = default;

private:
    int width_ = 0;
    int height_ = 0;
};

}  // namespace kit
