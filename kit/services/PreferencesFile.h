#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>

namespace kit {

/// The file behind Preferences: one small text file in one directory, replaced whole at every save.
///
/// Layout: the line "bandora-preferences 1", then one line per entry "<type> <key> <value>" in key order
/// (type b = boolean 0/1, l = 64-bit decimal, s = text), then "end <entry count>". Keys and texts are
/// percent-escaped so that no field holds a space, a line break or a byte outside printable ASCII.
class PreferencesFile {
public:
    using Value = std::variant<bool, std::int64_t, std::string>;
    using Table = std::map<std::string, Value>;

    static constexpr const char* FILE_NAME = "preferences";
    /// Files larger than this are not read (they are not ours).
    static constexpr std::uintmax_t MAX_FILE_BYTES = 4u << 20;

    /// Raised by parse with the rule the text breaks.
    class Damaged : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    struct LoadResult {
        Table table;
        /// Why the file could not be used; empty when it was read or does not exist.
        std::string problem;
    };

    /// The advisory lock that makes one process's read-and-replace of the file a single step for every
    /// process sharing the directory. Held only for that span, never across anything slower than the
    /// local disk. Released when destroyed.
    class Lock {
    public:
        Lock() = default;
        explicit Lock(int fd) : fd_(fd) {}
        Lock(Lock&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
        Lock& operator=(Lock&& other) noexcept;
        Lock(const Lock&) = delete;
        Lock& operator=(const Lock&) = delete;
        ~Lock();
        bool held() const { return fd_ >= 0; }

    private:
        int fd_ = -1;
    };

    explicit PreferencesFile(std::filesystem::path directory);

    const std::filesystem::path& directory() const { return directory_; }
    std::filesystem::path path() const { return directory_ / FILE_NAME; }

    /// Reads the table. A missing file gives an empty table and no problem; an unreadable, empty,
    /// truncated or garbled one, or anything that is not a regular file, gives an empty table and the
    /// problem. Never waits on anything but the local disk (a fifo is refused, not opened for reading).
    LoadResult load() const;

    /// Creates the directory (0700) when missing and takes the lock on it, waiting while another process
    /// replaces the file. When that fails, failure says why and the lock returned is not held.
    Lock lock(std::string& failure) const;

    /// Replaces the file by one holding table: a temporary in the same directory written whole, flushed
    /// to disk, renamed over the old file, then the directory flushed. Creates the directory (0700) when
    /// missing. Returns the failure, empty on success; on failure the old file is left as it was.
    std::string save(const Table& table) const;

    /// Deletes temporaries whose writer process is gone (a crash or kill mid-save).
    void removeStaleTemporaries() const;

    /// Moves a damaged file aside as "<file>.damaged", so that the next save does not destroy it.
    /// Returns the new path, or an empty path when it could not be moved.
    std::filesystem::path keepDamaged() const;

    static std::string serialize(const Table& table);
    /// The table held by text; raises Damaged otherwise.
    static Table parse(std::string_view text);

private:
    /// Creates the directory (0700) when missing; returns the failure, empty on success.
    std::string makeDirectory() const;

    std::filesystem::path directory_;
};

}  // namespace kit
