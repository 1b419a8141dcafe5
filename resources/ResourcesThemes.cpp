/*
 * Reads one theme from the resource stream into a ThemeTable: loadTheme reads a signed 16-bit
 * property count, then for each property a UTF key whose ending alone decides how many bytes the
 * value takes and which ThemeValue alternative stores it. Colours become hexadecimal text, padding
 * and margin comma-joined text, fonts and images resolved objects when already loaded and
 * otherwise their ids, and borders Border objects or image-border descriptions. Old-style
 * "background" keys go to loadOlderBackground, which splits one stored value into bgType, bgImage,
 * bgAlign or bgGradient keys. Both read through the shared input_, so each value must be consumed
 * fully to keep the stream in step.
 */
#include <cstdio>

#include "kit/graphics/Font.h"
#include "kit/graphics/Image.h"
#include "resources/ResourceInput.h"
#include "resources/Resources.h"

namespace kit {

namespace {

// Formats the 32-bit value as unsigned lowercase hexadecimal with no prefix or leading zeros, e.g.
// 0x00FF00 gives "ff00"; the 16-byte buffer holds the eight digits and the terminator.
std::string hex(std::int32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "%x", static_cast<unsigned>(value));
    return text;
}

bool endsWith(const std::string& key, const char* suffix) {
    return key.ends_with(suffix);
}

// Values carry no length, so a key whose ending names no layout cannot be skipped; the whole load
// stops with an IOException naming the key.
[[noreturn]] void unreadable(const std::string& key) {
    throw IOException("Error while trying to read theme property: " + key);
}

}  // namespace

// count: s16; count x (key: UTF, value whose layout follows from the key's ending)
std::shared_ptr<ThemeTable> Resources::loadTheme(const std::string& id, bool newer) {
    ResourceInput& in = *input_;
    auto table = std::make_shared<ThemeTable>();
    // These two keys are written before any stored property, so a stored key of the same name
    // replaces them.
    table->put("name", id);
    table->put("uninitialized", true);
    // A count of zero or below reads nothing, leaving a table with only "name" and
    // "uninitialized".
    std::int16_t count = in.readShort();
    for (int i = 0; i < count; ++i) {
        std::string key = in.readUTF();
        // Each property's map-entry cost is charged to the input before its value is read.
        in.chargeMemory(sizeof(ThemeTable::Map::value_type) + ResourceInput::MAP_NODE_OVERHEAD,
                        "theme property");
        // Constants are tested first so their value is always UTF text, whatever they end with:
        // "@fooColor" stays text rather than reading a 32-bit colour.
        if (key.starts_with("@")) {
            table->put(key, in.readUTF());
        } else if (endsWith(key, "Color")) {
            table->put(key, hex(in.readInt()));
        } else if (endsWith(key, "align") || endsWith(key, "textDecoration")) {
            // The stored short is widened to a 32-bit integer, keeping its sign.
            table->put(key, std::int32_t(in.readShort()));
        } else if (endsWith(key, "ransparency")) {
            // Matches both "transparency" and "Transparency"; one unsigned byte is stored as
            // decimal text, e.g. 200 gives "200".
            table->put(key, std::to_string(in.readUnsignedByte()));
        } else if (endsWith(key, "adding") || endsWith(key, "argin")) {
            // Four unsigned bytes are joined with commas, e.g. bytes 1, 0, 2, 0 give "1,0,2,0",
            // the form UIManager parses back.
            std::string text;
            for (int side = 0; side < 4; ++side) {
                if (side > 0) text += ',';
                text += std::to_string(in.readUnsignedByte());
            }
            table->put(key, text);
        } else if (endsWith(key, "Unit")) {
            std::array<std::int8_t, 4> units{};
            for (auto& u : units) u = in.readByte();
            table->put(key, units);
        } else if (endsWith(key, "order")) {
            // A null Border pointer passed to put removes the key rather than storing it, since
            // the table holds no empty value.
            auto store = [&](const std::string& at, BorderValue value) {
                if (auto* border = std::get_if<std::shared_ptr<Border>>(&value)) {
                    table->put(at, *border);
                } else if (auto* description = std::get_if<ImageBorderDescription>(&value)) {
                    table->put(at, std::move(*description));
                } else {
                    unreadable(at);
                }
            };
            // Unversioned files pass the newer flag; newer ones follow the main border with
            // optional pressed and focused borders, each behind a boolean.
            if (!isVersioned()) {
                store(key, createBorder(in, newer));
                if (newer) {
                    if (in.readBoolean()) store(key + "Pressed", createBorder(in, true));
                    if (in.readBoolean()) store(key + "Focused", createBorder(in, true));
                }
            } else {
                // Versioned files store an unsigned 16-bit version before each border, passed on
                // to createBorder.
                store(key, createBorder(in, static_cast<int>(in.readUnsignedShort())));
            }
        } else if (endsWith(key, "ont")) {
            if (in.readBoolean()) {
                std::string fontId = in.readUTF();
                // Only fonts already loaded into resources_ are found; otherwise the id is stored
                // as text.
                auto it = resources_.find(fontId);
                const auto* font =
                    it == resources_.end() ? nullptr : std::get_if<std::shared_ptr<Font>>(&it->second);
                if (font) {
                    table->put(key, *font);
                } else {
                    table->put(key, fontId);
                }
            } else {
                std::int8_t face = in.readByte();
                std::int8_t style = in.readByte();
                std::int8_t size = in.readByte();
                std::shared_ptr<Font> font = Font::createSystemFont(face, style, size);
                // From minor version 5 a flag may add TrueType data; all four fields are read even
                // when TrueType files are unsupported, keeping the stream in step, and the system
                // font is then kept.
                if (minorVersion_ > 4 && in.readBoolean()) {
                    std::string fileName = in.readUTF();
                    std::string fontName = in.readUTF();
                    std::int32_t sizeSetting = in.readInt();
                    float fontSize = in.readFloat();
                    if (Font::isTrueTypeFileSupported()) {
                        font = createTrueTypeFont(font, fontName, fileName, fontSize, sizeSetting);
                    }
                }
                table->put(key, font);
            }
        } else if (endsWith(key, "ackground")) {
            loadOlderBackground(*table, key);
        } else if (endsWith(key, "derive")) {
            table->put(key, in.readUTF());
        } else if (endsWith(key, "bgImage")) {
            std::string imageId = in.readUTF();
            if (std::shared_ptr<Image> image = getImage(imageId)) {
                table->put(key, image);
            } else {
                table->put(key, imageId);
            }
        } else if (endsWith(key, "scaledImage")) {
            // The const char* overload of put stores "true" or "false" as text, not as the bool
            // flag.
            table->put(key, in.readBoolean() ? "true" : "false");
        } else if (endsWith(key, "bgType") || endsWith(key, "bgAlign")) {
            table->put(key, in.readByte());
        } else if (endsWith(key, "bgGradient")) {
            // start: s32; end: s32; x: f32; y: f32; from minor version 2: size: f32
            Gradient gradient;
            gradient.startColor = in.readInt();
            gradient.endColor = in.readInt();
            gradient.relativeX = in.readFloat();
            gradient.relativeY = in.readFloat();
            // Before minor version 2 no size is stored and relativeSize stays empty.
            if (minorVersion_ >= 2) gradient.relativeSize = in.readFloat();
            table->put(key, gradient);
        } else {
            unreadable(key);
        }
    }
    return table;
}

// type: u8, then by type: image id (+ alignment: s8), or colours: 2 x s32 (+ x, y[, size]: f32)
void Resources::loadOlderBackground(ThemeTable& table, const std::string& key) {
    ResourceInput& in = *input_;
    // The unsigned byte is stored as a signed byte, so 0xF1 becomes -15 under bgType.
    int type = in.readUnsignedByte();
    std::size_t dot = key.find('.');
    // The prefix keeps the key through its first dot: "Button.sel#background" gives "Button.", and
    // a key with no dot gives "", writing plain "bgType".
    std::string prefix = dot == std::string::npos ? std::string() : key.substr(0, dot + 1);
    table.put(prefix + "bgType", static_cast<std::int8_t>(type));
    switch (type) {
        // These types carry only an image id.
        case 0xF1:
        case 0xF4:
            table.put(prefix + "bgImage", in.readUTF());
            break;
        // These types carry an image id followed by a signed alignment byte.
        case 0xF2:
        case 0xF3:
        case 0xF5:
            table.put(prefix + "bgImage", in.readUTF());
            table.put(prefix + "bgAlign", in.readByte());
            break;
        // These types store two colours only; the centre and size are fixed at 0.5, 0.5 and 1.
        case 0xF6:
        case 0xF7: {
            Gradient gradient;
            gradient.startColor = in.readInt();
            gradient.endColor = in.readInt();
            gradient.relativeX = 0.5f;
            gradient.relativeY = 0.5f;
            gradient.relativeSize = 1.0f;
            table.put(prefix + "bgGradient", gradient);
            break;
        }
        // Only this type stores its centre; the size is read from minor version 2 on and is
        // otherwise 1.
        case 0xF8: {
            Gradient gradient;
            gradient.startColor = in.readInt();
            gradient.endColor = in.readInt();
            gradient.relativeX = in.readFloat();
            gradient.relativeY = in.readFloat();
            gradient.relativeSize = minorVersion_ > 1 ? in.readFloat() : 1.0f;
            table.put(prefix + "bgGradient", gradient);
            break;
        }
        // Any other type stores bgType alone and reads nothing further.
        default:
            break;
    }
}

}  // namespace kit
