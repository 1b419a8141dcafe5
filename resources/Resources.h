#pragma once
#include <cstdint>
#include <istream>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

#include "kit/graphics/IOException.h"
#include "resources/IllegalStateException.h"
#include "resources/ThemeTable.h"

namespace kit {

class Border;
class Font;
class Image;
class ImageSource;
class ResourceInput;

/// One opened resource file (with its overlays): every entry decoded into an object and kept by id,
/// beside the stored type code of each id and the file's format version.
///
/// Failures: IOException for a missing or malformed file (with the record readers' fixed texts) or one
/// that needs more memory than ResourceSettings::maxBytes allows, IllegalStateException for a
/// password-protected file, and whatever the kit's factories raise. open and openLayered turn
/// everything that is not an IOException into an IOException with the same message. One failing
/// record ends the reading of the whole file.
class Resources {
public:
    // Entry type codes, as stored in the file (signed bytes).
    static constexpr std::int8_t ENTRY_HEADER = static_cast<std::int8_t>(0xFF);
    static constexpr std::int8_t ENTRY_PASSWORD = static_cast<std::int8_t>(0xFE);
    static constexpr std::int8_t ENTRY_IMAGE = static_cast<std::int8_t>(0xFD);
    static constexpr std::int8_t ENTRY_FONT = static_cast<std::int8_t>(0xFC);
    static constexpr std::int8_t ENTRY_LEGACY_INDEXED_FONT = static_cast<std::int8_t>(0xFB);
    static constexpr std::int8_t ENTRY_DATA = static_cast<std::int8_t>(0xFA);
    static constexpr std::int8_t ENTRY_L10N = static_cast<std::int8_t>(0xF9);
    static constexpr std::int8_t ENTRY_LEGACY_THEME = static_cast<std::int8_t>(0xF7);
    static constexpr std::int8_t ENTRY_LEGACY_FONT = static_cast<std::int8_t>(0xF6);
    static constexpr std::int8_t ENTRY_LEGACY_INDEXED_IMAGE = static_cast<std::int8_t>(0xF4);
    static constexpr std::int8_t ENTRY_LEGACY_IMAGE = static_cast<std::int8_t>(0xF3);
    static constexpr std::int8_t ENTRY_THEME = static_cast<std::int8_t>(0xF2);
    static constexpr std::int8_t ENTRY_UI_DATA = static_cast<std::int8_t>(0xEE);

    // Kinds of a versioned image record.
    static constexpr int IMAGE_TIMELINE = 0xEF;
    static constexpr int IMAGE_ENCODED = 0xF1;
    static constexpr int IMAGE_ENCODED_ALT = 0xF2;
    static constexpr int IMAGE_INDEXED = 0xF3;
    static constexpr int IMAGE_SVG = 0xF5;
    static constexpr int IMAGE_MULTI = 0xF6;
    static constexpr int IMAGE_SVG_MULTI = 0xF7;

    // Border codes of versioned theme entries.
    static constexpr int BORDER_EMPTY = 0xFF01;
    static constexpr int BORDER_LINE = 0xFF02;
    static constexpr int BORDER_ROUNDED = 0xFF03;
    static constexpr int BORDER_ETCHED_LOWERED = 0xFF04;
    static constexpr int BORDER_ETCHED_RAISED = 0xFF05;
    static constexpr int BORDER_BEVEL_LOWERED = 0xFF06;
    static constexpr int BORDER_BEVEL_RAISED = 0xFF07;
    static constexpr int BORDER_IMAGE = 0xFF08;
    static constexpr int BORDER_IMAGE_HORIZONTAL = 0xFF09;
    static constexpr int BORDER_IMAGE_VERTICAL = 0xFF10;
    static constexpr int BORDER_IMAGE_SCALED = 0xFF11;

    /// A localisation entry: language name to (key to value).
    using L10N = std::unordered_map<std::string, std::unordered_map<std::string, std::string>>;
    /// A data entry's bytes.
    using Data = std::vector<std::uint8_t>;
    /// A decoded entry. Timelines are images.
    using Entry = std::variant<std::shared_ptr<Image>, std::shared_ptr<Font>, std::shared_ptr<Data>,
                               std::shared_ptr<L10N>, std::shared_ptr<ThemeTable>>;

    /// open(name, -1).
    static std::shared_ptr<Resources> open(const std::string& name);
    /// The bundle file of that name, from the one-file cache or freshly read. Fails with IOException
    /// only; "/KitResource.res" is never cached. A file that cannot be read (missing, empty, not a file)
    /// fails with the message name + " not found" and a diagnosis naming the bundle folder and what is
    /// wrong there.
    static std::shared_ptr<Resources> open(const std::string& name, int dpi);
    /// openLayered(name, -1).
    static std::shared_ptr<Resources> openLayered(const std::string& name);
    /// open(name + ".res", dpi), then every "<name>_<override>.ovr" the bundle holds, in the order of
    /// Display::getPlatformOverrides, read into the same object. A failing overlay's error comes out
    /// unchanged.
    static std::shared_ptr<Resources> openLayered(const std::string& name, int dpi);
    /// The kit's own image file "/KitResource.res"; null (after logging) when it cannot be opened.
    static std::shared_ptr<Resources> getSystemResource();

    /// Reads the whole stream. dpi is the density against which image variants are chosen; -1 asks the
    /// display the first time a variant is chosen.
    Resources(std::istream& stream, int dpi);
    ~Resources();
    Resources(const Resources&) = delete;
    Resources& operator=(const Resources&) = delete;

    /// Reads an overlay file into this object: its entries replace those of the same id.
    void override(std::istream& stream);

    /// The image stored under id; null when the id is absent or holds another kind of entry.
    std::shared_ptr<Image> getImage(const std::string& id) const;
    /// Ids whose stored type is a theme, in the map's own order.
    std::vector<std::string> getThemeResourceNames() const;
    /// A copy of a list of texts, same length and order.
    static std::vector<std::string> toStringArray(const std::vector<std::string>& list) { return list; }
    /// Whether the stored type of id is a theme (false for an id the object does not hold).
    bool isTheme(const std::string& id) const;
    /// The theme stored under id, resolved on the first call (fonts and images looked up by id, borders
    /// built); null when the object holds no entry of that id or it is not a theme. Fails with
    /// std::invalid_argument "Theme entry for <key> could not be found: <id>" when an id names nothing.
    std::shared_ptr<ThemeTable> getTheme(const std::string& id);
    /// The border value under key as a kit border, or null; the table is not changed.
    std::shared_ptr<Border> confirmBorder(const ThemeTable& table, const std::string& key) const;
    /// The kit border for an image-border description, or null when its number of ids fits no form.
    std::shared_ptr<Border> createImageBorder(const ImageBorderDescription& description) const;

    /// The decoded entry stored under id, or null.
    const Entry* getResource(const std::string& id) const;
    /// The stored type code of id (ENTRY_*), or nothing when the object holds no such id.
    std::optional<std::int8_t> getResourceType(const std::string& id) const;
    /// Every stored id, in the map's own order.
    std::vector<std::string> getResourceNames() const;

    int getMajorVersion() const { return majorVersion_; }
    int getMinorVersion() const { return minorVersion_; }
    const std::vector<std::string>& getMetaData() const { return metaData_; }
    int getDpi() const { return dpi_; }

private:
    void openFile(std::istream& stream);
    void openFileImpl(std::istream& stream);
    void clear();
    void readHeader();
    std::shared_ptr<Data> createData();
    std::shared_ptr<L10N> loadL10N();
    [[noreturn]] void checkKey(const std::string& id);
    void setResource(const std::string& id, std::int8_t type, std::optional<Entry> value);
    bool isVersioned() const { return majorVersion_ != 0 || minorVersion_ != 0; }

    std::shared_ptr<Font> loadFont(ResourceInput& input, const std::string& id, bool packed);
    std::shared_ptr<Font> loadBitmapFont(ResourceInput& input, const std::string& id,
                                         std::shared_ptr<Font> font);
    void readRenderingHint(ResourceInput& input);
    std::shared_ptr<Font> createTrueTypeFont(const std::shared_ptr<Font>& systemFont,
                                             const std::string& fontName, const std::string& fileName,
                                             float size, std::int32_t sizeSetting);

    std::shared_ptr<Image> readTimeline(ResourceInput& input);

    std::shared_ptr<Image> createImage(ResourceInput& input);
    std::shared_ptr<Image> createPackedImage8();
    std::shared_ptr<Image> readMultiImage(ResourceInput& input, bool skipAll = false);
    std::shared_ptr<Image> createSVG(bool animated, std::vector<std::uint8_t> data);
    void loadSVGRatios(ResourceInput& input);

    std::shared_ptr<ThemeTable> loadTheme(const std::string& id, bool newer);
    void loadOlderBackground(ThemeTable& table, const std::string& key);

    using BorderValue = std::variant<std::monostate, std::shared_ptr<Border>, ImageBorderDescription>;
    BorderValue createBorder(ResourceInput& input, bool newer);
    BorderValue createBorder(ResourceInput& input, int code);
    std::vector<std::string> readImageBorder(ResourceInput& input);
    std::vector<std::string> readImageBorder(ResourceInput& input, const std::string& form);
    std::vector<std::string> readScaledImageBorder(ResourceInput& input);

    int majorVersion_ = 0;
    int minorVersion_ = 0;
    std::vector<std::string> metaData_;
    int dpi_ = -1;
    std::unordered_map<std::string, std::int8_t> resourceTypes_;
    std::unordered_map<std::string, Entry> resources_;
    std::unique_ptr<ResourceInput> input_;
    // What timeline elements hold (weakly) to find images stored after them; it lives as long as this
    // object, so elements of a timeline that outlives its file show nothing instead of dangling.
    class ImageLookup;
    std::shared_ptr<ImageSource> imageLookup_;
};

}  // namespace kit
