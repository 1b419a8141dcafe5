/*
 * Checks the SDL-to-kit key translation as two independent lookups: kitKey turns a keycode into a
 * kit Key, and kitModifiers turns an SDL modifier mask into KeyEvent flags. Lock states and the
 * GUI key add no flag, left and right modifiers give the same flag, and an unmapped key still has
 * its modifiers translated.
 */
#include "kit/port/SdlKeyMap.h"

#include <gtest/gtest.h>

using kit::Key;
using kit::KeyEvent;
using kit::SdlKeyMap;

TEST(SdlKeyMap, KeysAndModifiersAsTheKitKnowsThem) {
    struct Case {
        const char* name;
        SDL_Keycode key;
        Uint16 mod;
        Key kitKey;
        int kitModifiers;
    };
    // Return and keypad Enter both become Key::Enter, while F5 and keypad plus have no mapping and
    // come out as Key::None.
    const Case cases[] = {
        {"keypad Enter with Num Lock", SDLK_KP_ENTER, KMOD_NUM, Key::Enter, 0},
        {"Return with Caps Lock", SDLK_RETURN, KMOD_CAPS, Key::Enter, 0},
        {"keypad Enter with both locks", SDLK_KP_ENTER, KMOD_NUM | KMOD_CAPS, Key::Enter, 0},
        {"a with right Ctrl", SDLK_a, KMOD_RCTRL, kit::keyOf('a'), KeyEvent::CTRL},
        {"q with left Ctrl and Num Lock", SDLK_q, KMOD_LCTRL | KMOD_NUM, kit::keyOf('q'), KeyEvent::CTRL},
        {"Tab with right Shift", SDLK_TAB, KMOD_RSHIFT, Key::Tab, KeyEvent::SHIFT},
        {"9 with left Alt and right Shift", SDLK_9, KMOD_LALT | KMOD_RSHIFT, kit::keyOf('9'),
         KeyEvent::ALT | KeyEvent::SHIFT},
        {"Space with the GUI key", SDLK_SPACE, KMOD_LGUI, Key::Space, 0},
        {"an unmapped key", SDLK_F5, KMOD_NONE, Key::None, 0},
        {"an unmapped key with Ctrl", SDLK_KP_PLUS, KMOD_LCTRL, Key::None, KeyEvent::CTRL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SdlKeyMap::kitKey(c.key), c.kitKey);
        EXPECT_EQ(SdlKeyMap::kitModifiers(c.mod), c.kitModifiers);
    }
}
