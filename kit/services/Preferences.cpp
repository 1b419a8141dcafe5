#include "kit/services/Preferences.h"

#include <pthread.h>
#include <pwd.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <exception>
#include <iostream>
#include <mutex>
#include <thread>

#include "kit/platform/Shutdown.h"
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
        FileLock fileLock = lockFile();
        std::lock_guard<std::mutex> lock(mutex_);
        replace(key, std::move(value), fileLock);
    }

    bool exchange(const std::string& key, bool value, bool defaultValue) {
        FileLock fileLock = lockFile();
        std::lock_guard<std::mutex> lock(mutex_);
        auto previous = replace(key, value, fileLock);
        const bool* stored = previous ? std::get_if<bool>(&*previous) : nullptr;
        return stored ? *stored : defaultValue;
    }

    bool has(const std::string& key) {
        std::lock_guard<std::mutex> lock(mutex_);
        return table_.count(key) != 0;
    }

private:
    Store() {
        auto directory = Preferences::getDirectory();
        if (!directory) {
            std::cerr << "bandora-free: no home directory; preferences are not kept after exit\n";
            return;
        }
        file_.emplace(*directory);
        file_->removeStaleTemporaries();
        table_ = readFile();
    }

    /// The table in the file; a damaged one reads as empty, with one warning, and is moved aside.
    PreferencesFile::Table readFile() {
        auto loaded = file_->load();
        if (loaded.problem.empty()) return std::move(loaded.table);
        auto aside = file_->keepDamaged();
        std::cerr << "bandora-free: " << loaded.problem << "; starting with empty preferences"
                  << (aside.empty() ? std::string() : "; the old file is kept as " + aside.string()) << '\n';
        return {};
    }

    struct FileLock {
        PreferencesFile::Lock lock;
        std::string failure;
    };

    /// Taken before the table's mutex, so that gets never wait while another process writes the file.
    /// Writers of this process wait for each other here too: the lock belongs to an open directory.
    FileLock lockFile() const {
        FileLock fileLock;
        if (file_) fileLock.lock = file_->lock(fileLock.failure);
        return fileLock;
    }

    /// Stores value under key and writes the file; answers what key held just before. Under the
    /// directory lock the file is read again first, so that values other processes have written since
    /// are kept, and what key held is what every process sees at this moment.
    std::optional<PreferencesFile::Value> replace(const std::string& key, PreferencesFile::Value value,
                                                  const FileLock& fileLock) {
        std::string failure = fileLock.failure;
        if (fileLock.lock.held()) {
            table_ = readFile();
            for (const auto& [unsavedKey, unsavedValue] : unsaved_) table_[unsavedKey] = unsavedValue;
        }
        std::optional<PreferencesFile::Value> previous;
        if (auto found = table_.find(key); found != table_.end()) previous = found->second;
        table_[key] = value;
        if (!file_) return previous;
        unsaved_[key] = std::move(value);
        if (failure.empty()) failure = file_->save(table_);
        if (failure.empty()) {
            unsaved_.clear();
        } else {
            std::error_code ec;
            bool hadFile = std::filesystem::exists(file_->path(), ec);
            std::cerr << "bandora-free: " << failure
                      << (hadFile
                              ? "; the previous file is kept"
                              : "; no preferences file is written, the values hold until the program ends")
                      << '\n';
        }
        return previous;
    }

    std::mutex mutex_;
    std::optional<PreferencesFile> file_;
    PreferencesFile::Table table_;
    /// Values set in this process that the file does not hold yet (their write failed).
    PreferencesFile::Table unsaved_;
};
/// Runs preference work for callers that must not wait on the disk or on other processes (the EDT):
/// one job at a time, in the order asked, on a thread of its own started at the first job.
class Worker : public Shutdown::Participant {
public:
    /// A job does its work and answers what is to run after it (its completion, may be empty).
    using Job = std::function<std::function<void()>()>;

    /// How long the process's exit waits for the job under way. The work may wait on another process's
    /// lock for as long as that process holds it; the exit does not.
    static constexpr std::chrono::seconds EXIT_WAIT{1};

    static Worker& instance() {
        // Never destroyed, like the table; the process's end closes it.
        static Worker* worker = [] {
            auto* made = new Worker();
            Shutdown::enlist(*made);
            return made;
        }();
        return *worker;
    }

    void add(Job job) {
        std::lock_guard<std::mutex> lock(mutex_);
        if (closed_) return;
        jobs_.push_back(std::move(job));
        if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
        changed_.notify_all();
    }

    void flush() {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [this] { return jobs_.empty() && !busy_; });
    }

private:
    /// Drops the jobs not yet started (like a process killed a moment earlier: nothing half done) and
    /// waits for the running one, at most EXIT_WAIT. Work still running after that is ended with the
    /// process: a save replaces the file by a rename, so the file holds the old or the new table. Its
    /// completion is dropped, since it would run while the process tears down what it reaches.
    void closeForExit() override {
        std::unique_lock<std::mutex> lock(mutex_);
        closed_ = true;
        jobs_.clear();
        if (thread_.joinable() && thread_.get_id() == std::this_thread::get_id()) return;
        changed_.wait_for(lock, EXIT_WAIT, [this] { return !busy_; });
    }

    void run() {
        pthread_setname_np(pthread_self(), "Preferences");
        for (;;) {
            Job job;
            {
                std::unique_lock<std::mutex> lock(mutex_);
                changed_.wait(lock, [this] { return !jobs_.empty(); });
                job = std::move(jobs_.front());
                jobs_.pop_front();
                busy_ = true;
            }
            guarded([&] {
                std::function<void()> completion = job();
                {
                    std::lock_guard<std::mutex> lock(mutex_);
                    if (closed_) return;
                }
                if (completion) completion();
            });
            {
                std::lock_guard<std::mutex> lock(mutex_);
                busy_ = false;
            }
            changed_.notify_all();
        }
    }

    template <typename Call>
    static void guarded(const Call& call) {
        try {
            call();
        } catch (const std::exception& e) {
            std::cerr << "bandora-free: uncaught exception in a completion of the preferences: " << e.what()
                      << '\n';
        } catch (...) {
            std::cerr << "bandora-free: uncaught exception in a completion of the preferences\n";
        }
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Job> jobs_;
    bool busy_ = false;
    bool closed_ = false;
    std::thread thread_;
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

bool Preferences::exchange(const std::string& key, bool value, bool defaultValue) {
    return Store::instance().exchange(key, value, defaultValue);
}

void Preferences::exchangeLater(const std::string& key, bool value, bool defaultValue,
                                std::function<void(bool previous)> done) {
    Worker::instance().add([key, value, defaultValue, done = std::move(done)]() -> std::function<void()> {
        bool previous = Store::instance().exchange(key, value, defaultValue);
        if (!done) return {};
        return [&done, previous] { done(previous); };
    });
}

void Preferences::flush() {
    Worker::instance().flush();
}

bool Preferences::has(const std::string& key) {
    return Store::instance().has(key);
}

}  // namespace kit
