#include "kit/ui/KeyStroke.h"

namespace kit {

std::uint64_t KeyStroke::pressStarted() {
    acting_ = true;
    return ++press_;
}

void KeyStroke::pressEnded(std::uint64_t press, bool used) {
    // A key event handled inside this press (in a modal loop it started) began a keystroke of its own.
    if (press == press_) acting_ = used;
}

void KeyStroke::released() {
    ++press_;
    acting_ = false;
}

}  // namespace kit
