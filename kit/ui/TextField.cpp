#include "kit/ui/TextField.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

#include "kit/platform/Clipboard.h"
#include "kit/platform/Display.h"
#include "kit/platform/Port.h"
#include "kit/ui/EdtAssert.h"
#include "kit/ui/Form.h"
#include "kit/ui/Metrics.h"
#include "kit/ui/Utf8.h"

namespace kit {

namespace {

// Number of UTF-8 characters (bytes that do not continue a sequence).
std::size_t characterCount(const std::string& text) {
    return static_cast<std::size_t>(std::count_if(
        text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

bool continues(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

std::size_t previousBoundary(const std::string& text, std::size_t at) {
    if (at == 0) return 0;
    --at;
    while (at > 0 && continues(text[at])) --at;
    return at;
}

std::size_t nextBoundary(const std::string& text, std::size_t at) {
    if (at >= text.size()) return text.size();
    ++at;
    while (at < text.size() && continues(text[at])) ++at;
    return at;
}

// The first characters of text, at most count of them.
std::string firstCharacters(const std::string& text, std::size_t count) {
    std::size_t end = 0;
    for (std::size_t i = 0; i < count && end < text.size(); ++i) end = nextBoundary(text, end);
    return text.substr(0, end);
}

Clipboard* clipboard() {
    try {
        return Display::getInstance().getPort().getClipboard();
    } catch (const std::logic_error&) {
        return nullptr;
    }
}

}  // namespace

TextField::TextField() : TextField(std::string(), 0) {}

TextField::TextField(const std::string& text) : TextField(text, 0) {}

TextField::TextField(const std::string& text, int columns)
    : Component("TextField"),
      text_(text),
      columns_(std::max(0, columns)),
      caret_(text.size()),
      anchor_(text.size()) {
    setFocusable(true);
}

void TextField::changeText(const std::string& text, std::size_t caret) {
    bool sizeChanges = columns_ == 0 && text != text_;
    text_ = text;
    caret_ = anchor_ = std::min(caret, text_.size());
    if (sizeChanges) {
        invalidatePreferredSize();
    } else {
        repaint();
    }
    dataListeners_.fire([](DataChangedListener& l) { l.dataChanged(DataChangedListener::CHANGED, -1); });
}

void TextField::setText(const std::string& text) {
    KIT_ASSERT_EDT();
    changeText(text, text.size());
}

void TextField::setConstraint(int constraint) {
    KIT_ASSERT_EDT();
    constraint_ = constraint;
}

void TextField::setMaxSize(int maxSize) {
    KIT_ASSERT_EDT();
    if (maxSize < 1)
        throw std::invalid_argument("TextField::setMaxSize: " + std::to_string(maxSize) + " is below 1");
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
    // Focusing the field starts the editing; outside a form there is no focus to take.
    if (Form* form = getComponentForm()) form->setFocused(shared_from_this());
    beginEditing();
}

void TextField::beginEditing() {
    if (editing_ || !isEnabled()) return;
    editing_ = true;
    repaint();
}

void TextField::focusGained() {
    caret_ = anchor_ = text_.size();
    beginEditing();
}

void TextField::focusLost() {
    stopEditing();
}

void TextField::setCaret(std::size_t caret, bool extend) {
    KIT_ASSERT_EDT();
    caret = std::min(caret, text_.size());
    while (caret > 0 && caret < text_.size() && continues(text_[caret])) --caret;
    caret_ = caret;
    if (!extend) anchor_ = caret;
    repaint();
}

std::string TextField::getSelectedText() const {
    return text_.substr(selectionStart(), selectionEnd() - selectionStart());
}

void TextField::replaceSelection(const std::string& text) {
    const std::size_t start = selectionStart();
    changeText(text_.substr(0, start) + text + text_.substr(selectionEnd()), start + text.size());
}

void TextField::typeText(const std::string& typed) {
    KIT_ASSERT_EDT();
    if (!editing_) startEditing();
    // The limit counts characters, so only valid text may reach it.
    const std::string characters = utf8::makeValid(typed);
    for (std::size_t i = 0; i < characters.size();) {
        const std::size_t next = nextBoundary(characters, i);
        const std::size_t kept = characterCount(text_) - characterCount(getSelectedText());
        if (kept >= static_cast<std::size_t>(maxSize_)) break;
        replaceSelection(characters.substr(i, next - i));
        i = next;
    }
}

void TextField::deleteChar() {
    KIT_ASSERT_EDT();
    if (caret_ == anchor_) {
        if (caret_ == 0) return;
        anchor_ = previousBoundary(text_, caret_);
    }
    replaceSelection({});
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

int TextField::getTextX(const Style& style) const {
    const int left = style.getPaddingPixels(LEFT) + metrics::borderThickness(style);
    const int right = style.getPaddingPixels(RIGHT) + metrics::borderThickness(style);
    const int room = getWidth() - left - right;
    const int textWidth = metrics::stringWidth(style, text_);
    return textWidth > room ? left + room - textWidth : metrics::alignedX(style, left, room, textWidth);
}

void TextField::pointerPressed(int x, int /*y*/) {
    startEditing();
    if (!editing_) return;
    // The caret goes to the character boundary nearest the press, measured in the look the field is
    // painted with now that it is focused.
    const Style& style = getCurrentStyle();
    const int origin = getAbsoluteX() + getTextX(style);
    std::size_t best = 0;
    int bestDistance = std::abs(x - origin);
    for (std::size_t at = nextBoundary(text_, 0); at <= text_.size() && at > 0;) {
        const int distance = std::abs(x - origin - metrics::stringWidth(style, text_.substr(0, at)));
        if (distance < bestDistance) {
            best = at;
            bestDistance = distance;
        }
        if (at == text_.size()) break;
        at = nextBoundary(text_, at);
    }
    setCaret(best);
}

bool TextField::textEntered(const std::string& text) {
    if (!editing_) return false;
    typeText(text);
    return true;
}

bool TextField::keyPressed(const KeyEvent& event) {
    if (!editing_) {
        if (event.key != Key::Enter || event.modifiers != 0) return false;
        startEditing();
        return editing_;
    }
    const bool shift = event.shift();
    if (event.ctrl()) {
        Clipboard* board = clipboard();
        // Printable keys are their character.
        switch (static_cast<int>(event.key)) {
            case 'a':
                anchor_ = 0;
                setCaret(text_.size(), true);
                return true;
            case 'c':
                if (board && caret_ != anchor_) board->setText(getSelectedText());
                return true;
            case 'x':
                if (caret_ == anchor_) return true;
                if (board) board->setText(getSelectedText());
                replaceSelection({});
                return true;
            case 'v': {
                if (!board) return true;
                std::string pasted = utf8::makeValid(board->getText());
                // One line: the first line of what was copied, cut to the room left.
                pasted = pasted.substr(0, pasted.find_first_of("\r\n"));
                const std::size_t kept = characterCount(text_) - characterCount(getSelectedText());
                const std::size_t room = kept >= static_cast<std::size_t>(maxSize_) ? 0 : maxSize_ - kept;
                pasted = firstCharacters(pasted, room);
                if (!pasted.empty()) replaceSelection(pasted);
                return true;
            }
            default:
                return false;
        }
    }
    if (event.alt()) return false;
    switch (event.key) {
        case Key::Left:
            if (!shift && caret_ != anchor_) {
                setCaret(selectionStart());
            } else {
                setCaret(previousBoundary(text_, caret_), shift);
            }
            return true;
        case Key::Right:
            if (!shift && caret_ != anchor_) {
                setCaret(selectionEnd());
            } else {
                setCaret(nextBoundary(text_, caret_), shift);
            }
            return true;
        case Key::Home:
            setCaret(0, shift);
            return true;
        case Key::End:
            setCaret(text_.size(), shift);
            return true;
        case Key::Backspace:
            deleteChar();
            return true;
        case Key::Delete:
            if (caret_ == anchor_) {
                if (caret_ == text_.size()) return true;
                anchor_ = nextBoundary(text_, caret_);
            }
            replaceSelection({});
            return true;
        case Key::Enter:
            stopEditing();
            // Enter ends one edit, not the field's turn: still focused (the listeners may have moved
            // the focus on or disabled the field), it takes the next key as the start of another.
            if (hasFocus()) beginEditing();
            return true;
        // Typed characters, the space among them, arrive as text: their keys are left unused.
        default:
            return false;
    }
}

Dimension TextField::calcPreferredSize() {
    Style& style = getStyle();
    int textW = columns_ > 0
                    ? columns_ * metrics::stringWidth(style, "X")
                    : std::max(metrics::stringWidth(style, text_), metrics::stringWidth(style, "XXXX"));
    return Dimension(textW + getInsetPx(LEFT) + getInsetPx(RIGHT),
                     metrics::fontHeight(style) + getInsetPx(TOP) + getInsetPx(BOTTOM));
}

}  // namespace kit
