#pragma once
#include "resources/LookAndFeel.h"

namespace kit {

/// The look-and-feel the theme manager makes for itself; the kit's components draw through it.
class DefaultLookAndFeel : public LookAndFeel {
public:
    explicit DefaultLookAndFeel(UIManager& manager) : LookAndFeel(manager) {}
};

}  // namespace kit
