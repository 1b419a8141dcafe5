#pragma once
#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>

#include "kit/ui/Component.h"
#include "kit/ui/Events.h"
#include "kit/ui/ListenerList.h"

namespace kit {

/// A single-line editable text. The constraint chooses the kind of input (keyboard) and filters
/// nothing: listeners validate what arrives.
///
/// While it is edited the field keeps a caret and a selection (between the anchor and the caret, byte
/// offsets on character boundaries): a press places the caret; Left, Right, Home and End move it,
/// with Shift extending the selection; Backspace and Delete remove the selection or one character;
/// Ctrl+A selects everything and Ctrl+C, Ctrl+X and Ctrl+V copy, cut and paste through the port's
/// clipboard; Enter ends the editing (the action listeners run) and, the field keeping the focus, the
/// next key starts another. Every edit is one change for the data-change listeners, each typed
/// character being one edit. The field edits while it has the focus.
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
    /// character, and end editing (which calls the action listeners). Typed and pasted text is made
    /// valid UTF-8 (see utf8::makeValid) before it is counted against the maximum size.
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

    void pointerPressed(int x, int y) override;
    bool keyPressed(const KeyEvent& event) override;
    bool textEntered(const std::string& text) override;
    void focusGained() override;
    void focusLost() override;

protected:
    Dimension calcPreferredSize() override;

private:
    /// The new text with the caret at caret, then the data-change listeners.
    void changeText(const std::string& text, std::size_t caret);
    /// Replaces the selection by text as one change.
    void replaceSelection(const std::string& text);
    void beginEditing();
    std::size_t selectionStart() const { return std::min(caret_, anchor_); }
    std::size_t selectionEnd() const { return std::max(caret_, anchor_); }

    std::string text_;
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
