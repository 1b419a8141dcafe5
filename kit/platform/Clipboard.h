#pragma once
#include <string>

namespace kit {

/// The system clipboard's text, as a port offers it to the kit's text editing.
class Clipboard {
public:
    virtual ~Clipboard() = default;
    /// The text on the clipboard, or the empty text when it holds none.
    virtual std::string getText() = 0;
    virtual void setText(const std::string& text) = 0;
};

}  // namespace kit
