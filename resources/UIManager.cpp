/*
 * Holds the active theme and turns its key/value table into component styles on demand.
 * setThemeProps resets the property table to the built-in defaults, moves "@" constants into their
 * own table, lays the theme's keys over the defaults, rebuilds the default and default-selected
 * styles and refreshes the look and feel. The getComponent*Style lookups call createStyle, which
 * starts from a base style reached through a "derive" key or from the defaults, then applies the
 * style's own attribute keys; unselected and selected styles are cached per UIID, custom states
 * are rebuilt each call. building_ holds every style under construction so that derive chains
 * cannot cycle or nest without bound. Theme constants are read through typed getters that fall
 * back to a caller's default.
 */
#include "resources/UIManager.h"

#include <cctype>
#include <iostream>
#include <limits>
#include <sstream>
#include <stdexcept>

#include "kit/graphics/Border.h"
#include "kit/graphics/Font.h"
#include "kit/graphics/IOException.h"
#include "kit/graphics/Image.h"
#include "resources/DefaultLookAndFeel.h"
#include "resources/DefaultThemeTable.h"
#include "resources/Resources.h"

namespace kit {

namespace {

const std::string kSelectedPrefix = "sel#";
// The most styles that may be under construction at once; baseStyle throws when a derive chain
// would go past it.
constexpr std::size_t kMaxDeriveDepth = 256;

bool contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

// Compares byte by byte through std::tolower on unsigned char values, so "Bitmap{x}" starts with
// "bitmap"; a prefix longer than the text never matches.
bool startsWithIgnoreCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) !=
            std::tolower(static_cast<unsigned char>(prefix[i])))
            return false;
    }
    return true;
}

// Equal lengths turn the prefix test into a whole-text match, so "TRUE" equals "true".
bool equalsIgnoreCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && startsWithIgnoreCase(a, b);
}

// Removes leading and trailing characters up to and including the space, as theme texts are trimmed.
std::string trim(const std::string& text) {
    std::size_t begin = 0;
    // Control characters count as space too, so " 1,2,3,4\n" becomes "1,2,3,4".
    std::size_t end = text.size();
    while (begin < end && static_cast<unsigned char>(text[begin]) <= ' ') ++begin;
    while (end > begin && static_cast<unsigned char>(text[end - 1]) <= ' ') --end;
    return text.substr(begin, end - begin);
}

// The value under key when present; a value of another kind than the attribute takes is a broken
// theme, reported through the lookup's catch-all.
template <class T>
const T* valueAs(const ThemeValue* value, const std::string& styleId, const char* attribute,
                 const char* kind) {
    // An absent key yields null, leaving the attribute as the base style set it.
    if (value == nullptr) return nullptr;
    if (const T* typed = std::get_if<T>(value)) return typed;
    // The invalid_argument is caught in getComponentStyleImpl, which then returns the default
    // style.
    throw std::invalid_argument("theme key " + styleId + attribute + " does not hold " + kind);
}

// The text between the first "{" and the first "}" of a font text.
std::string braced(const std::string& text) {
    // Takes the first '{' and the first '}', so "System{FACE_SYSTEM;STYLE_BOLD;SIZE_LARGE}" yields
    // "FACE_SYSTEM;STYLE_BOLD;SIZE_LARGE"; a '}' before the '{' fails.
    const std::size_t open = text.find('{');
    const std::size_t close = text.find('}');
    if (open == std::string::npos || close == std::string::npos || close < open) {
        throw std::invalid_argument("font text without {...}: " + text);
    }
    return text.substr(open + 1, close - open - 1);
}

std::pair<std::string, std::string> splitAtSemicolon(const std::string& text, const std::string& whole) {
    // Splits at the first ';' only, so "a;b;c" gives "a" and "b;c"; whole is used just for the
    // message.
    const std::size_t at = text.find(';');
    if (at == std::string::npos) throw std::invalid_argument("font text without ';': " + whole);
    return {text.substr(0, at), text.substr(at + 1)};
}

// The cache key of a UIID ("" for none), and the id of its style in a state, as the lookups form them.
std::string cacheKeyOf(const std::string& uiid) {
    // "Button" gives "Button.", and the empty UIID gives "", whose style keys are bare attribute
    // names.
    return uiid.empty() ? std::string() : uiid + ".";
}
std::string styleIdOf(const std::string& uiid, const std::string& prefix) {
    // Yields the same text as createStyle's styleId: "Button" with "sel#" gives "Button.sel#", and
    // "Panel" with "" gives "Panel.".
    return cacheKeyOf(uiid) + prefix;
}

void printError(const std::exception& error) {
    std::cerr << "bandora-free: " << error.what() << std::endl;
}

const char* kindOf(const ThemeValue& value) {
    // Names the value's alternative for a message; each of the ten alternatives has its own
    // branch.
    return std::visit(
        [](const auto& v) -> const char* {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, std::string>) return "a text";
            if constexpr (std::is_same_v<V, std::int32_t>) return "an integer";
            if constexpr (std::is_same_v<V, std::int8_t>) return "a byte";
            if constexpr (std::is_same_v<V, std::array<std::int8_t, 4>>) return "units";
            if constexpr (std::is_same_v<V, Gradient>) return "a gradient";
            if constexpr (std::is_same_v<V, std::shared_ptr<Border>>) return "a border";
            if constexpr (std::is_same_v<V, ImageBorderDescription>) return "an image border";
            if constexpr (std::is_same_v<V, std::shared_ptr<Font>>) return "a font";
            if constexpr (std::is_same_v<V, std::shared_ptr<Image>>) return "an image";
            if constexpr (std::is_same_v<V, bool>) return "a flag";
        },
        value);
}

}  // namespace

UIManager& UIManager::getInstance() {
    // A function-local static is built on the first call and its initialisation is thread-safe
    // under the language rules.
    static UIManager instance;
    return instance;
}

// lookAndFeel_ is set in the initialiser list because resetThemeProps, run in the body, asks it
// for the disable colour.
UIManager::UIManager() : lookAndFeel_(std::make_unique<DefaultLookAndFeel>(*this)) {
    resetThemeProps(nullptr);
    Display::getInstance().setNativeThemeInstaller(this);
}

UIManager::~UIManager() {
    // Clears the registration so the display keeps no pointer to this instance after it is
    // destroyed.
    Display::getInstance().setNativeThemeInstaller(nullptr);
}

void UIManager::setThemeProps(const ThemeTable& theme) {
    try {
        setThemePropsImpl(theme);
    } catch (...) {
        // A theme that fails half-way would leave its keys without the default styles and constants
        // that go with them; the built-in theme, installed wholly, is a state every component can use.
        setThemePropsImpl(ThemeTable());
        // The caller still receives the original failure, after the built-in theme is in place.
        throw;
    }
}

void UIManager::setThemePropsImpl(const ThemeTable& theme) {
    // The defaults are reset first and every cache is cleared before building, so no style,
    // constant or image from the previous theme survives into the new one.
    resetThemeProps(&theme);
    styles_.clear();
    themeConstants_ = ThemeTable();
    // Cleared so a constant of the wrong kind in the new theme is reported again.
    reportedConstants_.clear();
    selectedStyles_.clear();
    imageCache_.clear();
    buildTheme(theme);
    lookAndFeel_->refreshTheme(true);
}

void UIManager::resetThemeProps(const ThemeTable* theme) {
    // A new map, not a cleared one: the theme being laid over it must not see the old keys.
    themeProps_ = ThemeTable();
    // The theme pointer is null only from the constructor.
    DefaultThemeTable::apply(themeProps_, theme, lookAndFeel_->getDisableColor());
}

void UIManager::buildTheme(const ThemeTable& theme) {
    const std::string* native = theme.getText("@includeNativeBool");
    // The native theme goes through setThemeProps itself, filling both tables first; the loop
    // below then lays this theme's keys over it.
    if (native != nullptr && equalsIgnoreCase(*native, "true") && Display::getInstance().hasNativeTheme()) {
        installNativeThemeUnder();
    }

    for (const auto& [key, value] : theme) {
        if (!key.empty() && key[0] == '@') {
            // The '@' is dropped, so "@includeNativeBool" is stored as "includeNativeBool".
            themeConstants_.put(key.substr(1), value);
        } else {
            themeProps_.put(key, value);
        }
    }

    // The previous theme's default must not leak into the new one, and the selected default starts
    // from the finished unselected one so it inherits every attribute without a "sel#" key.
    defaultStyle_ = Style();
    // With an empty id and prefix the style id is "", so its keys are plain "fgColor" and so on,
    // and baseStyle falls back to the style just reset.
    defaultStyle_ = createStyle("", "", false);
    defaultSelectedStyle_ = defaultStyle_;
    defaultSelectedStyle_ = createStyle("", kSelectedPrefix, true);
}

void UIManager::installNativeThemeUnder() {
    // installNativeTheme leads back into buildTheme through setThemeProps; the flag stops a native
    // theme that itself asks for the native theme from re-entering, and is cleared on both exits.
    if (installingNative_) return;
    installingNative_ = true;
    try {
        Display::getInstance().installNativeTheme();
    } catch (...) {
        installingNative_ = false;
        throw;
    }
    installingNative_ = false;
}

void UIManager::installNativeTheme() {
    Display& display = Display::getInstance();
    if (!display.hasNativeTheme()) return;
    // Only the first theme named in the native resource is installed; no native theme, no theme
    // names or a null theme leave the current theme unchanged.
    std::shared_ptr<Resources> resources = Resources::open(display.getPort().getNativeThemeResourceName());
    const std::vector<std::string> names = resources->getThemeResourceNames();
    if (names.empty()) return;
    if (std::shared_ptr<ThemeTable> theme = resources->getTheme(names.front())) setThemeProps(*theme);
}

Style UIManager::getComponentStyle(const std::string& uiid) {
    return getComponentStyleImpl(uiid, false, "");
}

Style UIManager::getComponentSelectedStyle(const std::string& uiid) {
    return getComponentStyleImpl(uiid, true, kSelectedPrefix);
}

Style UIManager::getComponentCustomStyle(const std::string& uiid, const std::string& state) {
    // A state such as "pressed" becomes the prefix "pressed#", so keys read as
    // "Button.pressed#fgColor".
    return getComponentStyleImpl(uiid, false, state + "#");
}

Style UIManager::getComponentStyleImpl(const std::string& uiid, bool selected, const std::string& prefix) {
    const std::string key = cacheKeyOf(uiid);
    try {
        // Building a style may already have stored an entry under the same key: every selected state
        // of a UIID shares one, and a derive chain can pass through another state containing "sel"
        // ("Panel.sel#derive" holding "Panel.selected"). The style built here replaces it.
        if (selected) {
            auto it = selectedStyles_.find(key);
            if (it == selectedStyles_.end())
                it = selectedStyles_.insert_or_assign(key, createStyle(key, prefix, true)).first;
            return it->second;
        }
        // Styles for custom states are built anew on every call, never cached.
        if (!prefix.empty()) return createStyle(key, prefix, false);
        auto it = styles_.find(key);
        if (it == styles_.end()) it = styles_.insert_or_assign(key, createStyle(key, prefix, false)).first;
        return it->second;
    } catch (const std::exception& error) {
        // Any std::exception while building is logged and the default style returned, so a broken
        // theme entry never reaches the caller; other exceptions propagate.
        std::cout << "Error creating style " << key << " selected: " << (selected ? "true" : "false")
                  << " prefix: " << prefix << std::endl;
        printError(error);
        return defaultStyle_;
    }
}

Style UIManager::baseStyle(const std::string& styleId, bool selected) {
    const std::string deriveKey = styleId + "derive";
    // The derive value must be text; any other kind throws through valueAs.
    const std::string* derive = valueAs<std::string>(themeProps_.get(deriveKey), styleId, "derive", "a text");
    if (derive != nullptr) {
        std::string base = *derive;
        // Prefix keys end with '#', so a dotted base gains one: "Panel.selected" becomes
        // "Panel.selected#", giving UIID "Panel" and prefix "selected#".
        if (contains(base, ".") && !contains(base, "#")) base += "#";
        const std::size_t dot = base.find('.');
        // The style id the base would be built under; a chain that comes back to a style still being
        // built (the direct self-reference included) is cut there, as if that style had no "derive".
        const std::string baseUiid = dot == std::string::npos ? base : base.substr(0, dot);
        const std::string basePrefix = dot == std::string::npos ? std::string() : base.substr(dot + 1);
        if (base + "." != styleId && building_.count(styleIdOf(baseUiid, basePrefix)) == 0) {
            // Each link of a chain nests one lookup; a bound keeps a runaway theme from exhausting
            // the stack, far beyond any chain a real theme writes.
            if (building_.size() >= kMaxDeriveDepth) {
                throw std::length_error("derive chain deeper than " + std::to_string(kMaxDeriveDepth) +
                                        " styles at " + styleId);
            }
            if (dot != std::string::npos) {
                // A prefix containing "sel" goes through the selected cache, so "selected#" and
                // "sel#" both build selected styles.
                return getComponentStyleImpl(baseUiid, contains(basePrefix, "sel"), basePrefix);
            }
            // An undotted base names a UIID alone, and its unselected style is used even when a
            // selected style is being built.
            return getComponentStyle(base);
        }
    }
    // Reached when no derive key exists or the chain was cut.
    return selected ? defaultSelectedStyle_ : defaultStyle_;
}

// Builds the style of one UIID and state. Lookup order, lowest first:
//  1. the base: the style named by the style's own "derive" key, obtained (and cached) through the
//     lookups; without one, the default selected style for a selected style, else the default style;
//  2. the style's own keys (style id + attribute) laid over the base, in a fixed order; a selected
//     style without its own "transparency" takes the unselected key's value.
Style UIManager::createStyle(const std::string& id, const std::string& prefix, bool selected) {
    // id already ends with '.', so "Button." with "sel#" gives "Button.sel#".
    const std::string styleId = prefix.empty() ? id : id + prefix;
    building_.insert(styleId);
    // The destructor removes the mark on every exit, exceptions included, so a failed build cannot
    // leave a style marked as in progress.
    struct Unmark {
        std::unordered_set<std::string>& set;
        const std::string& id;
        ~Unmark() { set.erase(id); }
    } unmark{building_, styleId};

    Style style = baseStyle(styleId, selected);

    std::string key = styleId;
    const std::size_t idLength = key.size();
    // One buffer is reused: it is cut back to the style id and the attribute appended, e.g.
    // "Button.sel#" plus "bgColor".
    auto fetch = [&](const char* attribute) -> const ThemeValue* {
        key.resize(idLength);
        key += attribute;
        return themeProps_.get(key);
    };
    const ThemeValue* bgColor = fetch("bgColor");
    const ThemeValue* fgColor = fetch("fgColor");
    const ThemeValue* border = fetch("border");
    const ThemeValue* bgImage = fetch("bgImage");
    const ThemeValue* transparency = fetch("transparency");
    const ThemeValue* margin = fetch("margin");
    const ThemeValue* padding = fetch("padding");
    const ThemeValue* font = fetch("font");
    const ThemeValue* align = fetch("align");
    const ThemeValue* textDecoration = fetch("textDecoration");
    const ThemeValue* bgType = fetch("bgType");
    const ThemeValue* bgGradient = fetch("bgGradient");
    const ThemeValue* padUnit = fetch("padUnit");
    const ThemeValue* marUnit = fetch("marUnit");

    if (auto* text = valueAs<std::string>(bgColor, styleId, "bgColor", "a colour text")) {
        // Colours are hexadecimal text, e.g. "ff0000" gives 16711680.
        style.setBgColor(parseInt(*text, 16));
    }
    if (auto* text = valueAs<std::string>(fgColor, styleId, "fgColor", "a colour text")) {
        style.setFgColor(parseInt(*text, 16));
    }
    if (transparency == nullptr && selected) {
        // The unselected key is the bare id plus attribute, e.g. "Button.transparency", or
        // "transparency" for the default selected style.
        key = id + "transparency";
        transparency = themeProps_.get(key);
    }
    if (auto* text = valueAs<std::string>(transparency, styleId, "transparency", "a text")) {
        // Decimal text, e.g. "255".
        style.setBgTransparency(parseInt(*text, 10));
    }
    if (auto* text = valueAs<std::string>(margin, styleId, "margin", "a text")) {
        // Four numbers in stored order, passed to setMargin unchanged.
        const std::array<int, 4> m = toIntArray(trim(*text));
        style.setMargin(m[0], m[1], m[2], m[3]);
    }
    if (auto* text = valueAs<std::string>(padding, styleId, "padding", "a text")) {
        const std::array<int, 4> p = toIntArray(trim(*text));
        style.setPadding(p[0], p[1], p[2], p[3]);
    }
    using Units = std::array<std::int8_t, 4>;
    if (auto* units = valueAs<Units>(padUnit, styleId, "padUnit", "four unit bytes")) {
        style.setPaddingUnit(*units);
    } else if (padding != nullptr) {
        style.setPaddingUnit(std::nullopt);
    }
    if (auto* units = valueAs<Units>(marUnit, styleId, "marUnit", "four unit bytes")) {
        style.setMarginUnit(*units);
    } else if (margin != nullptr) {
        style.setMarginUnit(std::nullopt);
    }
    if (auto* value = valueAs<std::int32_t>(align, styleId, "align", "an integer"))
        style.setAlignment(*value);
    if (auto* value = valueAs<std::int32_t>(textDecoration, styleId, "textDecoration", "an integer")) {
        style.setTextDecoration(*value);
    }
    if (auto* value = valueAs<std::int8_t>(bgType, styleId, "bgType", "a byte"))
        style.setBackgroundType(*value);
    if (auto* gradient = valueAs<Gradient>(bgGradient, styleId, "bgGradient", "a gradient")) {
        style.setBackgroundGradient(BackgroundGradient{gradient->startColor, gradient->endColor,
                                                       gradient->relativeX, gradient->relativeY,
                                                       gradient->relativeSize.value_or(1.0f)});
    }
    if (bgImage != nullptr) {
        std::shared_ptr<Image> image = backgroundImage(styleId, *bgImage);
        // A scaled background of a style whose id contains "Form" is scaled to the display size
        // whenever its size differs.
        if (image != nullptr && contains(styleId, "Form") &&
            style.getBackgroundType() == Style::BACKGROUND_IMAGE_SCALED) {
            const Display& display = Display::getInstance();
            const int width = display.getDisplayWidth();
            const int height = display.getDisplayHeight();
            if (image->getWidth() != width || image->getHeight() != height) image->scale(width, height);
        }
        style.setBgImage(std::move(image));
    }
    if (font != nullptr) {
        // Font text is parsed on every build; any other value must be a Font, or valueAs throws.
        if (auto* text = std::get_if<std::string>(font)) {
            style.setFont(parseFont(*text));
        } else {
            style.setFont(*valueAs<std::shared_ptr<Font>>(font, styleId, "font", "a font"));
        }
    }
    if (auto* value = valueAs<std::shared_ptr<Border>>(border, styleId, "border", "a border"))
        style.setBorder(*value);

    style.resetModifiedFlag();
    return style;
}

std::shared_ptr<Image> UIManager::backgroundImage(const std::string& styleId, const ThemeValue& value) {
    // Returns a stored image directly; a text is a path when it begins with '/', otherwise
    // hexadecimal image bytes, and any other kind gives no image.
    if (auto* image = std::get_if<std::shared_ptr<Image>>(&value)) return *image;
    const std::string* text = std::get_if<std::string>(&value);
    if (text == nullptr) return nullptr;
    // The text is copied: the write-back below replaces the table value it lives in.
    const std::string source = *text;
    std::shared_ptr<Image> image;
    try {
        auto cached = imageCache_.find(source);
        if (cached != imageCache_.end()) {
            image = cached->second;
        } else {
            image = !source.empty() && source[0] == '/' ? Image::createImage(source) : parseImage(source);
            // The result is cached by text even when null, so a text that produced no image is not
            // decoded again until the next theme.
            imageCache_[source] = image;
        }
    } catch (const IOException& error) {
        std::cout << "failed to parse image for id = " << styleId << "bgImage" << std::endl;
        printError(error);
        return nullptr;
    }
    // The decoded image replaces the text in the table, so later builds take the first branch.
    if (image != nullptr) themeProps_.put(styleId + "bgImage", image);
    return image;
}

// Accepts an optional sign, then digits 0-9 and letters of either case below the radix; empty text
// or a lone sign fails, as does any space.
int UIManager::parseInt(std::string_view text, int radix) {
    const auto fail = [&]() -> int {
        throw std::invalid_argument("not a radix-" + std::to_string(radix) + " integer: \"" +
                                    std::string(text) + "\"");
    };
    std::size_t i = 0;
    bool negative = false;
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
        negative = text[0] == '-';
        i = 1;
    }
    if (i == text.size()) return fail();
    long long value = 0;
    // A negative number may reach 2147483648, so "-80000000" in radix 16 gives the smallest int,
    // while "80000000" fails; checking after each digit keeps the long long far from overflow.
    const long long limit =
        negative ? -static_cast<long long>(std::numeric_limits<int>::min()) : std::numeric_limits<int>::max();
    for (; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        int digit;
        if (c >= '0' && c <= '9') {
            digit = c - '0';
        } else if (c >= 'a' && c <= 'z') {
            digit = c - 'a' + 10;
        } else if (c >= 'A' && c <= 'Z') {
            digit = c - 'A' + 10;
        } else {
            return fail();
        }
        if (digit >= radix) return fail();
        value = value * radix + digit;
        if (value > limit) return fail();
    }
    return static_cast<int>(negative ? -value : value);
}

std::array<int, 4> UIManager::toIntArray(const std::string& text) {
    std::array<int, 4> result{};
    std::string_view rest = text;
    // A trailing comma ends the last number, so "1,2,3,4" gives 1, 2, 3 and 4; fewer than four
    // numbers throw, text after the fourth is ignored, and "1, 2" fails on the space.
    const std::string withComma = text + ",";
    rest = withComma;
    for (int& number : result) {
        const std::size_t comma = rest.find(',');
        if (comma == std::string_view::npos) {
            throw std::invalid_argument("expected four comma-separated integers: \"" + text + "\"");
        }
        number = parseInt(rest.substr(0, comma), 10);
        rest = rest.substr(comma + 1);
    }
    return result;
}

std::shared_ptr<Image> UIManager::parseImage(const std::string& text) {
    // Each pair of hex digits makes one byte, e.g. "0aff" gives 0x0a and 0xff.
    if (text.size() % 2 != 0)
        throw std::invalid_argument("image text of odd length " + std::to_string(text.size()));
    std::string bytes(text.size() / 2, '\0');
    for (std::size_t i = 0; i < text.size(); i += 2) {
        bytes[i / 2] = static_cast<char>(parseInt(std::string_view(text).substr(i, 2), 16) & 0xff);
    }
    std::istringstream stream(std::move(bytes));
    return Image::createImage(stream);
}

std::shared_ptr<Font> UIManager::parseFont(const std::string& text) {
    // The "System" test is case-sensitive and "bitmap" is not; a System text lacking braces or
    // semicolons throws through to the style lookup.
    if (text.starts_with("System")) {
        const auto [face, rest] = splitAtSemicolon(braced(text), text);
        const auto [style, size] = splitAtSemicolon(rest, text);
        int faceCode = Font::FACE_SYSTEM;
        if (contains(face, "FACE_SYSTEM")) {
            faceCode = Font::FACE_SYSTEM;
        } else if (contains(face, "FACE_MONOSPACE")) {
            faceCode = Font::FACE_MONOSPACE;
        } else if (contains(face, "FACE_PROPORTIONAL")) {
            faceCode = Font::FACE_PROPORTIONAL;
        }
        int styleBits = Font::STYLE_PLAIN;
        // STYLE_PLAIN anywhere in the style part wins; otherwise bits are combined, so
        // "STYLE_BOLD|STYLE_ITALIC" sets both, and a part matching none stays plain.
        if (!contains(style, "STYLE_PLAIN")) {
            if (contains(style, "STYLE_BOLD")) styleBits |= Font::STYLE_BOLD;
            if (contains(style, "STYLE_ITALIC")) styleBits |= Font::STYLE_ITALIC;
            if (contains(style, "STYLE_UNDERLINED")) styleBits |= Font::STYLE_UNDERLINED;
        }
        // Missing face and size tokens keep the defaults FACE_SYSTEM and SIZE_MEDIUM.
        int sizeCode = Font::SIZE_MEDIUM;
        if (contains(size, "SIZE_SMALL")) {
            sizeCode = Font::SIZE_SMALL;
        } else if (contains(size, "SIZE_MEDIUM")) {
            sizeCode = Font::SIZE_MEDIUM;
        } else if (contains(size, "SIZE_LARGE")) {
            sizeCode = Font::SIZE_LARGE;
        }
        return Font::createSystemFont(faceCode, styleBits, sizeCode);
    }
    if (startsWithIgnoreCase(text, "bitmap")) {
        try {
            std::string name = braced(text);
            // "bitmap{highcontrast;Name}" loads "Name" and adds contrast 30 to it; errors here are
            // printed and yield no font.
            if (startsWithIgnoreCase(name, "highcontrast")) {
                const std::size_t semicolon = name.find(';');
                if (semicolon != std::string::npos) name = name.substr(semicolon + 1);
                std::shared_ptr<Font> font = Font::getBitmapFont(name);
                if (font != nullptr) font->addContrast(30);
                return font;
            }
            return Font::getBitmapFont(name);
        } catch (const std::exception& error) {
            printError(error);
            return nullptr;
        }
    }
    // Any other text gives no font.
    return nullptr;
}

// The text of a constant, or null; a constant of another kind is reported the first time it is asked.
const std::string* UIManager::constantText(const std::string& name) const {
    const ThemeValue* value = themeConstants_.get(name);
    if (value == nullptr) return nullptr;
    if (const auto* text = std::get_if<std::string>(value)) return text;
    // insert reports true only on a name's first insertion, so each wrong-kind constant is
    // reported once per theme.
    if (reportedConstants_.insert(name).second) {
        std::cerr << "bandora-free: theme constant " << name << " holds " << kindOf(*value)
                  << ", not a text; its default is used" << std::endl;
    }
    return nullptr;
}

int UIManager::getThemeConstant(const std::string& name, int defaultValue) const {
    const std::string* text = constantText(name);
    if (text == nullptr) return defaultValue;
    try {
        // Decimal text only; an unparsable value is printed and the default returned.
        return parseInt(*text, 10);
    } catch (const std::invalid_argument& error) {
        printError(error);
        return defaultValue;
    }
}

std::optional<std::string> UIManager::getThemeConstant(const std::string& name,
                                                       const std::optional<std::string>& defaultValue) const {
    const std::string* text = constantText(name);
    return text != nullptr ? std::optional<std::string>(*text) : defaultValue;
}

bool UIManager::isThemeConstant(const std::string& name, bool defaultValue) const {
    return isThemeConstant(name).value_or(defaultValue);
}

std::optional<bool> UIManager::isThemeConstant(const std::string& name) const {
    const std::optional<std::string> text = getThemeConstant(name, std::nullopt);
    if (!text) return std::nullopt;
    // Any other text, such as "yes", yields false rather than the default; only an absent or
    // non-text constant yields the default.
    return equalsIgnoreCase(*text, "true") || *text == "1";
}

std::shared_ptr<Image> UIManager::getThemeImageConstant(const std::string& name) const {
    // Null when the constant is absent or holds no image.
    return themeConstants_.getImage(name);
}

std::optional<ThemeValue> UIManager::getThemeMaskConstant(const std::string& name) {
    const std::string maskName = name + "Mask";
    // The theme may define the mask itself, in whatever form; it is never replaced by a made one.
    if (const ThemeValue* stored = themeConstants_.get(maskName)) return *stored;
    std::shared_ptr<Image> image = getThemeImageConstant(name);
    if (image == nullptr) return std::nullopt;
    std::shared_ptr<Image> mask = image->createMask();
    if (mask == nullptr) return std::nullopt;
    // Stored so later calls return the same mask; when no image or no mask results, nothing is
    // stored and the next call tries again.
    themeConstants_.put(maskName, mask);
    return ThemeValue(mask);
}

std::string UIManager::localize(std::string_view, const std::string& defaultValue) const {
    // The key is ignored and the default always returned.
    return defaultValue;
}

}  // namespace kit
