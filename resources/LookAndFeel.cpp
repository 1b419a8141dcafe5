#include "resources/LookAndFeel.h"

#include <iostream>
#include <stdexcept>

#include "resources/UIManager.h"

namespace kit {

void LookAndFeel::refreshTheme(bool complete) {
    const std::optional<std::string> disabled = manager_.getThemeConstant("disabledColor", std::nullopt);
    if (!disabled) {
        if (complete) disableColor_ = DEFAULT_DISABLE_COLOR;
        return;
    }
    try {
        disableColor_ = UIManager::parseInt(*disabled, 16);
    } catch (const std::invalid_argument& error) {
        // A theme with a broken colour keeps working with the colour it had.
        std::cerr << "bandora-free: disabledColor: " << error.what() << std::endl;
    }
}

}  // namespace kit
