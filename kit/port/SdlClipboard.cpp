#include "kit/port/SdlClipboard.h"

#include <SDL.h>

#include <chrono>

#include "kit/port/MainThreadQueue.h"

namespace kit {

namespace {

// How long a caller waits for the main thread to read or write the clipboard: the edit then goes on
// without it (a main thread busy ending the process never answers).
constexpr std::chrono::seconds kClipboardWait(2);

}  // namespace

SdlClipboard::SdlClipboard(MainThreadQueue& mainThread, Selection selection)
    : mainThread_(mainThread), selection_(selection) {}

std::string SdlClipboard::getText() {
    const bool primary = selection_ == Selection::Primary;
    return mainThread_.call(
        [primary] {
            char* text = primary ? SDL_GetPrimarySelectionText() : SDL_GetClipboardText();
            std::string copy = text != nullptr ? text : "";
            SDL_free(text);
            return copy;
        },
        kClipboardWait);
}

void SdlClipboard::setText(const std::string& text) {
    const bool primary = selection_ == Selection::Primary;
    mainThread_.call(
        [primary, text] {
            if (primary) {
                SDL_SetPrimarySelectionText(text.c_str());
            } else {
                SDL_SetClipboardText(text.c_str());
            }
            return std::string();
        },
        kClipboardWait);
}

}  // namespace kit
