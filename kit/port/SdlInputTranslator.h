#pragma once
#include <SDL_events.h>

#include <functional>

namespace kit {

/// The window's input as the kit's: SDL's mouse, wheel, key and text events become calls of the kit's
/// input entry points (kit/ui/Input.h), queued for the EDT, which routes them. A press, drag and release
/// of the left button (or of a finger, which SDL reports as the mouse) are pointer events with SDL's count
/// of the clicks of a double or triple click; the middle button is a middle press; the wheel gives notches
/// at the pointer; keys go down and up with the kit's key codes and modifiers; typed text is committed text.
class SdlInputTranslator {
public:
    using Post = std::function<void(std::function<void()>)>;

    /// post queues a call for the EDT; pressed is told of every press, key and text as it is translated
    /// (for the frame log's measurements).
    SdlInputTranslator(Post post, std::function<void()> pressed);

    /// Queues the kit's input for event; answers whether it was input at all.
    bool translate(const SDL_Event& event);

private:
    void pointer(int kind, int x, int y, int clicks = 1);
    void key(const SDL_KeyboardEvent& event);

    Post post_;
    std::function<void()> pressed_;
    // Whether the left button went down in the window and has not come up: only then is motion a drag.
    bool buttonDown_ = false;
};

}  // namespace kit
