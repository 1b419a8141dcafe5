#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "kit/graphics/AnimationObject.h"
#include "kit/graphics/Dimension.h"
#include "kit/graphics/Image.h"

namespace kit {

/// An animated image: a canvas of fixed size on which AnimationObject elements are drawn in order over
/// duration milliseconds. Painters ask getStateAt(time) for each element; getRGB() answers the canvas
/// rendered at the current time (setTime), with elements scaled by nearest neighbour, turned and faded.
/// scale() changes the drawn size; states stay in canvas pixels (getSize), painters scale by
/// getWidth() / getSize().getWidth().
class Timeline : public Image {
public:
    /// Null elements are dropped. A negative duration counts as 0.
    static std::shared_ptr<Timeline> createTimeline(int duration,
                                                    std::vector<std::shared_ptr<AnimationObject>> elements,
                                                    Dimension size);

    int getDuration() const { return duration_; }
    /// The canvas size the element positions refer to.
    Dimension getSize() const { return size_; }
    const std::vector<std::shared_ptr<AnimationObject>>& getAnimations() const { return elements_; }

    /// Current time in milliseconds, within 0 to the duration (wraps: time modulo duration).
    void setTime(int time);
    int getTime() const;

    /// States of every element, in drawing order, at time (not wrapped).
    std::vector<AnimationState> getStateAt(int time) const;

    int getWidth() const override;
    int getHeight() const override;
    const std::vector<std::uint32_t>& getRGB() const override;
    void scale(int width, int height) override;
    std::shared_ptr<Image> createMask() const override;
    bool isAnimation() const override { return true; }

private:
    Timeline(int duration, std::vector<std::shared_ptr<AnimationObject>> elements, Dimension size);
    /// Draws states onto canvas; false when an element's image was missing.
    bool render(const std::vector<AnimationState>& states, std::vector<std::uint32_t>& canvas, int drawWidth,
                int drawHeight, const std::vector<const Image*>& rendering) const;

    int duration_;
    std::vector<std::shared_ptr<AnimationObject>> elements_;
    Dimension size_;
    int drawWidth_;
    int drawHeight_;
    int time_ = 0;
    mutable int renderedTime_ = -1;
    mutable std::vector<std::uint32_t> canvas_;
};

}  // namespace kit
