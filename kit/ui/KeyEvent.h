#pragma once
#include <string>

namespace kit {

/// A key as the kit knows it, whatever the platform's own codes: the named keys below, and every
/// printable key as its lower-case ASCII character (static_cast<Key>('a'), ...).
enum class Key : int {
    None = 0,
    Space = ' ',
    Tab = 0x100,
    Enter,
    Escape,
    Backspace,
    Delete,
    Left,
    Right,
    Up,
    Down,
    Home,
    End,
    PageUp,
    PageDown,
};

/// The key of a printable character ('A' and 'a' are the same key).
constexpr Key keyOf(char c) {
    return static_cast<Key>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
}

/// One key going down (or up) with the modifiers held at that moment.
struct KeyEvent {
    static constexpr int SHIFT = 1;
    static constexpr int CTRL = 2;
    static constexpr int ALT = 4;

    Key key = Key::None;
    int modifiers = 0;

    bool shift() const { return (modifiers & SHIFT) != 0; }
    bool ctrl() const { return (modifiers & CTRL) != 0; }
    bool alt() const { return (modifiers & ALT) != 0; }
};

}  // namespace kit
