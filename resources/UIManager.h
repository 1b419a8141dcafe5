#pragma once
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "kit/graphics/Style.h"
#include "kit/platform/Display.h"
#include "resources/ThemeTable.h"

namespace kit {

class Font;
class Image;
class LookAndFeel;

/// The process-wide theme manager: holds the installed theme's properties (the built-in defaults
/// with the application theme laid over them) and constants, builds and caches the style of every
/// component style name (UIID) and state, and owns the kit's look-and-feel.
///
/// Everything here runs on the event dispatch thread and takes no locks.
class UIManager : public NativeThemeInstaller {
public:
    /// The single instance, made on the first call.
    static UIManager& getInstance();

    ~UIManager() override;
    UIManager(const UIManager&) = delete;
    UIManager& operator=(const UIManager&) = delete;

    LookAndFeel& getLookAndFeel() const { return *lookAndFeel_; }

    /// Installs a resolved theme: the built-in defaults less the blocks the theme switches off, the
    /// theme's keys over them ("@" keys become constants), fresh caches and default styles, and a
    /// complete look-and-feel refresh. A theme asking for "@includeNativeBool" "true" has the
    /// platform's theme installed underneath it first. An error raised on the way (while the two
    /// default styles are built, or by the platform's theme) passes to the caller after the built-in
    /// theme has been installed wholly in its place.
    void setThemeProps(const ThemeTable& theme);

    /// Unselected style of a UIID (an empty UIID names the default style). Never fails: a style
    /// whose keys cannot be applied prints "Error creating style ..." and answers a copy of the
    /// default style. The caller owns the copy it gets.
    Style getComponentStyle(const std::string& uiid);
    /// Selected style of a UIID; as getComponentStyle.
    Style getComponentSelectedStyle(const std::string& uiid);
    /// Style of another state ("press", "dis", ...), built afresh on every call.
    Style getComponentCustomStyle(const std::string& uiid, const std::string& state);

    /// A theme constant read as a decimal integer; the default when absent or not a number. A constant
    /// that holds something other than a text (an image) answers the default too, and says so once per
    /// installation.
    int getThemeConstant(const std::string& name, int defaultValue) const;
    /// A theme constant's text; the default (which may be none) when absent or not a text, reported as
    /// for the integer form.
    std::optional<std::string> getThemeConstant(const std::string& name,
                                                const std::optional<std::string>& defaultValue) const;
    std::optional<std::string> getThemeConstant(const std::string& name, const char* defaultValue) const {
        return getThemeConstant(name, defaultValue != nullptr ? std::optional<std::string>(defaultValue)
                                                              : std::optional<std::string>());
    }
    /// True when the constant's text is "true" in any letter case or "1"; the default when absent.
    bool isThemeConstant(const std::string& name, bool defaultValue) const;
    /// As above, but none when the constant is absent.
    std::optional<bool> isThemeConstant(const std::string& name) const;
    /// The image stored under a constant name, or null.
    std::shared_ptr<Image> getThemeImageConstant(const std::string& name) const;
    /// Whatever the constants hold under name + "Mask" (the theme's own entry, or a mask made before);
    /// else the mask of the image constant, made now and kept there until the next installation; none
    /// when neither exists.
    std::optional<ThemeValue> getThemeMaskConstant(const std::string& name);

    /// Localisation map; none is ever installed, so this is always null.
    const std::unordered_map<std::string, std::string>* getBundle() const { return nullptr; }
    /// The text to show for a key: with no localisation map, always the default.
    std::string localize(std::string_view key, const std::string& defaultValue) const;

    /// Read-only views of the installed properties and constants, for diagnostics and tests.
    const ThemeTable& getThemeProps() const { return themeProps_; }
    const ThemeTable& getThemeConstants() const { return themeConstants_; }

    /// The theme's reading of an integer text: an optional sign and digits of the radix, within the
    /// signed 32-bit range (eight hexadecimal digits beginning 8 to f are out of range). Throws
    /// std::invalid_argument for anything else.
    static int parseInt(std::string_view text, int radix);
    /// Four integers of a "top,bottom,left,right" text. Throws std::invalid_argument when the text
    /// does not hold four comma-separated decimal integers; parts beyond the fourth are ignored.
    static std::array<int, 4> toIntArray(const std::string& text);
    /// An image file written as hexadecimal digits. Throws std::invalid_argument for an odd length or
    /// a pair that is not hexadecimal, and passes on the decoder's IOException.
    static std::shared_ptr<Image> parseImage(const std::string& text);
    /// A font written as text: "System{face;style;size}" or "bitmap{name}" /
    /// "bitmap{highcontrast;name}"; null for anything else or an unknown bitmap font.
    static std::shared_ptr<Font> parseFont(const std::string& text);

    /// Installs the platform's own theme through setThemeProps (called by Display).
    void installNativeTheme() override;

private:
    UIManager();

    void setThemePropsImpl(const ThemeTable& theme);
    void buildTheme(const ThemeTable& theme);
    void resetThemeProps(const ThemeTable* theme);
    Style getComponentStyleImpl(const std::string& uiid, bool selected, const std::string& prefix);
    Style createStyle(const std::string& id, const std::string& prefix, bool selected);
    Style baseStyle(const std::string& styleId, bool selected);
    std::shared_ptr<Image> backgroundImage(const std::string& styleId, const ThemeValue& value);
    const std::string* constantText(const std::string& name) const;
    void installNativeThemeUnder();

    std::unique_ptr<LookAndFeel> lookAndFeel_;
    std::unordered_map<std::string, Style> styles_;
    std::unordered_map<std::string, Style> selectedStyles_;
    ThemeTable themeProps_;
    ThemeTable themeConstants_;
    Style defaultStyle_;
    Style defaultSelectedStyle_;
    std::unordered_map<std::string, std::shared_ptr<Image>> imageCache_;
    // Style ids whose creation is under way, to cut derive chains that come back to themselves.
    std::unordered_set<std::string> building_;
    // Constants already reported for holding no text, so each is reported once per installation.
    mutable std::unordered_set<std::string> reportedConstants_;
    // Set while the platform's theme is being installed, so a native theme asking for itself does not
    // recurse.
    bool installingNative_ = false;
};

}  // namespace kit
