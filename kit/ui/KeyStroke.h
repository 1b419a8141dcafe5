#pragma once
#include <cstdint>

namespace kit {

/// Pairs committed text with the key press it came from. A keyboard delivers one keystroke as a key
/// press followed by the text it typed, two events that need not be handled in the same pass of the
/// event loop: a message that the press closed, or a list it opened, may already be gone or showing
/// when the text arrives. A press that acted (pressed a button, opened a list, moved the focus) has
/// no text of its own to give, to what it opened or to anything else; a press nothing used leaves its
/// text to be typed. The keystroke ends at the next key event.
class KeyStroke {
public:
    /// Brackets the handling of a key press: text arriving meanwhile (a modal loop the press started
    /// serves events) belongs to a press that is acting. Answers the press's number for pressEnded.
    std::uint64_t pressStarted();
    /// used: whether the press acted. A later key event has ended this keystroke already.
    void pressEnded(std::uint64_t press, bool used);
    /// A key went up: its keystroke is over.
    void released();
    /// Whether committed text arriving now is typed text (and not the text of a key that acted).
    bool textIsTyped() const { return !acting_; }

private:
    std::uint64_t press_ = 0;
    bool acting_ = false;
};

}  // namespace kit
