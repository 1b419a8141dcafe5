/*
 * Edits a single line of UTF-8 text. The bytes are in text_ and their character count is cached in
 * length_. caret_ and anchor_ are byte offsets on character boundaries, and the selection lies
 * between them. Every edit goes through changeText or replaceSelection, which keep length_ in step
 * and call changed, which relays out or repaints and tells the data listeners. Editing is a mode
 * apart from focus: gaining the focus or a press starts it, stopEditing ends it and fires the
 * action listeners, and endEdit starts it again while the field still has the focus. The pointer
 * and key handlers turn x positions into offsets through offsetAt, copy selections to the primary
 * selection, and use the clipboard for cut, copy and paste.
 */
#include "kit/ui/TextField.h"

#include <algorithm>
#include <cctype>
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

// A std::logic_error from the display or port is turned into null, and every caller checks for
// null.
Clipboard* clipboard(bool primary) {
    try {
        Port& port = Display::getInstance().getPort();
        return primary ? port.getPrimarySelection() : port.getClipboard();
    } catch (const std::logic_error&) {
        return nullptr;
    }
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// What a double click selects a run of: 0 word (letters, digits, any character beyond ASCII, and a
// point or comma between digits, so that 446.00625 is one), 1 blanks, 2 other signs.
int kindAt(const std::string& text, std::size_t at) {
    const char c = text[at];
    const auto u = static_cast<unsigned char>(c);
    // Bytes of 0x80 and above (parts of multibyte characters) count as word, so accented words
    // stay one run. The cast to unsigned char keeps std::isalnum's argument in range.
    if (u >= 0x80 || std::isalnum(u) || c == '_') return 0;
    // In "1,5" the comma has digits on both sides and joins the word; in "a,b" it is kind 2.
    if ((c == '.' || c == ',') && at > 0 && at + 1 < text.size() && isDigit(text[at - 1]) &&
        isDigit(text[at + 1]))
        return 0;
    if (c == ' ' || c == '\t') return 1;
    return 2;
}

}  // namespace

TextField::TextField() : TextField(std::string(), 0) {}

TextField::TextField(const std::string& text) : TextField(text, 0) {}

TextField::TextField(const std::string& text, int columns)
    : Component("TextField"),
      text_(text),
      length_(utf8::count(text)),
      columns_(std::max(0, columns)),
      caret_(text.size()),
      anchor_(text.size()) {
    setFocusable(true);
}

void TextField::changeText(const std::string& text) {
    // Setting the same text skips the relayout but still resets the caret and notifies the
    // listeners.
    const bool sizeMayChange = text != text_;
    text_ = text;
    length_ = utf8::count(text_);
    caret_ = anchor_ = text_.size();
    changed(sizeMayChange);
}

void TextField::replaceSelection(std::string_view text) {
    const std::size_t start = selectionStart();
    const std::size_t end = selectionEnd();
    // This runs before the replace because selectedLength reads the old text: in "héllo" with "é"
    // (1 character, 2 bytes) selected, typing "e" gives 5 - 1 + 1 = 5.
    length_ = length_ - selectedLength() + utf8::count(text);
    text_.replace(start, end - start, text);
    caret_ = anchor_ = start + text.size();
    // The size can change only if something was removed or inserted; even an empty edit still
    // reaches the data listeners.
    changed(end > start || !text.empty());
}

void TextField::changed(bool sizeMayChange) {
    // With fixed columns the preferred size does not depend on the text, so a repaint is enough.
    // Every edit sends CHANGED with index -1.
    if (columns_ == 0 && sizeMayChange) {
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
    // Editing starts even when the field has no form.
    beginEditing();
}

void TextField::beginEditing() {
    // Repeated calls do nothing, and a disabled field never starts editing.
    if (editing_ || !isEnabled()) return;
    editing_ = true;
    repaint();
}

void TextField::focusGained() {
    // Gaining the focus puts the caret at the end with nothing selected.
    caret_ = anchor_ = text_.size();
    beginEditing();
}

void TextField::focusLost() {
    stopEditing();
}

void TextField::pressedElsewhere() {
    endEdit();
}

void TextField::setCaret(std::size_t caret, bool extend) {
    KIT_ASSERT_EDT();
    // An offset inside a multibyte character is moved back to that character's start.
    caret_ = utf8::floor(text_, caret);
    // Without extend the anchor follows the caret, so the selection collapses.
    if (!extend) anchor_ = caret_;
    repaint();
}

std::string TextField::getSelectedText() const {
    return text_.substr(selectionStart(), selectionEnd() - selectionStart());
}

std::size_t TextField::selectedLength() const {
    return utf8::count(std::string_view(text_).substr(selectionStart(), selectionEnd() - selectionStart()));
}

void TextField::typeText(const std::string& characters) {
    KIT_ASSERT_EDT();
    if (!editing_) startEditing();
    const std::string_view typed(characters);
    for (std::size_t i = 0; i < typed.size();) {
        const std::size_t next = utf8::next(typed, i);
        // Checked before each character, counting the selection as already gone: with maxSize 5,
        // length 4 and nothing selected, typing "ab" inserts only "a".
        if (length_ - selectedLength() >= static_cast<std::size_t>(maxSize_)) break;
        replaceSelection(typed.substr(i, next - i));
        i = next;
    }
}

void TextField::deleteChar() {
    KIT_ASSERT_EDT();
    if (caret_ == anchor_) {
        // Backspace with nothing selected selects the character before the caret so that
        // replaceSelection removes it; at offset 0 there is nothing to remove.
        if (caret_ == 0) return;
        anchor_ = utf8::previous(text_, caret_);
    }
    replaceSelection({});
}

void TextField::paste(Clipboard* source) {
    if (!source) return;
    // The room is in characters: maxSize 10, length 8 and 3 selected give kept 5 and room 5.
    const std::size_t kept = length_ - selectedLength();
    const std::size_t room = kept >= static_cast<std::size_t>(maxSize_) ? 0 : maxSize_ - kept;
    // Text from outside the kit, valid UTF-8 before it is counted; only what fits is read and
    // repaired, so a selection of megabytes costs what the field can take.
    std::string pasted = utf8::makeValid(source->getText(), room);
    // One line: the first line of what was copied.
    if (const auto lineEnd = pasted.find_first_of("\r\n"); lineEnd != std::string::npos)
        pasted.resize(lineEnd);
    // Only the first line is kept; an empty result (no room, or text that starts with a line
    // break) leaves the field as it is.
    if (!pasted.empty()) replaceSelection(pasted);
}

void TextField::moveCaret(std::size_t caret, bool extend) {
    setCaret(caret, extend);
    // Only moves that extend the selection copy it to the primary selection.
    if (extend) publishSelection();
}

void TextField::publishSelection() {
    // An empty selection leaves the primary selection unchanged.
    if (caret_ == anchor_) return;
    if (Clipboard* primary = clipboard(true)) primary->setText(getSelectedText());
}

void TextField::stopEditing() {
    KIT_ASSERT_EDT();
    if (!editing_) return;
    editing_ = false;
    repaint();
    ActionEvent event(this);
    // Once a listener consumes the event, the listeners after it are skipped.
    actionListeners_.fire([&](ActionListener& l) {
        if (!event.isConsumed()) l.actionPerformed(event);
    });
}

void TextField::endEdit() {
    stopEditing();
    // One edit ends, not the field's turn: still focused (the listeners may have moved the focus on or
    // disabled the field), it takes the next key as the start of another.
    if (hasFocus()) beginEditing();
}

int TextField::getTextX(const Style& style) const {
    const int left = style.getPaddingPixels(LEFT) + metrics::borderThickness(style);
    const int right = style.getPaddingPixels(RIGHT) + metrics::borderThickness(style);
    const int room = getWidth() - left - right;
    const int textWidth = metrics::stringWidth(style, text_);
    // Text wider than the room is aligned to the right so its end stays in view: left 4, room 100
    // and text 130 give x = -26.
    return textWidth > room ? left + room - textWidth : metrics::alignedX(style, left, room, textWidth);
}

std::size_t TextField::offsetAt(int x, bool nearest) {
    // Measured in the look the field is painted with now that it is focused. Wider prefixes are never
    // narrower, so a binary search over the boundaries finds the character under x.
    const Style& style = getCurrentStyle();
    // at is x measured from the start of the text.
    const int at = x - getAbsoluteX() - getTextX(style);
    auto widthTo = [&](std::size_t end) { return metrics::stringWidth(style, text_.substr(0, end)); };
    if (at <= 0) return 0;
    if (widthTo(text_.size()) <= at) return text_.size();
    // widthTo(low) <= at < widthTo(high)
    std::size_t low = 0;
    std::size_t high = text_.size();
    for (;;) {
        // middle is snapped to a character boundary; if it falls back to low, the next boundary is
        // used instead. The loop stops when high is the boundary right after low.
        std::size_t middle = utf8::floor(text_, low + (high - low) / 2);
        if (middle <= low) middle = utf8::next(text_, low);
        if (middle >= high) break;
        (widthTo(middle) <= at ? low : high) = middle;
    }
    if (!nearest) return low;
    // The nearer boundary wins: with widths 40 at low and 48 at high and at 45, the distances are
    // 5 and 3, so high.
    return at - widthTo(low) <= widthTo(high) - at ? low : high;
}

std::pair<std::size_t, std::size_t> TextField::wordAround(std::size_t at) const {
    if (text_.empty()) return {0, 0};
    // Past the end, the last character's run is used.
    if (at >= text_.size()) at = utf8::previous(text_, text_.size());
    const int kind = kindAt(text_, at);
    std::size_t start = at;
    // The run grows both ways while the kind stays the same: a double click inside "pay 446.00625
    // now" selects "446.00625".
    while (start > 0 && kindAt(text_, utf8::previous(text_, start)) == kind)
        start = utf8::previous(text_, start);
    std::size_t end = utf8::next(text_, at);
    while (end < text_.size() && kindAt(text_, end) == kind) end = utf8::next(text_, end);
    return {start, end};
}

void TextField::pointerPressed(int x, int /*y*/, int clicks) {
    startEditing();
    selecting_ = false;
    // In a disabled field startEditing does not start editing, so the press does nothing more.
    if (!editing_) return;
    if (clicks == 1) {
        setCaret(offsetAt(x, true));
        return;
    }
    // A fourth click in a row selects what the third did.
    const auto [start, end] =
        clicks == 2 ? wordAround(offsetAt(x, false)) : std::make_pair(std::size_t{0}, text_.size());
    anchor_ = start;
    setCaret(end, true);
    publishSelection();
}

void TextField::pointerDragged(int x, int /*y*/) {
    if (!editing_) return;
    // A drag sets selecting_, so the release copies the selection once instead of on every move.
    selecting_ = true;
    setCaret(offsetAt(x, true), true);
}

void TextField::pointerReleased(int /*x*/, int /*y*/) {
    if (!selecting_) return;
    selecting_ = false;
    publishSelection();
}

void TextField::middlePressed(int x, int /*y*/) {
    startEditing();
    if (!editing_) return;
    setCaret(offsetAt(x, true));
    // setCaret without extend collapses the selection, so the primary selection is inserted at the
    // click point.
    paste(clipboard(true));
}

bool TextField::textEntered(const std::string& text) {
    if (!editing_) return false;
    typeText(text);
    return true;
}

bool TextField::keyPressed(const KeyEvent& event) {
    if (!editing_) {
        // Outside editing only a plain Enter is handled; it reports whether editing actually
        // started.
        if (event.key != Key::Enter || event.modifiers != 0) return false;
        startEditing();
        return editing_;
    }
    const bool shift = event.shift();
    if (event.ctrl()) {
        Clipboard* board = clipboard(false);
        // Printable keys are their character.
        switch (static_cast<int>(event.key)) {
            case 'a':
                anchor_ = 0;
                setCaret(text_.size(), true);
                publishSelection();
                return true;
            case 'c':
                if (board && caret_ != anchor_) board->setText(getSelectedText());
                return true;
            case 'x':
                // Cut with nothing selected does nothing; with no clipboard the selection is still
                // deleted.
                if (caret_ == anchor_) return true;
                if (board) board->setText(getSelectedText());
                replaceSelection({});
                return true;
            case 'v':
                paste(board);
                return true;
            default:
                return false;
        }
    }
    // Alt combinations are left unhandled.
    if (event.alt()) return false;
    switch (event.key) {
        case Key::Left:
            // Left without shift on a selection moves the caret to the selection's start;
            // otherwise the caret goes back one character, extending the selection when shift is
            // held.
            if (!shift && caret_ != anchor_) {
                setCaret(selectionStart());
            } else {
                moveCaret(utf8::previous(text_, caret_), shift);
            }
            return true;
        case Key::Right:
            if (!shift && caret_ != anchor_) {
                setCaret(selectionEnd());
            } else {
                moveCaret(utf8::next(text_, caret_), shift);
            }
            return true;
        case Key::Home:
            moveCaret(0, shift);
            return true;
        case Key::End:
            moveCaret(text_.size(), shift);
            return true;
        case Key::Backspace:
            deleteChar();
            return true;
        case Key::Delete:
            if (caret_ == anchor_) {
                // Delete at the end with nothing selected does nothing.
                if (caret_ == text_.size()) return true;
                anchor_ = utf8::next(text_, caret_);
            }
            replaceSelection({});
            return true;
        case Key::Enter:
            // Ends this edit and fires the action listeners; if the field still has the focus, a
            // new edit begins.
            endEdit();
            return true;
        // Typed characters, the space among them, arrive as text: their keys are left unused.
        default:
            return false;
    }
}

Dimension TextField::calcPreferredSize() {
    Style& style = getStyle();
    // With fixed columns the width is columns times the width of "X"; otherwise it is the text's
    // width, but never less than "XXXX", so an empty field still has some width.
    int textW = columns_ > 0
                    ? columns_ * metrics::stringWidth(style, "X")
                    : std::max(metrics::stringWidth(style, text_), metrics::stringWidth(style, "XXXX"));
    return Dimension(textW + getInsetPx(LEFT) + getInsetPx(RIGHT),
                     metrics::fontHeight(style) + getInsetPx(TOP) + getInsetPx(BOTTOM));
}

}  // namespace kit
