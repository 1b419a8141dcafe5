// The theme compiler: turns the readable theme source into a resource file.
// Usage: themec <theme source> <image directory> <output file>
//
// The source is line based; blank lines and lines starting with "#" are skipped.
//   header <major> <minor>                 the file's format version (first)
//   image <id> <file>                      an image entry from the image directory
//   image <id> <density>=<file> ...        an image with density variants
//   theme <id>                             starts the theme entry; the lines after it are its properties
//   <key> = <value>                        one theme property; the value's form follows the key's ending:
//     ...Color        rrggbb in hexadecimal (border colours may be aarrggbb)
//     ...align        left | right | center
//     ...textDecoration  none | underline | strikethru | overline (several joined by "+")
//     ...transparency 0 to 255
//     ...padding, ...margin  top bottom left right [px | mm | %]   (a unit also writes padUnit / marUnit)
//     ...border       empty | line <thickness> [colour] | round <arc width> <arc height> [colour]
//                     | etched raised|lowered [highlight shadow] | bevel raised|lowered [4 colours]
//                     | image <ids...> | hImage <left> <right> <centre> | vImage <top> <bottom> <centre>
//                     | scaledImage <ids...>
//     ...font         system [system|monospace|proportional] [plain|bold|italic|underlined ...]
//                     [small|medium|large]  |  font <entry id>
//     ...derive       a UIID, or a UIID "." state
//     ...bgImage      an image id
//     ...bgType       none | scaled | tile | tileHorizontal | tileVertical | centre
//                     | verticalGradient | horizontalGradient | radialGradient (or the number)
//     ...bgGradient   <start colour> <end colour> [relative x] [relative y] [relative size]
//     @<constant>     text
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "kit/graphics/Image.h"
#include "tools/ResourceWriter.h"

namespace {

using namespace restool;

// Every error raised while reading the source has this type; main catches it with the other
// exceptions and prints it after the source name and, while a line is being read, its line number.
class SourceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// True when s ends with suffix; a suffix longer than s is rejected by the size test before compare
// is called.
bool endsWith(const std::string& s, const std::string& suffix) {
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Splits on any run of whitespace, so "line  2   ff0000" gives three words and a blank text gives
// none.
std::vector<std::string> words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// Strips spaces, tabs and carriage returns at both ends, so files with CRLF line endings read the
// same; a line made only of these becomes empty.
std::string trim(const std::string& s) {
    auto b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return {};
    auto e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

// Parses a base-10 whole number and checks it lies in [low, high], using what to name the value in
// the error.
long number(const std::string& text, long low, long high, const std::string& what) {
    std::size_t used = 0;
    long value = 0;
    try {
        // std::stol reports through used how many characters it consumed, so "12px" parses as 12
        // with used 2.
        value = std::stol(text, &used, 10);
    } catch (const std::exception&) {
        // A text that is not a number, or is too large for long, ends up in the same error as
        // trailing characters.
        used = 0;
    }
    // Requiring the whole text to be consumed rejects "12px" even though it starts with a number.
    if (used != text.size() || value < low || value > high) {
        throw SourceError(what + " must be a whole number from " + std::to_string(low) + " to " +
                          std::to_string(high) + ", not \"" + text + "\"");
    }
    return value;
}

// Parses a decimal number such as "0.5" for the gradient's relative position and size; trailing
// characters are rejected the same way as in number.
float real(const std::string& text, const std::string& what) {
    std::size_t used = 0;
    float value = 0;
    try {
        value = std::stof(text, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    if (used != text.size()) throw SourceError(what + " must be a number, not \"" + text + "\"");
    return value;
}

// Border colours: six digits are opaque, eight carry their own alpha.
std::int32_t colour(const std::string& text) {
    // An optional "0x" prefix is dropped before the digit count is checked, so "0xff0000" counts
    // as six digits.
    std::string digits = text.rfind("0x", 0) == 0 ? text.substr(2) : text;
    if ((digits.size() != 6 && digits.size() != 8) ||
        digits.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) {
        throw SourceError("a colour is 6 or 8 hexadecimal digits, not \"" + text + "\"");
    }
    auto value = static_cast<std::uint32_t>(std::stoul(digits, nullptr, 16));
    // Six digits get full alpha: "ff0000" becomes 0xffff0000, while "80ff0000" keeps its own alpha
    // of 0x80.
    if (digits.size() == 6) value |= 0xff000000u;
    return static_cast<std::int32_t>(value);
}

// Style colours are plain RGB: the style reads them back as a radix-16 number.
std::int32_t styleColour(const std::string& text) {
    // The length is checked before calling colour, so the "0x" prefix and eight-digit forms are
    // refused here, and the mask clears the alpha colour adds: "ff0000" is stored as 0x00ff0000.
    if (text.size() != 6) throw SourceError("a style colour is 6 hexadecimal digits, not \"" + text + "\"");
    return colour(text) & 0xffffff;
}

// Maps an alignment word to its stored code; "center" and "centre" share the code 4, and any other
// word is an error.
std::int16_t alignment(const std::string& text) {
    static const std::map<std::string, std::int16_t> names{
        {"left", 1}, {"right", 3}, {"center", 4}, {"centre", 4}};
    auto it = names.find(text);
    if (it == names.end()) throw SourceError("an alignment is left, right or center, not \"" + text + "\"");
    return it->second;
}

// Joins the named decorations with "+" and ORs their bits, so "underline+overline" gives 1 | 4 =
// 5.
std::int16_t decoration(const std::string& text) {
    static const std::map<std::string, std::int16_t> names{
        {"none", 0}, {"underline", 1}, {"strikethru", 2}, {"overline", 4}};
    std::int16_t bits = 0;
    std::istringstream in(text);
    for (std::string part; std::getline(in, part, '+');) {
        // Each part is trimmed, so "underline + overline" is accepted too.
        auto it = names.find(trim(part));
        if (it == names.end()) throw SourceError("unknown text decoration \"" + part + "\"");
        bits = static_cast<std::int16_t>(bits | it->second);
    }
    return bits;
}

// Accepts a background name or, failing that, its raw code as a whole number from -128 to 127.
std::int8_t backgroundType(const std::string& text) {
    static const std::map<std::string, std::int8_t> names{
        {"none", 0},           {"scaled", 1},           {"tile", 2},
        {"tileHorizontal", 3}, {"tileVertical", 4},     {"centre", 5},
        {"center", 5},         {"verticalGradient", 6}, {"horizontalGradient", 7},
        {"radialGradient", 8}};
    auto it = names.find(text);
    if (it != names.end()) return it->second;
    return static_cast<std::int8_t>(number(text, -128, 127, "a background type"));
}

// Builds a border from its words: the first word picks the kind and the rest are its arguments.
BorderRecord border(const std::vector<std::string>& w) {
    if (w.empty()) throw SourceError("a border needs a kind");
    const std::string& kind = w[0];
    // Optional trailing colour: absent when the words end before index, otherwise parsed as a
    // border colour.
    auto optColour = [&](std::size_t index) -> std::optional<std::int32_t> {
        if (w.size() <= index) return std::nullopt;
        return colour(w[index]);
    };
    if (kind == "empty") return EmptyBorder{};
    if (kind == "line") {
        if (w.size() < 2) throw SourceError("line border: line <thickness> [colour]");
        return LineBorder{static_cast<std::int8_t>(number(w[1], 0, 127, "a thickness")), optColour(2)};
    }
    if (kind == "round") {
        if (w.size() < 3) throw SourceError("round border: round <arc width> <arc height> [colour]");
        return RoundBorder{static_cast<std::int8_t>(number(w[1], 0, 127, "an arc width")),
                           static_cast<std::int8_t>(number(w[2], 0, 127, "an arc height")), optColour(3)};
    }
    if (kind == "etched" || kind == "bevel") {
        // Both etched and bevel borders need raised or lowered as their second word.
        if (w.size() < 2 || (w[1] != "raised" && w[1] != "lowered")) {
            throw SourceError(kind + " border: " + kind + " raised|lowered [colours]");
        }
        const bool raised = w[1] == "raised";
        if (kind == "etched") {
            EtchedBorder b{raised, std::nullopt};
            if (w.size() > 2) {
                // Etched colours are all or nothing: exactly two (highlight, shadow) after the
                // direction.
                if (w.size() != 4) throw SourceError("etched border colours: highlight shadow");
                b.colors = std::array<std::int32_t, 2>{colour(w[2]), colour(w[3])};
            }
            return b;
        }
        BevelBorder b{raised, std::nullopt};
        if (w.size() > 2) {
            // Bevel colours are likewise all or nothing: exactly four after the direction.
            if (w.size() != 6) throw SourceError("bevel border colours: four of them");
            b.colors = std::array<std::int32_t, 4>{colour(w[2]), colour(w[3]), colour(w[4]), colour(w[5])};
        }
        return b;
    }
    // The image-based kinds take all words after the kind as image ids; image and scaledImage
    // accept any number of them, including none.
    std::vector<std::string> ids(w.begin() + 1, w.end());
    if (kind == "image") return ImageListBorder{ids, false};
    if (kind == "scaledImage") return ScaledImageBorder{ids};
    if (kind == "hImage" || kind == "vImage") {
        if (ids.size() != 3) throw SourceError(kind + " border needs three image ids");
        std::array<std::string, 3> three{ids[0], ids[1], ids[2]};
        if (kind == "hImage") return HorizontalImageBorder{three};
        return VerticalImageBorder{three};
    }
    throw SourceError("unknown border kind \"" + kind + "\"");
}

// Reads either "font <id>", which refers to a font entry, or "system" followed by any number of
// face, style and size words.
FontProperty font(const std::vector<std::string>& w) {
    FontProperty f;
    if (w.size() == 2 && w[0] == "font") {
        f.id = w[1];
        return f;
    }
    if (w.empty() || w[0] != "system") throw SourceError("a font is \"system ...\" or \"font <id>\"");
    for (std::size_t i = 1; i < w.size(); ++i) {
        const std::string& x = w[i];
        // Face and size words overwrite what came before, so the last one wins; style words OR
        // their bits, for example "bold italic" gives 3, and "plain" clears them.
        if (x == "system")
            f.face = 0;
        else if (x == "monospace")
            f.face = 32;
        else if (x == "proportional")
            f.face = 64;
        else if (x == "plain")
            f.style = 0;
        else if (x == "bold")
            f.style = static_cast<std::int8_t>(f.style | 1);
        else if (x == "italic")
            f.style = static_cast<std::int8_t>(f.style | 2);
        else if (x == "underlined")
            f.style = static_cast<std::int8_t>(f.style | 4);
        else if (x == "small")
            f.size = 8;
        else if (x == "medium")
            f.size = 0;
        else if (x == "large")
            f.size = 16;
        else
            throw SourceError("unknown font word \"" + x + "\"");
    }
    return f;
}

struct Spacing {
    std::array<std::uint8_t, 4> values;
    std::optional<std::int8_t> unit;
};

// Needs four values from 0 to 255 and an optional unit word, which maps to 0 for px, 1 for % and 2
// for mm.
Spacing spacing(const std::vector<std::string>& w) {
    if (w.size() != 4 && w.size() != 5) throw SourceError("spacing: top bottom left right [px|mm|%]");
    Spacing s{};
    for (int i = 0; i < 4; ++i) s.values[i] = static_cast<std::uint8_t>(number(w[i], 0, 255, "a spacing"));
    if (w.size() == 5) {
        if (w[4] == "px")
            s.unit = 0;
        else if (w[4] == "%")
            s.unit = 1;
        else if (w[4] == "mm")
            s.unit = 2;
        else
            throw SourceError("a unit is px, mm or %, not \"" + w[4] + "\"");
    }
    return s;
}

// Adds one property; the key's ending picks the stored layout, in the order the reader tests them.
void addProperty(ThemeRecord& theme, const std::string& key, const std::string& value) {
    // The value is also split into words for the kinds that take several arguments; text constants
    // keep the whole value.
    const std::vector<std::string> w = words(value);
    // Keys starting with "@" are text constants, so they are tested before any ending.
    if (key.rfind("@", 0) == 0) {
        theme.text(key, value);
    } else if (endsWith(key, "Color")) {
        if (w.size() != 1) throw SourceError("one colour expected");
        theme.color(key, styleColour(w[0]));
    } else if (endsWith(key, "align")) {
        theme.align(key, alignment(value));
    } else if (endsWith(key, "textDecoration")) {
        theme.align(key, decoration(value));
    } else if (endsWith(key, "ransparency")) {
        theme.transparency(key, static_cast<std::uint8_t>(number(value, 0, 255, "a transparency")));
    } else if (endsWith(key, "adding") || endsWith(key, "argin")) {
        Spacing s = spacing(w);
        // Stored in the order the style reads them: top, bottom, left, right.
        theme.add(key, s.values);
        if (s.unit) {
            const bool padding = endsWith(key, "padding");
            // The stem drops "padding" (7 letters) or "margin" (6), so "sel#padding" writes its
            // unit under "sel#padUnit"; the one unit is repeated for all four sides.
            const std::string stem = key.substr(0, key.size() - (padding ? 7 : 6));
            theme.unit(stem + (padding ? "padUnit" : "marUnit"), {*s.unit, *s.unit, *s.unit, *s.unit});
        }
    } else if (endsWith(key, "Unit")) {
        // Unit keys are refused because a unit is written only through its spacing line.
        throw SourceError("write the unit after the four spacing values instead");
    } else if (endsWith(key, "order")) {
        theme.border(key, BorderProperty{border(w), std::nullopt, std::nullopt});
    } else if (endsWith(key, "ont")) {
        theme.font(key, font(w));
    } else if (endsWith(key, "derive") || endsWith(key, "bgImage")) {
        // A derive or background image property is exactly one word.
        if (w.size() != 1) throw SourceError("one name expected");
        theme.text(key, w[0]);
    } else if (endsWith(key, "bgType")) {
        theme.byteValue(key, backgroundType(value));
    } else if (endsWith(key, "bgGradient")) {
        // Two colours are required; x, y and size follow in that order, so a size cannot be given
        // without x and y.
        if (w.size() < 2 || w.size() > 5) throw SourceError("gradient: start end [x y [size]]");
        GradientProperty g{styleColour(w[0]), styleColour(w[1])};
        if (w.size() > 2) g.relativeX = real(w[2], "relative x");
        if (w.size() > 3) g.relativeY = real(w[3], "relative y");
        if (w.size() > 4) g.relativeSize = real(w[4], "relative size");
        theme.gradient(key, g);
    } else {
        throw SourceError("the reader has no layout for a key like \"" + key + "\"");
    }
}

// Reads the whole file as raw bytes; a file that cannot be opened becomes a SourceError naming the
// path.
Bytes readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw SourceError("cannot read " + path.string());
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

ImageRecord imageRecord(const std::vector<std::string>& files, const std::filesystem::path& dir, int minor) {
    // A single file name without "=" is a plain encoded image; any "=" in the file words selects
    // density variants instead.
    if (files.size() == 1 && files[0].find('=') == std::string::npos) {
        Bytes data = readFile(dir / files[0]);
        EncodedImageRecord record{data, 0xF1, std::nullopt};
        // From minor version 4 on, the image is decoded once to record its width and height, and a
        // .jpg or .jpeg name sets the last size field; this uses the minor version given so far,
        // so a header line after an image does not affect it.
        if (minor > 3) {
            std::istringstream stream(std::string(data.begin(), data.end()));
            auto image = kit::Image::createImage(stream);
            record.size = EncodedImageRecord::Size{image->getWidth(), image->getHeight(),
                                                   endsWith(files[0], ".jpg") || endsWith(files[0], ".jpeg")};
        }
        return record;
    }
    MultiImageRecord multi;
    for (const std::string& f : files) {
        auto eq = f.find('=');
        if (eq == std::string::npos) throw SourceError("density variants are written <density>=<file>");
        // For example "2=a.png" adds density 2 with the bytes of a.png from the image directory;
        // densities must lie from 1 to 100.
        multi.variants.push_back({static_cast<std::int32_t>(number(f.substr(0, eq), 1, 100, "a density")),
                                  readFile(dir / f.substr(eq + 1))});
    }
    return multi;
}

}  // namespace

// Exit code 2 reports wrong arguments, 1 a source or output error, and 0 a written resource file.
int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: themec <theme source> <image directory> <output file>\n";
        return 2;
    }
    const std::string sourceName = argv[1];
    std::ifstream in(sourceName);
    if (!in) {
        std::cerr << "themec: cannot read " << sourceName << "\n";
        return 1;
    }
    ResourceWriter writer;
    std::optional<std::string> themeId;
    ThemeRecord theme;
    int lineNumber = 0;
    try {
        bool headerSeen = false;
        for (std::string line; std::getline(in, line);) {
            ++lineNumber;
            line = trim(line);
            // Skipping empty and comment lines here means w below always has a first word.
            if (line.empty() || line[0] == '#') continue;
            auto eq = line.find('=');
            auto w = words(line);
            // Once the theme line has been read, any line containing "=" is a property, split at
            // its first "="; a line without "=" falls through to the checks below.
            if (themeId && eq != std::string::npos) {
                addProperty(theme, trim(line.substr(0, eq)), trim(line.substr(eq + 1)));
            } else if (w[0] == "header" && w.size() == 3 && !headerSeen && writer.entryCount() == 0) {
                writer.header(static_cast<int>(number(w[1], 0, 32767, "a major version")),
                              static_cast<int>(number(w[2], 0, 32767, "a minor version")));
                headerSeen = true;
            } else if (w[0] == "image" && w.size() >= 3 && !themeId) {
                writer.image(w[1], imageRecord({w.begin() + 2, w.end()}, argv[2], writer.minorVersion()));
            } else if (w[0] == "theme" && w.size() == 2 && !themeId) {
                themeId = w[1];
            } else {
                throw SourceError(
                    "cannot read this line (images come before the theme, properties after it)");
            }
        }
        // Errors after the loop belong to no single line, so the line number is cleared and the
        // message shows only the source name.
        lineNumber = 0;
        if (!themeId) throw SourceError("the source has no theme");
        writer.theme(*themeId, theme);
        const std::filesystem::path output(argv[3]);
        if (output.has_parent_path()) std::filesystem::create_directories(output.parent_path());
        // Written beside the target and renamed, so a failed run never leaves half a file.
        const std::filesystem::path temporary = output.string() + ".tmp";
        writer.writeTo(temporary);
        // The rename happens only after writeTo has returned, so an exception leaves the previous
        // output untouched.
        std::filesystem::rename(temporary, output);
    } catch (const std::exception& e) {
        std::cerr << sourceName;
        if (lineNumber > 0) std::cerr << ":" << lineNumber;
        std::cerr << ": " << e.what() << "\n";
        return 1;
    }
    return 0;
}
