/*
 * Loads a resource bundle: openFileImpl reads an entry count, then each entry's type byte and id,
 * hands the body to the loader for that type and stores the result in two maps keyed by id, one
 * for the value and one for its type. Legacy entry types are stored under their current type.
 * override reads a further file on top, so entries with the same id are replaced, and openLayered
 * applies the platform's overlay files this way. A one-slot cache, held through a soft reference
 * from the display, lets a repeated open of the same name return the bundle read before.
 */
#include "resources/Resources.h"

#include <cstdio>
#include <iostream>

#include "kit/graphics/Font.h"
#include "kit/graphics/Image.h"
#include "kit/graphics/ImageSource.h"
#include "kit/platform/Display.h"
#include "resources/ResourceInput.h"
#include "resources/ResourceSettings.h"

namespace kit {

// Exposes this bundle's images as an ImageSource; it keeps only a reference to its owner and
// answers each id with the owner's getImage, so images added by later overrides are found too.
class Resources::ImageLookup : public ImageSource {
public:
    explicit ImageLookup(const Resources& owner) : owner_(owner) {}
    std::shared_ptr<Image> getImage(const std::string& id) override { return owner_.getImage(id); }

private:
    const Resources& owner_;
};

namespace {

// The anchor handed to the platform for every bundle lookup.
const char classLoader = 0;
// One-slot cache: the name of the last bundle cached and a soft reference the display made to it;
// opening that name again reuses the bundle as long as the display can still give it back from the
// reference.
std::optional<std::string> lastLoadedName;
std::shared_ptr<SoftReference> cachedResource;

const char* const SYSTEM_RESOURCE = "/KitResource.res";

// Lowercase hexadecimal without leading zeros, e.g. 240 gives "f0".
std::string hex(unsigned value) {
    char text[16];
    std::snprintf(text, sizeof text, "%x", value);
    return text;
}

}  // namespace

std::shared_ptr<Resources> Resources::open(const std::string& name) {
    return open(name, -1);
}

std::shared_ptr<Resources> Resources::open(const std::string& name, int dpi) {
    try {
        Display& display = Display::getInstance();
        if (lastLoadedName && *lastLoadedName == name) {
            if (auto cached = display.extractHardRef(cachedResource))
                return std::static_pointer_cast<Resources>(cached);
        }
        std::unique_ptr<std::istream> stream = display.getResourceAsStream(&classLoader, name);
        // A missing stream and one that is empty from the start both count as not found.
        if (!stream || stream->peek() == std::char_traits<char>::eof())
            throw IOException(name + " not found", display.describeUnreadableResource(name));
        auto resources = std::make_shared<Resources>(*stream, dpi);
        stream.reset();
        // The system bundle is never put in the cache, so it does not push out the bundle an
        // application opened last.
        if (name == SYSTEM_RESOURCE) return resources;
        lastLoadedName = name;
        cachedResource = display.createSoftWeakRef(resources);
        return resources;
    } catch (const IOException&) {
        throw;
    } catch (const std::exception& e) {
        // The caller decides whether and how the failure is reported; printing it here as well would
        // give one failure a line per attempt, since a file that failed is read again on every open.
        throw IOException(e.what());
    }
}

std::shared_ptr<Resources> Resources::openLayered(const std::string& name) {
    return openLayered(name, -1);
}

// The base name plus ".res" must open, or its IOException passes on; then for each platform
// override o, in the order the display lists them, name_o.ovr is read on top when present, so a
// later overlay wins where ids repeat.
std::shared_ptr<Resources> Resources::openLayered(const std::string& name, int dpi) {
    std::shared_ptr<Resources> resources = open(name + ".res", dpi);
    Display& display = Display::getInstance();
    for (const std::string& o : display.getPlatformOverrides()) {
        std::unique_ptr<std::istream> stream =
            display.getResourceAsStream(&classLoader, name + "_" + o + ".ovr");
        if (stream) resources->override(*stream);
    }
    return resources;
}

// A failure of open is printed, with its diagnosis when there is one, and turned into a null
// result.
std::shared_ptr<Resources> Resources::getSystemResource() {
    try {
        return open(SYSTEM_RESOURCE);
    } catch (const IOException& e) {
        std::cerr << "bandora-free: the kit's images are not available: " << e.what()
                  << (e.diagnosis().empty() ? "" : " (" + e.diagnosis() + ")") << '\n';
        return nullptr;
    }
}

// The constructor reads the whole stream, so a failure anywhere in the file throws out of it and
// no partly read bundle is returned.
Resources::Resources(std::istream& stream, int dpi)
    : dpi_(dpi), imageLookup_(std::make_shared<ImageLookup>(*this)) {
    openFile(stream);
}

Resources::~Resources() = default;

// openFile starts from an emptied bundle, while override keeps what is loaded and only adds or
// replaces entries by id.
void Resources::openFile(std::istream& stream) {
    clear();
    openFileImpl(stream);
}

void Resources::override(std::istream& stream) {
    openFileImpl(stream);
}

void Resources::clear() {
    majorVersion_ = 0;
    minorVersion_ = 0;
    resourceTypes_.clear();
    resources_.clear();
    input_.reset();
}

// entry count: s16; entries: (type: s8, id: UTF, body by type)*
void Resources::openFileImpl(std::istream& stream) {
    // Each file read (the bundle file and every overlay) has a memory cap of its own.
    input_ = std::make_unique<ResourceInput>(stream, ResourceSettings::maxBytes());
    ResourceInput& in = *input_;
    // A negative entry count is refused; zero entries give an empty bundle.
    std::int16_t count = in.readShort();
    if (count < 0) throw IOException("Invalid resource file!");
    for (int i = 0; i < count; ++i) {
        std::int8_t type = in.readByte();
        std::string id = in.readUTF();
        // Font types and the legacy image and theme types are stored as ENTRY_FONT, ENTRY_IMAGE
        // and ENTRY_THEME, while the two data types keep their own type; only the current image
        // type gets its id as image name.
        switch (type) {
            case ENTRY_HEADER:
                readHeader();
                break;
            case ENTRY_PASSWORD:
                checkKey(id);
                break;
            case ENTRY_IMAGE: {
                std::shared_ptr<Image> image = createImage(in);
                image->setImageName(id);
                setResource(id, ENTRY_IMAGE, image);
                break;
            }
            case ENTRY_FONT:
            case ENTRY_LEGACY_FONT:
                setResource(id, ENTRY_FONT, loadFont(in, id, false));
                break;
            case ENTRY_LEGACY_INDEXED_FONT:
                setResource(id, ENTRY_FONT, loadFont(in, id, true));
                break;
            case ENTRY_DATA:
            case ENTRY_UI_DATA:
                setResource(id, type, createData());
                break;
            case ENTRY_L10N:
                setResource(id, ENTRY_L10N, loadL10N());
                break;
            case ENTRY_LEGACY_THEME:
                setResource(id, ENTRY_THEME, loadTheme(id, false));
                break;
            case ENTRY_THEME:
                setResource(id, ENTRY_THEME, loadTheme(id, true));
                break;
            case ENTRY_LEGACY_INDEXED_IMAGE:
                setResource(id, ENTRY_IMAGE, createPackedImage8());
                break;
            case ENTRY_LEGACY_IMAGE:
                setResource(id, ENTRY_IMAGE, createImage(in));
                break;
            // The type byte is shown in hex, so type -16 reads as f0.
            default:
                throw IOException("Corrupt theme file unrecognized magic number: " +
                                  hex(static_cast<unsigned>(type) & 0xFF));
        }
    }
}

// header size: s16 (ignored); major: s16; minor: s16; metadata count: s16; metadata: UTF*
void Resources::readHeader() {
    ResourceInput& in = *input_;
    in.readShort();
    majorVersion_ = in.readShort();
    minorVersion_ = in.readShort();
    // The first short is read and dropped. Each metadata text takes at least its two length bytes,
    // hence 2 per item; metaData_ is replaced only after every text is read, so a failure leaves
    // the old metadata in place.
    std::int16_t count = in.readShort();
    in.checkCount(count, 2, "metadata count", sizeof(std::string));
    std::vector<std::string> metaData;
    metaData.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) metaData.push_back(in.readUTF());
    metaData_ = std::move(metaData);
}

// length: s32; data: length bytes
std::shared_ptr<Resources::Data> Resources::createData() {
    // The 32-bit length is read first, then readBytes checks it against the data left and the
    // memory cap before taking that many bytes.
    return std::make_shared<Data>(input_->readBytes(input_->readInt(), "data length"));
}

// keys K: s16; languages L: s16; keys: K x UTF; languages: L x (name: UTF, values: K x UTF)
std::shared_ptr<Resources::L10N> Resources::loadL10N() {
    ResourceInput& in = *input_;
    // Both counts are checked before any text is read, each key and each language name taking at
    // least two bytes; with 3 keys and 2 languages the file holds the 3 keys, then per language
    // its name and 3 values, 6 values in all.
    std::int16_t keyCount = in.readShort();
    std::int16_t languageCount = in.readShort();
    in.checkCount(keyCount, 2, "localisation key count", sizeof(std::string));
    in.checkCount(languageCount, 2, "localisation language count",
                  sizeof(L10N::value_type) + ResourceInput::MAP_NODE_OVERHEAD);
    std::vector<std::string> keys;
    keys.reserve(static_cast<std::size_t>(keyCount));
    for (int i = 0; i < keyCount; ++i) keys.push_back(in.readUTF());
    auto l10n = std::make_shared<L10N>();
    for (int l = 0; l < languageCount; ++l) {
        std::string language = in.readUTF();
        // Empty texts take no file bytes beyond their length, so the maps are what a language costs.
        in.chargeMemory(
            keys.size() * (sizeof(std::pair<std::string, std::string>) + ResourceInput::MAP_NODE_OVERHEAD),
            "localisation language");
        std::unordered_map<std::string, std::string> values;
        // Values are matched to keys by position; a repeated key keeps the later value, and a
        // repeated language name replaces the earlier language's map.
        for (const std::string& key : keys) values.insert_or_assign(key, in.readUTF());
        l10n->insert_or_assign(std::move(language), std::move(values));
    }
    return l10n;
}

// Each password entry throws, so such a file cannot be opened; open turns this into an
// IOException.
void Resources::checkKey(const std::string& /*id*/) {
    throw IllegalStateException("This is an password protected resource");
}

void Resources::setResource(const std::string& id, std::int8_t type, std::optional<Entry> value) {
    // An empty value removes the id from both maps; otherwise both are set together, which keeps
    // the two maps holding the same ids.
    if (!value) {
        resourceTypes_.erase(id);
        resources_.erase(id);
        return;
    }
    resourceTypes_.insert_or_assign(id, type);
    resources_.insert_or_assign(id, std::move(*value));
}

std::shared_ptr<Image> Resources::getImage(const std::string& id) const {
    auto it = resources_.find(id);
    if (it == resources_.end()) return nullptr;
    // Null both when the id is absent and when it names an entry that is not an image.
    const auto* image = std::get_if<std::shared_ptr<Image>>(&it->second);
    return image ? *image : nullptr;
}

bool Resources::isTheme(const std::string& id) const {
    auto it = resourceTypes_.find(id);
    // Legacy theme entries are stored as ENTRY_THEME, but both type codes are accepted.
    return it != resourceTypes_.end() && (it->second == ENTRY_THEME || it->second == ENTRY_LEGACY_THEME);
}

std::vector<std::string> Resources::getThemeResourceNames() const {
    std::vector<std::string> names;
    for (const auto& [id, type] : resourceTypes_) {
        if (isTheme(id)) names.push_back(id);
    }
    return toStringArray(names);
}

// Null for an unknown id; the entry stays owned by the bundle.
const Resources::Entry* Resources::getResource(const std::string& id) const {
    auto it = resources_.find(id);
    return it == resources_.end() ? nullptr : &it->second;
}

std::optional<std::int8_t> Resources::getResourceType(const std::string& id) const {
    auto it = resourceTypes_.find(id);
    if (it == resourceTypes_.end()) return std::nullopt;
    return it->second;
}

// Every id of any type, in the type map's iteration order.
std::vector<std::string> Resources::getResourceNames() const {
    std::vector<std::string> names;
    names.reserve(resourceTypes_.size());
    for (const auto& [id, type] : resourceTypes_) names.push_back(id);
    return names;
}

}  // namespace kit
