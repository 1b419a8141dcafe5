#pragma once
#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "kit/ui/Component.h"
#include "kit/ui/Events.h"
#include "kit/ui/ListenerList.h"

namespace kit {

class Clipboard;

/// A single-line editable text. The constraint chooses the kind of input (keyboard) and filters
/// nothing: listeners validate what arrives.
///
/// While it is edited the field keeps a caret and a selection (between the anchor and the caret, byte
/// offsets on character boundaries): a press places the caret and dragging from there selects up to
/// the pointer (a drag that begins in the field is the field's: it never swipes a page); a double
/// click selects the word or number under the pointer and a triple click the whole text; Left, Right,
/// Home and End move the caret, with Shift extending the selection; typing replaces the selection;
/// Backspace and Delete remove the selection or one character; Ctrl+A selects everything and Ctrl+C,
/// Ctrl+X and Ctrl+V copy, cut and paste through the port's clipboard. What the pointer or the keys
/// select becomes the port's primary selection, where it has one, and a middle click pastes that at
/// the pointer. Enter, or a press on something that takes no focus, ends the editing (the action
/// listeners run) and, the field keeping the focus, the next key starts another. Every edit is one
/// change for the data-change listeners, each typed character being one edit. The field edits while it
/// has the focus.
class TextField : public Component {
public:
    static constexpr int ANY = 0;
    static constexpr int EMAILADDR = 1;
    static constexpr int NUMERIC = 2;
    static constexpr int PHONENUMBER = 3;
    static constexpr int URL = 4;
    static constexpr int DECIMAL = 5;

    TextField();
    explicit TextField(const std::string& text);
    TextField(const std::string& text, int columns);

    std::string getComponentType() const override { return "TextField"; }
    std::string getDisplayText() const override { return text_; }

    const std::string& getText() const { return text_; }
    /// Replaces the text and then calls every data-change listener at once, in the order added,
    /// also when the text is the same as before. Listeners run from a snapshot of the list, so one
    /// may remove and add itself again during its call.
    void setText(const std::string& text);

    int getConstraint() const { return constraint_; }
    void setConstraint(int constraint);
    /// Most characters the user may type (setText is not limited).
    int getMaxSize() const { return maxSize_; }
    void setMaxSize(int maxSize);
    /// Width in characters, for the preferred size.
    int getColumns() const { return columns_; }
    void setColumns(int columns);

    void addDataChangeListener(std::shared_ptr<DataChangedListener> listener);
    void removeDataChangeListener(const std::shared_ptr<DataChangedListener>& listener);
    void removeDataChangeListener(const DataChangedListener* listener);
    /// Called when editing ends (the user's done key, or the port's end of editing).
    void addActionListener(std::shared_ptr<ActionListener> listener);
    void removeActionListener(const std::shared_ptr<ActionListener>& listener);

    /// Editing as the user does it: focus and start, type characters (each a change that calls the
    /// data-change listeners; characters beyond the maximum size are dropped), delete the last
    /// character, and end editing (which calls the action listeners). The maximum counts characters:
    /// typed text reaches the field valid UTF-8 (input::textEntered repairs it) and pasted text is
    /// repaired as it is pasted. A typed character costs the same however long the text
    /// is (beyond moving what follows the caret): nothing counts or copies the whole text.
    void startEditing();
    bool isEditing() const { return editing_; }
    void typeText(const std::string& characters);
    /// Removes the selection, or else the character before the caret.
    void deleteChar();
    void stopEditing();

    /// Byte offsets of the caret and of the other end of the selection (equal when none is selected).
    std::size_t getCaret() const { return caret_; }
    std::size_t getSelectionAnchor() const { return anchor_; }
    /// Places the caret (moved back onto a character boundary, at most the end); with extend the
    /// anchor stays, selecting what lies between.
    void setCaret(std::size_t caret, bool extend = false);
    /// The selected text.
    std::string getSelectedText() const;

    /// Where the text starts, relative to the field's left edge, when painted in style: placed by the
    /// style's alignment, or, when it is wider than the room inside padding and border, so that its
    /// end (where typing happens) shows. The painter draws the text there and a press measures the
    /// caret from there.
    int getTextX(const Style& style) const;

    void pointerPressed(int x, int y, int clicks) override;
    void pointerReleased(int x, int y) override;
    bool takesDrags() const override { return editing_; }
    void pointerDragged(int x, int y) override;
    void middlePressed(int x, int y) override;
    bool keyPressed(const KeyEvent& event) override;
    bool textEntered(const std::string& text) override;
    void focusGained() override;
    void focusLost() override;
    void pressedElsewhere() override;

protected:
    Dimension calcPreferredSize() override;

private:
    /// The new text with the caret at its end, then the data-change listeners.
    void changeText(const std::string& text);
    /// Replaces the selection by text as one change; costs what is replaced and what follows it.
    void replaceSelection(std::string_view text);
    /// After the text changed: a new size or a repaint, then the data-change listeners.
    void changed(bool sizeMayChange);
    /// The clipboard's (or primary selection's) text, first line only and cut to the room left,
    /// replaces the selection.
    void paste(Clipboard* source);
    /// setCaret, and with extend the selection made goes to the primary selection.
    void moveCaret(std::size_t caret, bool extend);
    /// Hands what is selected to the primary selection.
    void publishSelection();
    /// The character boundary nearest to a screen x (or the start of the character under it).
    std::size_t offsetAt(int x, bool nearest);
    /// The word, number, run of blanks or run of other signs around the character at a boundary.
    std::pair<std::size_t, std::size_t> wordAround(std::size_t at) const;
    std::size_t selectedLength() const;
    void beginEditing();
    /// Ends one edit as Enter does: the action listeners run and a field still focused edits on.
    void endEdit();
    std::size_t selectionStart() const { return std::min(caret_, anchor_); }
    std::size_t selectionEnd() const { return std::max(caret_, anchor_); }

    std::string text_;
    // Characters in text_, kept as it changes so that typing need not count the whole text.
    std::size_t length_ = 0;
    // A drag is selecting: its release publishes the selection.
    bool selecting_ = false;
    int constraint_ = ANY;
    int maxSize_ = 124;
    int columns_ = 0;
    bool editing_ = false;
    std::size_t caret_ = 0;
    std::size_t anchor_ = 0;
    ListenerList<DataChangedListener> dataListeners_;
    ListenerList<ActionListener> actionListeners_;
};

}  // namespace kit
