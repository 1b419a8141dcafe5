#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/ByteWriter.h"
#include "tools/ResourceRecords.h"

namespace restool {

/// Writes a resource file entry by entry. Like the reader, it follows the version of the last header
/// written: records after a header of version 0.0 (or with no header) take the unversioned layouts,
/// and optional fields switch on with the minor version. Records that the current version cannot
/// express fail with std::invalid_argument.
class ResourceWriter {
public:
    // Entry type codes (unsigned form of the stored signed byte).
    static constexpr int ENTRY_HEADER = 0xFF;
    static constexpr int ENTRY_PASSWORD = 0xFE;
    static constexpr int ENTRY_IMAGE = 0xFD;
    static constexpr int ENTRY_FONT = 0xFC;
    static constexpr int ENTRY_LEGACY_INDEXED_FONT = 0xFB;
    static constexpr int ENTRY_DATA = 0xFA;
    static constexpr int ENTRY_L10N = 0xF9;
    static constexpr int ENTRY_LEGACY_THEME = 0xF7;
    static constexpr int ENTRY_LEGACY_FONT = 0xF6;
    static constexpr int ENTRY_LEGACY_INDEXED_IMAGE = 0xF4;
    static constexpr int ENTRY_LEGACY_IMAGE = 0xF3;
    static constexpr int ENTRY_THEME = 0xF2;
    static constexpr int ENTRY_UI_DATA = 0xEE;

    /// A header entry; records written after it follow its version.
    ResourceWriter& header(int major, int minor, const std::vector<std::string>& metaData = {},
                           const std::string& id = "header");
    /// A password entry (no body).
    ResourceWriter& password(const std::string& id = "password");
    /// An image entry (ENTRY_IMAGE, or ENTRY_LEGACY_IMAGE with entryType).
    ResourceWriter& image(const std::string& id, const ImageRecord& record, int entryType = ENTRY_IMAGE);
    /// An older palette image entry (ENTRY_LEGACY_INDEXED_IMAGE).
    ResourceWriter& indexedImage(const std::string& id, const IndexedImageRecord& record);
    /// A font entry: ENTRY_FONT, ENTRY_LEGACY_FONT, or ENTRY_LEGACY_INDEXED_FONT (unversioned, palette
    /// strip).
    ResourceWriter& font(const std::string& id, const FontRecord& record, int entryType = ENTRY_FONT);
    /// A data entry (ENTRY_DATA or ENTRY_UI_DATA).
    ResourceWriter& data(const std::string& id, const Bytes& bytes, int entryType = ENTRY_DATA);
    ResourceWriter& l10n(const std::string& id, const L10NRecord& record);
    /// A theme entry: ENTRY_THEME (newer) or ENTRY_LEGACY_THEME.
    ResourceWriter& theme(const std::string& id, const ThemeRecord& record, int entryType = ENTRY_THEME);
    /// Any type code, id and body as given (also for malformed files).
    ResourceWriter& raw(int entryType, const std::string& id, const Bytes& body);

    /// The file: entry count, then the entries.
    std::vector<std::uint8_t> bytes() const;
    void writeTo(const std::filesystem::path& path) const;

    int entryCount() const { return entries_; }
    int majorVersion() const { return major_; }
    int minorVersion() const { return minor_; }

    /// Record bodies alone, as the entries hold them, under the given version.
    static void writeImageRecord(ByteWriter& out, const ImageRecord& record, int major, int minor);
    static void writeIndexedImage(ByteWriter& out, const IndexedImageRecord& record);
    static void writeFontRecord(ByteWriter& out, const FontRecord& record, int major, int minor, bool packed);
    static void writeThemeRecord(ByteWriter& out, const ThemeRecord& record, int major, int minor,
                                 bool newer);
    static void writeBorderRecord(ByteWriter& out, const BorderRecord& record, bool versioned, bool newer);

private:
    ByteWriter beginEntry(int type, const std::string& id) const;
    void commit(const ByteWriter& entry);
    bool versioned() const { return major_ != 0 || minor_ != 0; }

    ByteWriter body_;
    int entries_ = 0;
    int major_ = 0;
    int minor_ = 0;
};

}  // namespace restool
