/*
 * Holds a label's text and icon and measures the space they need. Each setter checks that it runs
 * on the EDT and invalidates the preferred size, so the next layout measures again.
 * calcPreferredSize sizes the text with metrics and places it beside or above the icon, as
 * textPosition_ and gap_ say, then adds the insets. It measures measuredText(), not the shown
 * text, so a subclass such as Picker can be sized by other text.
 */
#include "kit/ui/Label.h"

#include <algorithm>
#include <stdexcept>

#include "kit/ui/EdtAssert.h"
#include "kit/ui/Metrics.h"

namespace kit {

Label::Label() : Label(std::string()) {}

Label::Label(const std::string& text, const std::string& uiid) : Component(uiid), text_(text) {}

Label::Label(std::shared_ptr<Image> icon, const std::string& uiid) : Component(uiid), icon_(std::move(icon)) {}

void Label::setText(const std::string& text) {
    KIT_ASSERT_EDT();
    // Setting the same text again returns early and leaves the cached size valid.
    if (text == text_) return;
    text_ = text;
    invalidatePreferredSize();
}

void Label::setIcon(std::shared_ptr<Image> icon) {
    KIT_ASSERT_EDT();
    icon_ = std::move(icon);
    invalidatePreferredSize();
}

void Label::setTextPosition(int position) {
    KIT_ASSERT_EDT();
    if (position != LEFT && position != RIGHT && position != TOP && position != BOTTOM) {
        throw std::invalid_argument("Label::setTextPosition: " + std::to_string(position) +
                                    " is not a side (0 top, 1 left, 2 bottom, 3 right)");
    }
    textPosition_ = position;
    invalidatePreferredSize();
}

void Label::setGap(int gap) {
    KIT_ASSERT_EDT();
    // A negative gap is stored as 0.
    gap_ = std::max(0, gap);
    invalidatePreferredSize();
}

Dimension Label::calcPreferredSize() {
    Style& style = getStyle();
    std::string text = measuredText();
    Dimension icon = metrics::imageSize(icon_);
    int textW = metrics::stringWidth(style, text);
    // An icon-only label gets no text height, so the icon alone sets it; an empty label without an
    // icon still gets one font height.
    int textH = text.empty() && icon_ ? 0 : metrics::fontHeight(style);
    int width;
    int height;
    if (!icon_) {
        width = textW;
        height = textH;
    } else if (text.empty()) {
        width = icon.getWidth();
        height = icon.getHeight();
    } else if (textPosition_ == LEFT || textPosition_ == RIGHT) {
        width = textW + gap_ + icon.getWidth();
        height = std::max(textH, icon.getHeight());
    } else {
        width = std::max(textW, icon.getWidth());
        height = textH + gap_ + icon.getHeight();
    }
    return Dimension(width + getInsetPx(LEFT) + getInsetPx(RIGHT), height + getInsetPx(TOP) + getInsetPx(BOTTOM));
}

}  // namespace kit
