#pragma once

namespace kit {

class UIManager;

/// The kit's look-and-feel: behaviours and colours that come from theme constants rather than from
/// styles. Bound to the theme manager, whose constants it re-reads after each theme installation.
class LookAndFeel {
public:
    /// The kit's disabled-text colour before any theme says otherwise.
    static constexpr int DEFAULT_DISABLE_COLOR = 0xcccccc;

    explicit LookAndFeel(UIManager& manager) : manager_(manager) {}
    virtual ~LookAndFeel() = default;
    LookAndFeel(const LookAndFeel&) = delete;
    LookAndFeel& operator=(const LookAndFeel&) = delete;

    /// Colour (0xRRGGBB) of the text of disabled components.
    int getDisableColor() const { return disableColor_; }
    void setDisableColor(int rgb) { disableColor_ = rgb; }

    /// Re-reads the theme constants this object keeps from the manager. A complete refresh also
    /// returns every value the installed theme does not name to the kit's default.
    virtual void refreshTheme(bool complete);

    UIManager& getUIManager() const { return manager_; }

private:
    UIManager& manager_;
    int disableColor_ = DEFAULT_DISABLE_COLOR;
};

}  // namespace kit
