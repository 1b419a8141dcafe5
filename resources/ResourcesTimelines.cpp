#include "kit/graphics/AnimationObject.h"
#include "kit/graphics/Dimension.h"
#include "kit/graphics/ImageSource.h"
#include "kit/graphics/Timeline.h"
#include "resources/ResourceInput.h"
#include "resources/Resources.h"

namespace kit {

namespace {

// The smallest element: an empty id, five 32-bit values and six flags.
constexpr int MIN_ELEMENT_BYTES = 2 + 5 * 4 + 6;
// What one element costs in memory: its object and the handle to it.
constexpr std::uint64_t ELEMENT_MEMORY =
    sizeof(AnimationObject) + 2 * sizeof(std::shared_ptr<AnimationObject>);

// 32-bit sum that wraps, as the stored end times were computed.
int wrappingSum(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

}  // namespace

// duration: s32; width: s32; height: s32; n: s16; n x (image id: UTF, start, length, x, y, frame delay: s32,
// [frame width, frame height: s32], then six flagged motions: x, y (type, destination), width, height,
// opacity, orientation (type, from, to))
std::shared_ptr<Image> Resources::readTimeline(ResourceInput& input) {
    std::int32_t duration = input.readInt();
    std::int32_t width = input.readInt();
    std::int32_t height = input.readInt();
    std::int16_t count = input.readShort();
    input.checkCount(count, MIN_ELEMENT_BYTES, "timeline element count", ELEMENT_MEMORY);
    std::vector<std::shared_ptr<AnimationObject>> elements;
    elements.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        std::string imageId = input.readUTF();
        std::int32_t start = input.readInt();
        std::int32_t length = input.readInt();
        std::int32_t x = input.readInt();
        std::int32_t y = input.readInt();
        std::shared_ptr<AnimationObject> element;
        if (std::shared_ptr<Image> image = getImage(imageId)) {
            element = AnimationObject::createAnimationImage(image, x, y);
        } else {
            // The image may come later in the file or from an overlay: fetched when first drawn.
            element = AnimationObject::createAnimationImage(imageId, std::weak_ptr<ImageSource>(imageLookup_),
                                                            x, y);
        }
        element->setStartTime(start);
        element->setEndTime(wrappingSum(start, length));
        std::int32_t frameDelay = input.readInt();
        if (frameDelay > -1) {
            std::int32_t frameWidth = input.readInt();
            std::int32_t frameHeight = input.readInt();
            element->defineFrames(frameWidth, frameHeight, frameDelay);
        }
        if (input.readBoolean()) {
            std::int32_t type = input.readInt();
            element->defineMotionX(type, start, length, x, input.readInt());
        }
        if (input.readBoolean()) {
            std::int32_t type = input.readInt();
            element->defineMotionY(type, start, length, y, input.readInt());
        }
        using Define = void (AnimationObject::*)(int, int, int, int, int);
        for (Define define : {&AnimationObject::defineWidth, &AnimationObject::defineHeight,
                              &AnimationObject::defineOpacity, &AnimationObject::defineOrientation}) {
            if (input.readBoolean()) {
                std::int32_t type = input.readInt();
                std::int32_t from = input.readInt();
                std::int32_t to = input.readInt();
                (element.get()->*define)(type, start, length, from, to);
            }
        }
        elements.push_back(std::move(element));
    }
    return Timeline::createTimeline(duration, std::move(elements), Dimension(width, height));
}

}  // namespace kit
