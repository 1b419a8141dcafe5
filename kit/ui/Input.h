#pragma once
#include <string>

#include "kit/ui/KeyEvent.h"

namespace kit {

/// The kit's input entry points: what a port hands over once it has turned its device events into
/// kit terms. Each runs on the EDT (a port posts it as an input event) and goes to the current form,
/// which routes it (see Form); nothing here looks at a component.
namespace input {

/// Pointer (main mouse button or finger) at a screen point. clicks counts the presses in quick
/// succession at about one place, as the platform counts them: 2 for the second press of a double
/// click, 3 for a triple click.
void pointerPressed(int x, int y, int clicks = 1);
void pointerDragged(int x, int y);
void pointerReleased(int x, int y);
/// The middle mouse button went down at a screen point.
void middlePressed(int x, int y);
/// Notches of the wheel with the pointer at a screen point; positive scrolls towards the top.
void wheel(int x, int y, int notches);
void keyPressed(Key key, int modifiers);
void keyReleased(Key key, int modifiers);
/// Text the user committed: typed characters, already composed. It is made valid UTF-8 here (see
/// utf8::makeValid), where it enters the kit, so that what receives it can count and cut it in characters.
/// Text that a key press commits comes after that press and before the next key event; when the press
/// acted, its text is dropped.
void textEntered(const std::string& text);
/// The screen changed size: the current form lays itself out again.
void screenResized();

}  // namespace input
}  // namespace kit
