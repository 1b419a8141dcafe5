#pragma once
#include <concepts>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace kit {

/// The application's persistent table of named booleans, 64-bit integers and texts. The table is read
/// from its file at first use and the whole file is rewritten, crash-safely, at every set, so a value
/// that set has returned survives a crash or kill. Safe from any thread.
///
/// Several processes may share the file. Each write takes an advisory lock on the directory (held only
/// while the file is read again and replaced, so a set waits for the local disk and at most one other
/// process's write), and keeps the values other processes have written since. get answers from this
/// process's copy, which is brought up to date at each of its writes.
///
/// The file lives in the directory of the setting BANDORA_PREFS_DIR when set, else in
/// "$XDG_CONFIG_HOME/bandora-free", else in "~/.config/bandora-free". A damaged file reads as an empty
/// table with one warning on stderr and is kept aside as "preferences.damaged".
class Preferences {
public:
    /// The stored value of key, or defaultValue when key is absent or holds another type.
    static bool get(const std::string& key, bool defaultValue);
    static std::string get(const std::string& key, const std::string& defaultValue);
    static std::string get(const std::string& key, const char* defaultValue) {
        return get(key, std::string(defaultValue));
    }
    template <std::integral T>
    requires(!std::same_as<T, bool>) static std::int64_t get(const std::string& key, T defaultValue) {
        return getLong(key, static_cast<std::int64_t>(defaultValue));
    }

    /// Stores value under key (replacing a value of any type) and writes the file. When the file cannot
    /// be written, the value still holds for this process, the old file stays and a warning is printed.
    static void set(const std::string& key, bool value);
    static void set(const std::string& key, const std::string& value);
    static void set(const std::string& key, const char* value) { set(key, std::string(value)); }
    template <std::integral T>
    requires(!std::same_as<T, bool>) static void set(const std::string& key, T value) {
        setLong(key, static_cast<std::int64_t>(value));
    }

    /// Stores value under key and answers what key held just before (defaultValue when absent or of
    /// another type), as one step for every process sharing the file: of several processes exchanging
    /// the same key at once, exactly one sees the old value. Waits like set does.
    static bool exchange(const std::string& key, bool value, bool defaultValue);
    /// exchange for callers that must not wait on the disk or other processes (the EDT): returns at once
    /// (get sees the new value once the exchange has run); the exchange runs on the preferences' own
    /// thread, one after another in the order asked, and done(previous) runs there after it. The
    /// process's end (Shutdown) waits for an exchange under way at most one second (it may wait on another
    /// process's lock) and drops those not started; a done that has not started by then never runs.
    static void exchangeLater(const std::string& key, bool value, bool defaultValue,
                              std::function<void(bool previous)> done);
    /// Waits until every exchangeLater asked so far has run, its done included. Not from a done.
    static void flush();

    /// Whether key holds a value of any type.
    static bool has(const std::string& key);

    /// The directory the preferences file is kept in, or nothing when no home can be found (the table
    /// then lives in memory only).
    static std::optional<std::filesystem::path> getDirectory();

private:
    static std::int64_t getLong(const std::string& key, std::int64_t defaultValue);
    static void setLong(const std::string& key, std::int64_t value);
};

}  // namespace kit
