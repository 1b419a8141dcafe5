#pragma once
#include <string>

#include "kit/platform/Clipboard.h"

namespace kit {

class MainThreadQueue;

/// SDL's clipboard, or X11's primary selection that SDL keeps beside it, for the kit's text editing. Both
/// belong to the main thread's display connection: a call from another thread (the EDT) asks the main
/// thread through its work queue, and gets the empty text once the program is ending or when the main
/// thread does not answer within 2 s.
class SdlClipboard : public Clipboard {
public:
    enum class Selection { Clipboard, Primary };

    SdlClipboard(MainThreadQueue& mainThread, Selection selection);

    std::string getText() override;
    void setText(const std::string& text) override;

private:
    MainThreadQueue& mainThread_;
    Selection selection_;
};

}  // namespace kit
