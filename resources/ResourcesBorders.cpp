#include "kit/graphics/Border.h"
#include "resources/ResourceInput.h"
#include "resources/Resources.h"

namespace kit {

namespace {

// theme colours: bool; thickness: s8; [colour: s32]
std::shared_ptr<Border> readLine(ResourceInput& in) {
    bool themeColors = in.readBoolean();
    int thickness = in.readByte();
    if (themeColors) return Border::createLineBorder(thickness);
    return Border::createLineBorder(thickness, in.readInt());
}

// theme colours: bool; arc width: s8; arc height: s8; [colour: s32]
std::shared_ptr<Border> readRound(ResourceInput& in) {
    bool themeColors = in.readBoolean();
    int arcWidth = in.readByte();
    int arcHeight = in.readByte();
    if (themeColors) return Border::createRoundBorder(arcWidth, arcHeight);
    return Border::createRoundBorder(arcWidth, arcHeight, in.readInt());
}

// theme colours: bool; [highlight: s32, shadow: s32]
std::shared_ptr<Border> readEtched(ResourceInput& in, bool raised) {
    if (in.readBoolean()) return raised ? Border::createEtchedRaised() : Border::createEtchedLowered();
    int highlight = in.readInt();
    int shadow = in.readInt();
    return raised ? Border::createEtchedRaised(highlight, shadow)
                  : Border::createEtchedLowered(highlight, shadow);
}

// theme colours: bool; [4 x s32 colours]
std::shared_ptr<Border> readBevel(ResourceInput& in, bool raised) {
    if (in.readBoolean()) return raised ? Border::createBevelRaised() : Border::createBevelLowered();
    int c[4];
    for (int& v : c) v = in.readInt();
    return raised ? Border::createBevelRaised(c[0], c[1], c[2], c[3])
                  : Border::createBevelLowered(c[0], c[1], c[2], c[3]);
}

}  // namespace

// code: s8, then the fields of that code; older plain image lists end with a dropped bool in older themes
Resources::BorderValue Resources::createBorder(ResourceInput& input, bool newer) {
    switch (input.readByte()) {
        case 0:
            return Border::getEmpty();
        case 1:
            return readLine(input);
        case 2:
            return readRound(input);
        case 4:
            return readEtched(input, false);
        case 5:
            return readEtched(input, true);
        case 6:
            return readBevel(input, true);
        case 7:
            return readBevel(input, false);
        case 8:
        case 19: {
            ImageBorderDescription description{readImageBorder(input)};
            if (!newer) input.readBoolean();
            return description;
        }
        default:
            return std::monostate{};
    }
}

// the fields that follow a 16-bit border code
Resources::BorderValue Resources::createBorder(ResourceInput& input, int code) {
    switch (code) {
        case BORDER_EMPTY:
            return Border::getEmpty();
        case BORDER_LINE:
            return readLine(input);
        case BORDER_ROUNDED:
            return readRound(input);
        case BORDER_ETCHED_LOWERED:
            return readEtched(input, false);
        case BORDER_ETCHED_RAISED:
            return readEtched(input, true);
        case BORDER_BEVEL_LOWERED:
            return readBevel(input, false);
        case BORDER_BEVEL_RAISED:
            return readBevel(input, true);
        case BORDER_IMAGE:
            return ImageBorderDescription{readImageBorder(input)};
        case BORDER_IMAGE_HORIZONTAL:
            return ImageBorderDescription{readImageBorder(input, "h")};
        case BORDER_IMAGE_VERTICAL:
            return ImageBorderDescription{readImageBorder(input, "v")};
        case BORDER_IMAGE_SCALED:
            return ImageBorderDescription{readScaledImageBorder(input)};
        default:
            return std::monostate{};
    }
}

// count: s8; ids: count x UTF
std::vector<std::string> Resources::readImageBorder(ResourceInput& input) {
    std::int8_t count = input.readByte();
    input.checkCount(count, 2, "image border count", sizeof(std::string));
    std::vector<std::string> ids;
    ids.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) ids.push_back(input.readUTF());
    return ids;
}

// three ids: UTF x 3, after the form letter
std::vector<std::string> Resources::readImageBorder(ResourceInput& input, const std::string& form) {
    std::vector<std::string> texts{form};
    for (int i = 0; i < 3; ++i) texts.push_back(input.readUTF());
    return texts;
}

// count: s8; ids: count x UTF
std::vector<std::string> Resources::readScaledImageBorder(ResourceInput& input) {
    std::vector<std::string> texts{"s"};
    for (std::string& id : readImageBorder(input)) texts.push_back(std::move(id));
    return texts;
}

}  // namespace kit
