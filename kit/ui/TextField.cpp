#include "kit/ui/TextField.h"

#include <algorithm>
#include <stdexcept>

#include "kit/ui/EdtAssert.h"
#include "kit/ui/Form.h"
#include "kit/ui/Metrics.h"

namespace kit {

namespace {

// Number of UTF-8 characters (bytes that do not continue a sequence).
std::size_t characterCount(const std::string& text) {
    return static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

}  // namespace

TextField::TextField() : TextField(std::string(), 0) {}

TextField::TextField(const std::string& text) : TextField(text, 0) {}

TextField::TextField(const std::string& text, int columns)
    : Component("TextField"), text_(text), columns_(std::max(0, columns)) {
    setFocusable(true);
}

void TextField::changeText(const std::string& text) {
    bool sizeChanges = columns_ == 0 && text != text_;
    text_ = text;
    if (sizeChanges) {
        invalidatePreferredSize();
    } else {
        repaint();
    }
    dataListeners_.fire([](DataChangedListener& l) { l.dataChanged(DataChangedListener::CHANGED, -1); });
}

void TextField::setText(const std::string& text) {
    KIT_ASSERT_EDT();
    changeText(text);
}

void TextField::setConstraint(int constraint) {
    KIT_ASSERT_EDT();
    constraint_ = constraint;
}

void TextField::setMaxSize(int maxSize) {
    KIT_ASSERT_EDT();
    if (maxSize < 1) throw std::invalid_argument("TextField::setMaxSize: " + std::to_string(maxSize) + " is below 1");
    maxSize_ = maxSize;
}

void TextField::setColumns(int columns) {
    KIT_ASSERT_EDT();
    columns_ = std::max(0, columns);
    invalidatePreferredSize();
}

void TextField::addDataChangeListener(std::shared_ptr<DataChangedListener> listener) {
    KIT_ASSERT_EDT();
    dataListeners_.add(std::move(listener));
}

void TextField::removeDataChangeListener(const std::shared_ptr<DataChangedListener>& listener) {
    removeDataChangeListener(listener.get());
}

void TextField::removeDataChangeListener(const DataChangedListener* listener) {
    KIT_ASSERT_EDT();
    dataListeners_.remove(listener);
}

void TextField::addActionListener(std::shared_ptr<ActionListener> listener) {
    KIT_ASSERT_EDT();
    actionListeners_.add(std::move(listener));
}

void TextField::removeActionListener(const std::shared_ptr<ActionListener>& listener) {
    KIT_ASSERT_EDT();
    actionListeners_.remove(listener.get());
}

void TextField::startEditing() {
    KIT_ASSERT_EDT();
    if (!isEnabled()) return;
    if (Form* form = getComponentForm()) form->setFocused(shared_from_this());
    editing_ = true;
    repaint();
}

void TextField::typeText(const std::string& characters) {
    KIT_ASSERT_EDT();
    if (!editing_) startEditing();
    for (std::size_t i = 0; i < characters.size();) {
        std::size_t next = i + 1;
        while (next < characters.size() && (static_cast<unsigned char>(characters[next]) & 0xC0) == 0x80) ++next;
        if (characterCount(text_) >= static_cast<std::size_t>(maxSize_)) break;
        changeText(text_ + characters.substr(i, next - i));
        i = next;
    }
}

void TextField::deleteChar() {
    KIT_ASSERT_EDT();
    if (text_.empty()) return;
    std::size_t cut = text_.size() - 1;
    while (cut > 0 && (static_cast<unsigned char>(text_[cut]) & 0xC0) == 0x80) --cut;
    changeText(text_.substr(0, cut));
}

void TextField::stopEditing() {
    KIT_ASSERT_EDT();
    if (!editing_) return;
    editing_ = false;
    repaint();
    ActionEvent event(this);
    actionListeners_.fire([&](ActionListener& l) {
        if (!event.isConsumed()) l.actionPerformed(event);
    });
}

void TextField::pointerPressed(int /*x*/, int /*y*/) {
    if (Form* form = getComponentForm()) {
        // Pressing another field ends the editing of the one being edited.
        auto focused = std::dynamic_pointer_cast<TextField>(form->getFocused());
        if (focused && focused.get() != this) focused->stopEditing();
    }
    startEditing();
}

Dimension TextField::calcPreferredSize() {
    Style& style = getStyle();
    int textW = columns_ > 0 ? columns_ * metrics::stringWidth(style, "X") : std::max(metrics::stringWidth(style, text_),
                                                                                         metrics::stringWidth(style, "XXXX"));
    return Dimension(textW + getInsetPx(LEFT) + getInsetPx(RIGHT),
                     metrics::fontHeight(style) + getInsetPx(TOP) + getInsetPx(BOTTOM));
}

}  // namespace kit
