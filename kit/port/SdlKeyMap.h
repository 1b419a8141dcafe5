#pragma once
#include <SDL_keyboard.h>

#include "kit/ui/KeyEvent.h"

namespace kit {

/// SDL's keys and modifiers as the kit's: the keys the kit acts on, and every letter and digit.
class SdlKeyMap {
public:
    /// The kit's key for an SDL key, or Key::None for a key the kit has no use for.
    static Key kitKey(SDL_Keycode key);

    /// The kit's modifiers (KeyEvent::SHIFT, CTRL, ALT) held in an SDL modifier state; either side's key
    /// counts, the lock keys do not.
    static int kitModifiers(Uint16 mod);
};

}  // namespace kit
