/*
 * Resolves a stored theme on first use. While the table holds the "uninitialized" marker, getTheme
 * replaces text ids under font and image keys with the objects they name. It turns border values
 * into kit borders and then drops the marker, so later calls return the table as it is.
 * confirmBorder reads a stored border, or builds one from an image-border description, without
 * touching the table. createImageBorder chooses a factory from the leading form letter or the
 * number of ids.
 */
#include "kit/graphics/Border.h"
#include "kit/graphics/Font.h"
#include "kit/graphics/Image.h"
#include "resources/Resources.h"

#include <stdexcept>

namespace kit {

namespace {

bool namesFont(const std::string& key) {
    return key.ends_with("font");
}

bool namesImage(const std::string& key) {
    // "bgImage" matches; a key ending in "scaledImage" keeps its stored value.
    return key.ends_with("Image") && !key.ends_with("scaledImage");
}

bool holdsBorderValue(const ThemeValue* value) {
    return value && (std::holds_alternative<std::shared_ptr<Border>>(*value) ||
                     std::holds_alternative<ImageBorderDescription>(*value));
}

}  // namespace

std::shared_ptr<ThemeTable> Resources::getTheme(const std::string& id) {
    auto it = resources_.find(id);
    if (it == resources_.end()) return nullptr;
    auto* stored = std::get_if<std::shared_ptr<ThemeTable>>(&it->second);
    if (!stored) return nullptr;
    std::shared_ptr<ThemeTable> table = *stored;
    // Without the marker the table was already resolved, or never needed resolving.
    if (!table->contains("uninitialized")) return table;

    for (const std::string& key : table->keys()) {
        if (namesFont(key) || namesImage(key)) {
            // Only text values are looked up. A key already holding an object is left as it is.
            if (const std::string* name = table->getText(key)) {
                ThemeValue found;
                bool present = false;
                // Image ids go through getImage and font ids through getResource; an id naming
                // another kind of entry counts as missing.
                if (namesImage(key)) {
                    if (std::shared_ptr<Image> image = getImage(*name)) {
                        found = image;
                        present = true;
                    }
                } else if (const Entry* entry = getResource(*name)) {
                    if (const auto* font = std::get_if<std::shared_ptr<Font>>(entry)) {
                        found = *font;
                        present = true;
                    }
                }
                // Keys replaced so far stay replaced, but the marker remains, so a later call
                // tries again and skips them because they no longer hold text.
                if (!present)
                    throw std::invalid_argument("Theme entry for " + key + " could not be found: " + *name);
                table->put(key, std::move(found));
            }
        }
        // The suffix matches both "border" and "Border" keys.
        if (key.ends_with("order") && holdsBorderValue(table->get(key))) {
            std::shared_ptr<Border> border = confirmBorder(*table, key);
            // Only unversioned themes store pressed and focused states as separate keys attached
            // to the main border.
            if (!isVersioned() && border) {
                std::shared_ptr<Border> pressed = confirmBorder(*table, key + "Pressed");
                std::shared_ptr<Border> focused = confirmBorder(*table, key + "Focused");
                // The empty border is one object shared by the whole kit; states attached to it would
                // show on every component that uses it, so such a border gets its own copy.
                if (border == Border::getEmpty()) {
                    if (pressed || focused) border = border->copy();
                }
                // An empty border still shared here had no states, so nothing is attached to it.
                if (border != Border::getEmpty()) {
                    border->setPressedInstance(pressed);
                    border->setFocusedInstance(focused);
                }
            }
            if (!isVersioned()) {
                // The state keys are removed even when no main border was built.
                table->remove(key + "Pressed");
                table->remove(key + "Focused");
            }
            // A description that fits no image-border form has no border: the key is dropped.
            table->put(key, border);
        }
    }
    // The marker goes last, so a throw above leaves it in place.
    table->remove("uninitialized");
    return table;
}

std::shared_ptr<Border> Resources::confirmBorder(const ThemeTable& table, const std::string& key) const {
    const ThemeValue* value = table.get(key);
    if (!value) return nullptr;
    // A ready border is returned as stored; a description builds a new border on each call.
    if (const auto* border = std::get_if<std::shared_ptr<Border>>(value)) return *border;
    if (const auto* description = std::get_if<ImageBorderDescription>(value))
        return createImageBorder(*description);
    return nullptr;
}

std::shared_ptr<Border> Resources::createImageBorder(const ImageBorderDescription& description) const {
    const std::vector<std::string>& texts = description.texts;
    if (texts.empty()) return nullptr;
    // An id with no image yields null, which is passed on to the border factory.
    auto img = [&](std::size_t i) { return getImage(texts[i]); };
    const std::string& form = texts[0];
    if (form == "h" || form == "v") {
        // "h" or "v" needs the letter plus three ids.
        if (texts.size() < 4) return nullptr;
        return form == "h" ? Border::createHorizonalImageBorder(img(1), img(2), img(3))
                           : Border::createVerticalImageBorder(img(1), img(2), img(3));
    }
    if (form == "s") {
        // "s" needs the letter plus nine ids.
        if (texts.size() < 10) return nullptr;
        return Border::createImageScaledBorder(img(1), img(2), img(3), img(4), img(5), img(6), img(7), img(8),
                                               img(9));
    }
    // Plain lists have no letter and hold ids only. Two ids leave the third image null and eight
    // leave the ninth null. Nine or more use the first nine, and any other count gives null.
    switch (texts.size()) {
        case 2:
            return Border::createImageBorder(img(0), img(1), nullptr);
        case 3:
            return Border::createImageBorder(img(0), img(1), img(2));
        case 8:
            return Border::createImageBorder(img(0), img(1), img(2), img(3), img(4), img(5), img(6), img(7),
                                             nullptr);
        default:
            if (texts.size() >= 9) {
                return Border::createImageBorder(img(0), img(1), img(2), img(3), img(4), img(5), img(6),
                                                 img(7), img(8));
            }
            return nullptr;
    }
}

}  // namespace kit
