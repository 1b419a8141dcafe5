/*
 * Turns SDL input events into kit input calls that run later through post_, calling pressed_ first
 * for presses, key downs and text. Only the left button drives pointer press, drag and release.
 * buttonDown_ tracks it, so motion with no press is not a drag and a release with no press is
 * dropped. The middle button posts a middle press; other buttons are swallowed.
 */
#include "kit/port/SdlInputTranslator.h"

#include <SDL.h>

#include <string>

#include "kit/port/SdlKeyMap.h"
#include "kit/ui/Input.h"

namespace kit {

SdlInputTranslator::SdlInputTranslator(Post post, std::function<void()> pressed)
    : post_(std::move(post)), pressed_(std::move(pressed)) {}

bool SdlInputTranslator::translate(const SDL_Event& event) {
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.button == SDL_BUTTON_MIDDLE) {
                pressed_();
                // The coordinates are captured by value, since the event is gone by the time the
                // EDT runs the call.
                post_([x = event.button.x, y = event.button.y] { input::middlePressed(x, y); });
                return true;
            }
            // Other buttons count as handled input but post nothing.
            if (event.button.button != SDL_BUTTON_LEFT) return true;
            pressed_();
            buttonDown_ = true;
            // SDL counts the clicks of a double or triple click with the desktop's timing.
            pointer(0, event.button.x, event.button.y, event.button.clicks);
            return true;
        case SDL_MOUSEMOTION:
            if (buttonDown_) pointer(1, event.motion.x, event.motion.y);
            return true;
        case SDL_MOUSEBUTTONUP:
            if (event.button.button != SDL_BUTTON_LEFT || !buttonDown_) return true;
            pressed_();
            buttonDown_ = false;
            pointer(2, event.button.x, event.button.y);
            return true;
        case SDL_MOUSEWHEEL: {
            int dy = event.wheel.y;
            // A flipped wheel reports y reversed; negating it makes one notch mean the same
            // direction under either setting. A purely horizontal scroll, whose y is 0, posts
            // nothing.
            if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) dy = -dy;
            if (dy == 0) return true;
            int x = 0;
            int y = 0;
            // The wheel's position comes from the current mouse state, read on this thread as the
            // event is translated.
            SDL_GetMouseState(&x, &y);
            post_([dy, x, y] { input::wheel(x, y, dy); });
            return true;
        }
        case SDL_TEXTINPUT: {
            pressed_();
            // The text is copied into a std::string, because the lambda runs after the event is
            // gone.
            std::string text = event.text.text;
            post_([text] { input::textEntered(text); });
            return true;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            key(event.key);
            return true;
        default:
            return false;
    }
}

void SdlInputTranslator::pointer(int kind, int x, int y, int clicks) {
    // kind: 0 press, 1 drag, 2 release.
    post_([kind, x, y, clicks] {
        if (kind == 0) input::pointerPressed(x, y, clicks);
        if (kind == 1) input::pointerDragged(x, y);
        if (kind == 2) input::pointerReleased(x, y);
    });
}

void SdlInputTranslator::key(const SDL_KeyboardEvent& event) {
    const Key kit = SdlKeyMap::kitKey(event.keysym.sym);
    // A key with no kit code posts nothing, neither when it goes down nor when it comes up.
    if (kit == Key::None) return;
    const int modifiers = SdlKeyMap::kitModifiers(event.keysym.mod);
    // A release posts without calling pressed_.
    if (event.type == SDL_KEYUP) {
        post_([kit, modifiers] { input::keyReleased(kit, modifiers); });
        return;
    }
    pressed_();
    post_([kit, modifiers] { input::keyPressed(kit, modifiers); });
}

}  // namespace kit
