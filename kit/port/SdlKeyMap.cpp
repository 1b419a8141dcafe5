/*
 * Maps SDL key codes and modifier bits onto the kit's. A switch handles a fixed set of editing and
 * navigation keys, letters and digits go through keyOf, and every other key gives Key::None.
 */
#include "kit/port/SdlKeyMap.h"

namespace kit {

Key SdlKeyMap::kitKey(SDL_Keycode key) {
    switch (key) {
        case SDLK_TAB:
            return Key::Tab;
        case SDLK_RETURN:
        // The keypad's Enter maps to the same key as Return.
        case SDLK_KP_ENTER:
            return Key::Enter;
        case SDLK_ESCAPE:
            return Key::Escape;
        case SDLK_BACKSPACE:
            return Key::Backspace;
        case SDLK_DELETE:
            return Key::Delete;
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        case SDLK_UP:
            return Key::Up;
        case SDLK_DOWN:
            return Key::Down;
        case SDLK_HOME:
            return Key::Home;
        case SDLK_END:
            return Key::End;
        case SDLK_PAGEUP:
            return Key::PageUp;
        case SDLK_PAGEDOWN:
            return Key::PageDown;
        case SDLK_SPACE:
            return Key::Space;
        default:
            break;
    }
    // SDL's codes for a to z and 0 to 9 are their ASCII characters, so the cast hands keyOf the
    // character itself, for example 'q'.
    if ((key >= SDLK_a && key <= SDLK_z) || (key >= SDLK_0 && key <= SDLK_9))
        return keyOf(static_cast<char>(key));
    return Key::None;
}

int SdlKeyMap::kitModifiers(Uint16 mod) {
    // Each KMOD mask covers both the left and right keys. For example, Shift held with right Ctrl
    // gives SHIFT | CTRL.
    return ((mod & KMOD_SHIFT) != 0 ? KeyEvent::SHIFT : 0) | ((mod & KMOD_CTRL) != 0 ? KeyEvent::CTRL : 0) |
           ((mod & KMOD_ALT) != 0 ? KeyEvent::ALT : 0);
}

}  // namespace kit
