#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <variant>
#include <vector>

namespace kit {

class Border;
class Font;
class Image;

/// A background gradient: start and end colour (ARGB), the relative centre and, when stored, the
/// relative size. Themes of minor version 2 and later always carry the size; older ones may not.
struct Gradient {
    std::int32_t startColor = 0;
    std::int32_t endColor = 0;
    float relativeX = 0;
    float relativeY = 0;
    std::optional<float> relativeSize;

    bool operator==(const Gradient&) const = default;
};

/// An image border not built yet because its images may come later in the file: the image ids in
/// stored order, led by "h", "v" or "s" for the horizontal, vertical and scaled forms. Theme
/// resolution (Resources::getTheme) turns it into a Border.
struct ImageBorderDescription {
    std::vector<std::string> texts;

    bool operator==(const ImageBorderDescription&) const = default;
};

/// One value of a theme property. Which alternative a key holds follows from the key's text:
///  - std::string: texts, colours as hexadecimal, transparency, padding/margin ("1,2,3,4"),
///    "derive", "scaledImage" ("true"/"false"), constants, and font/image ids not resolved yet;
///  - std::int32_t: alignments and text decorations;
///  - std::int8_t: "bgType" and "bgAlign";
///  - std::array<std::int8_t, 4>: units ("padUnit", "marUnit");
///  - Gradient: "bgGradient";
///  - Border / ImageBorderDescription: keys ending in "order";
///  - Font, Image: resolved fonts and images;
///  - bool: the flag true (only "uninitialized" uses it).
/// Pointers held in a table are never null: the table holds no empty value.
using ThemeValue = std::variant<std::string, std::int32_t, std::int8_t, std::array<std::int8_t, 4>, Gradient,
                                std::shared_ptr<Border>, ImageBorderDescription, std::shared_ptr<Font>,
                                std::shared_ptr<Image>, bool>;

/// The key/value table of one theme. Keys are "@constant", "UIID.attribute", "UIID.state#attribute",
/// or an attribute alone ("fgColor", "sel#transparency") for the two default styles.
class ThemeTable {
public:
    using Map = std::unordered_map<std::string, ThemeValue>;

    bool contains(const std::string& key) const { return values_.count(key) != 0; }

    /// The value under key, or null when the key is absent.
    const ThemeValue* get(const std::string& key) const {
        auto it = values_.find(key);
        return it == values_.end() ? nullptr : &it->second;
    }

    /// The value under key when it holds alternative T, else null.
    template <class T>
    const T* getIf(const std::string& key) const {
        const ThemeValue* v = get(key);
        return v ? std::get_if<T>(v) : nullptr;
    }

    /// Shorthands for the alternatives that callers ask for most.
    const std::string* getText(const std::string& key) const { return getIf<std::string>(key); }
    std::shared_ptr<Font> getFont(const std::string& key) const { return getPointer<Font>(key); }
    std::shared_ptr<Image> getImage(const std::string& key) const { return getPointer<Image>(key); }
    std::shared_ptr<Border> getBorder(const std::string& key) const { return getPointer<Border>(key); }

    /// Stores value under key, replacing what the key held. A null pointer removes the key instead,
    /// since the table holds no empty value.
    void put(const std::string& key, ThemeValue value) {
        if (isNullPointer(value)) {
            values_.erase(key);
        } else {
            values_.insert_or_assign(key, std::move(value));
        }
    }
    /// Texts are stored as texts (a literal would otherwise be taken for the flag).
    void put(const std::string& key, const char* text) { put(key, ThemeValue(std::string(text))); }

    void remove(const std::string& key) { values_.erase(key); }
    std::size_t size() const { return values_.size(); }
    bool empty() const { return values_.empty(); }

    /// Every key, in the map's own order.
    std::vector<std::string> keys() const {
        std::vector<std::string> out;
        out.reserve(values_.size());
        for (const auto& [k, v] : values_) out.push_back(k);
        return out;
    }

    const Map& values() const { return values_; }
    Map::const_iterator begin() const { return values_.begin(); }
    Map::const_iterator end() const { return values_.end(); }

private:
    template <class T>
    std::shared_ptr<T> getPointer(const std::string& key) const {
        const auto* p = getIf<std::shared_ptr<T>>(key);
        return p ? *p : nullptr;
    }

    static bool isNullPointer(const ThemeValue& value) {
        return std::visit(
            [](const auto& v) {
                using V = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<V, std::shared_ptr<Border>> ||
                              std::is_same_v<V, std::shared_ptr<Font>> ||
                              std::is_same_v<V, std::shared_ptr<Image>>) {
                    return v == nullptr;
                } else {
                    return false;
                }
            },
            value);
    }

    Map values_;
};

}  // namespace kit
