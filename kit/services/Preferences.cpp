#include "kit/services/Preferences.h"

#include <pwd.h>
#include <unistd.h>

#include <iostream>
#include <mutex>

#include "kit/services/KitSettings.h"
#include "kit/services/PreferencesFile.h"

namespace kit {

namespace {

constexpr const char* APP_FOLDER = "bandora-free";

class Store {
public:
    static Store& instance() {
        // Never destroyed: the network thread may still write a preference while the process exits.
        static Store* store = new Store();
        return *store;
    }

    template <typename T>
    T get(const std::string& key, T defaultValue) {
        std::lock_guard<std::mutex> lock(mutex_);
        auto found = table_.find(key);
        if (found == table_.end()) return defaultValue;
        const T* value = std::get_if<T>(&found->second);
        return value ? *value : defaultValue;
    }

    void set(const std::string& key, PreferencesFile::Value value) {
        std::lock_guard<std::mutex> lock(mutex_);
        table_[key] = std::move(value);
        if (!file_) return;
        std::string failure = file_->save(table_);
        if (!failure.empty()) std::cerr << "Preferences: " << failure << "; the previous file is kept\n";
    }

    bool has(const std::string& key) {
        std::lock_guard<std::mutex> lock(mutex_);
        return table_.count(key) != 0;
    }

private:
    Store() {
        auto directory = Preferences::getDirectory();
        if (!directory) {
            std::cerr << "Preferences: no home directory; preferences are not kept after exit\n";
            return;
        }
        file_.emplace(*directory);
        file_->removeStaleTemporaries();
        auto loaded = file_->load();
        if (loaded.problem.empty()) {
            table_ = std::move(loaded.table);
            return;
        }
        auto aside = file_->keepDamaged();
        std::cerr << "Preferences: " << loaded.problem << "; starting with empty preferences"
                  << (aside.empty() ? std::string() : "; the old file is kept as " + aside.string()) << '\n';
    }

    std::mutex mutex_;
    std::optional<PreferencesFile> file_;
    PreferencesFile::Table table_;
};

}  // namespace

std::optional<std::filesystem::path> Preferences::getDirectory() {
    if (auto dir = KitSettings::text(KitSettings::PREFERENCES_DIR)) return std::filesystem::path(*dir);
    // Relative values of XDG_CONFIG_HOME are invalid and must be ignored.
    if (auto xdg = KitSettings::text("XDG_CONFIG_HOME"); xdg && xdg->front() == '/') {
        return std::filesystem::path(*xdg) / APP_FOLDER;
    }
    std::string home;
    if (auto fromEnv = KitSettings::text("HOME"); fromEnv && fromEnv->front() == '/') {
        home = *fromEnv;
    } else if (const passwd* entry = ::getpwuid(::getuid());
               entry && entry->pw_dir && entry->pw_dir[0] == '/') {
        home = entry->pw_dir;
    } else {
        return std::nullopt;
    }
    return std::filesystem::path(home) / ".config" / APP_FOLDER;
}

bool Preferences::get(const std::string& key, bool defaultValue) {
    return Store::instance().get(key, defaultValue);
}

std::string Preferences::get(const std::string& key, const std::string& defaultValue) {
    return Store::instance().get(key, defaultValue);
}

std::int64_t Preferences::getLong(const std::string& key, std::int64_t defaultValue) {
    return Store::instance().get(key, defaultValue);
}

void Preferences::set(const std::string& key, bool value) {
    Store::instance().set(key, value);
}

void Preferences::set(const std::string& key, const std::string& value) {
    Store::instance().set(key, value);
}

void Preferences::setLong(const std::string& key, std::int64_t value) {
    Store::instance().set(key, value);
}

bool Preferences::has(const std::string& key) {
    return Store::instance().has(key);
}

}  // namespace kit
