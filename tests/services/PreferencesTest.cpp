#include "kit/services/Preferences.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <future>
#include <mutex>
#include <random>
#include <thread>

#include "kit/services/PreferencesFile.h"
#include "tests/support/Process.h"
#include "tests/support/TestSupport.h"

using kit::Preferences;
using kit::PreferencesFile;

namespace {

std::vector<std::string> listDirectory(const std::filesystem::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

void writeFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string readFile(const std::filesystem::path& path) {
    auto bytes = testsupport::readFileBytes(path);
    return {bytes.begin(), bytes.end()};
}

// Each test case runs in a process of its own, so the table is first read from the directory set here.
class PreferencesTest : public ::testing::Test {
protected:
    void SetUp() override { ::setenv("BANDORA_PREFS_DIR", dir_.path().c_str(), 1); }
    std::filesystem::path file() const { return dir_.path() / PreferencesFile::FILE_NAME; }
    testsupport::TempDir dir_;
};

}  // namespace

TEST_F(PreferencesTest, StoresEveryTypeAndWritesAtEverySet) {
    EXPECT_TRUE(Preferences::get("kit_first_time_req", true));
    EXPECT_EQ(Preferences::get("DeviceId__$", 7), 7);
    EXPECT_EQ(Preferences::get("name", "none"), "none");
    EXPECT_FALSE(std::filesystem::exists(file()));

    Preferences::set("kit_first_time_req", false);
    EXPECT_FALSE(PreferencesFile(dir_.path()).load().table.empty());
    Preferences::set("DeviceId__$", std::int64_t{-9223372036854775807 - 1});
    Preferences::set("big", std::int64_t{9223372036854775807});
    const std::string awkward = std::string("a b\n%20\t\"=\xC3\xBC\0end", 16);
    Preferences::set("text", awkward);
    Preferences::set("empty", "");
    Preferences::set(" key with spaces\n", 1);

    EXPECT_FALSE(Preferences::get("kit_first_time_req", true));
    EXPECT_EQ(Preferences::get("DeviceId__$", 0), std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(Preferences::get("text", ""), awkward);
    EXPECT_TRUE(Preferences::has("empty"));
    EXPECT_FALSE(Preferences::has("absent"));
    // Asking with another type than the stored one gives the default.
    EXPECT_TRUE(Preferences::get("DeviceId__$", true));
    EXPECT_EQ(Preferences::get("text", 5), 5);
    // A value of another type replaces the old one.
    Preferences::set("big", "now text");
    EXPECT_EQ(Preferences::get("big", 0), 0);

    // What another process would read back.
    auto loaded = PreferencesFile(dir_.path()).load();
    ASSERT_EQ(loaded.problem, "");
    PreferencesFile::Table expected{
        {"kit_first_time_req", false},    {"DeviceId__$", std::numeric_limits<std::int64_t>::min()},
        {"big", std::string("now text")}, {"text", awkward},
        {"empty", std::string()},         {" key with spaces\n", std::int64_t{1}},
    };
    EXPECT_EQ(loaded.table, expected);
    EXPECT_EQ(listDirectory(dir_.path()), std::vector<std::string>{"preferences"});
}

TEST(PreferencesDirectory, FollowsTheSettingThenXdgThenHome) {
    struct Case {
        const char* prefsDir;
        const char* xdg;
        const char* home;
        std::string expected;
    };
    const Case cases[] = {
        {"/custom/dir", "/xdg", "/home/u", "/custom/dir"},
        {nullptr, "/xdg", "/home/u", "/xdg/bandora-free"},
        {"", "/xdg", "/home/u", "/xdg/bandora-free"},
        {nullptr, "relative/xdg", "/home/u", "/home/u/.config/bandora-free"},
        {nullptr, "", "/home/u", "/home/u/.config/bandora-free"},
        {nullptr, nullptr, "/home/u", "/home/u/.config/bandora-free"},
    };
    for (const auto& c : cases) {
        auto put = [](const char* name, const char* value) {
            value ? ::setenv(name, value, 1) : ::unsetenv(name);
        };
        put("BANDORA_PREFS_DIR", c.prefsDir);
        put("XDG_CONFIG_HOME", c.xdg);
        put("HOME", c.home);
        auto dir = Preferences::getDirectory();
        ASSERT_TRUE(dir);
        EXPECT_EQ(dir->string(), c.expected);
    }
}

TEST(PreferencesFile, DamagedTextIsRefusedWithItsReason) {
    PreferencesFile::Table table{{"a", true}, {"n", std::int64_t{-42}}, {"s", std::string("x y")}};
    const std::string good = PreferencesFile::serialize(table);
    EXPECT_EQ(good, "bandora-preferences 1\nb a 1\nl n -42\ns s x%20y\nend 3\n");
    EXPECT_EQ(PreferencesFile::parse(good), table);

    // Every truncation of a good file is noticed.
    for (std::size_t length = 0; length < good.size(); ++length) {
        EXPECT_THROW(PreferencesFile::parse(good.substr(0, length)), PreferencesFile::Damaged) << length;
    }
    const std::pair<std::string, std::string> garbled[] = {
        {"bandora-preferences 2\nend 0\n", "unknown header"},
        {"bandora-preferences 1\nend 1\n", "entry count"},
        {"bandora-preferences 1\nb a 1\nend 0\n", "entry count"},
        {"bandora-preferences 1\nend x\n", "end line"},
        {"bandora-preferences 1\nb a 1\n", "end line"},
        {"bandora-preferences 1\nx a 1\nend 1\n", "unknown entry type on line 2"},
        {"bandora-preferences 1\nb a 2\nend 1\n", "bad boolean on line 2"},
        {"bandora-preferences 1\nl a 12x\nend 1\n", "bad number on line 2"},
        {"bandora-preferences 1\nl a 9223372036854775808\nend 1\n", "bad number"},
        {"bandora-preferences 1\nl a \nend 1\n", "bad number"},
        {"bandora-preferences 1\ns a %G1\nend 1\n", "bad escape on line 2"},
        {"bandora-preferences 1\ns a %4\nend 1\n", "bad escape"},
        {"bandora-preferences 1\ns a x\ty\nend 1\n", "stray byte on line 2"},
        {"bandora-preferences 1\ns a x y\nend 1\n", "malformed entry on line 2"},
        {"bandora-preferences 1\nsa x\nend 1\n", "malformed entry"},
        {"bandora-preferences 1\nb a 1\nb a 0\nend 2\n", "repeated key on line 3"},
        {"bandora-preferences 1\nend 0\nend 0\n", "entry count"},
        {std::string("\x89PNG\r\n\x1a\n\0\0", 10), "end with a complete line"},
    };
    for (const auto& [text, reason] : garbled) {
        try {
            PreferencesFile::parse(text);
            ADD_FAILURE() << "accepted: " << text;
        } catch (const PreferencesFile::Damaged& damaged) {
            EXPECT_NE(std::string(damaged.what()).find(reason), std::string::npos) << damaged.what();
        }
    }
}

TEST_F(PreferencesTest, DamagedFileReadsAsEmptyWithOneWarningAndIsKept) {
    const std::string damaged = "bandora-preferences 1\nb kit_first_time_req 0\nl DeviceId__$ 30";
    writeFile(file(), damaged);
    testing::internal::CaptureStderr();
    EXPECT_TRUE(Preferences::get("kit_first_time_req", true));
    EXPECT_EQ(Preferences::get("DeviceId__$", 0), 0);
    std::string warning = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(warning.begin(), warning.end(), '\n'), 1) << warning;
    EXPECT_NE(warning.find("damaged"), std::string::npos) << warning;
    EXPECT_EQ(readFile(dir_.path() / "preferences.damaged"), damaged);

    Preferences::set("kit_first_time_req", false);
    EXPECT_EQ(PreferencesFile(dir_.path()).load().table,
              (PreferencesFile::Table{{"kit_first_time_req", false}}));
}

TEST_F(PreferencesTest, SomethingOtherThanAFileReadsAsEmptyWithoutWaiting) {
    struct Case {
        const char* name;
        void (*make)(const std::filesystem::path& path);
    };
    const Case cases[] = {
        {"fifo", [](const std::filesystem::path& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }},
        {"link to a fifo",
         [](const std::filesystem::path& path) {
             std::filesystem::path target = path;
             target += ".target";
             ASSERT_EQ(::mkfifo(target.c_str(), 0600), 0);
             std::filesystem::create_symlink(target, path);
         }},
        {"directory", [](const std::filesystem::path& path) { std::filesystem::create_directory(path); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a table read afresh, so each runs in a child process of its own.
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            c.make(file());
            std::filesystem::path aside = file();
            aside += ".damaged";
            testing::internal::CaptureStderr();
            // Reading a fifo would wait for a writer for ever; this writer only frees a reader stuck there,
            // so that the failure shows instead of a hang.
            auto reading = std::async(std::launch::async, [] { return Preferences::get("flag", true); });
            bool stuck = reading.wait_for(std::chrono::seconds(30)) != std::future_status::ready;
            if (stuck) ::close(::open(file().c_str(), O_WRONLY | O_NONBLOCK));
            bool value = reading.get();
            std::string warning = testing::internal::GetCapturedStderr();
            Preferences::set("flag", false);
            bool ok =
                !stuck && value && std::count(warning.begin(), warning.end(), '\n') == 1 &&
                warning.find("not a regular file") != std::string::npos &&
                std::filesystem::symlink_status(aside).type() != std::filesystem::file_type::not_found &&
                PreferencesFile(dir_.path()).load().table == PreferencesFile::Table{{"flag", false}};
            if (!ok) std::cerr << "stuck " << stuck << ", warning: " << warning;
            ::_exit(ok ? 0 : 1);
        }
        // Beyond the child's own 30 s for a stuck read, so that a hang fails the case instead of stalling it.
        int status = 0;
        EXPECT_TRUE(testsupport::endsWithin(child, std::chrono::seconds(60), status)) << "the child hung";
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        std::filesystem::remove_all(dir_.path());
        std::filesystem::create_directory(dir_.path());
    }
}

TEST_F(PreferencesTest, ProcessesExchangingAtOnceSeeTheOldValueExactlyOnceAndKeepEachOthersValues) {
    constexpr int ROUNDS = 10;
    constexpr int PROCESSES = 6;
    for (int round = 0; round < ROUNDS; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int go[2];
        int ready[2];
        int report[2];
        ASSERT_EQ(::pipe(go), 0);
        ASSERT_EQ(::pipe(ready), 0);
        ASSERT_EQ(::pipe(report), 0);
        std::vector<pid_t> children;
        for (int i = 0; i < PROCESSES; ++i) {
            pid_t child = ::fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                ::close(go[1]);
                ::close(ready[0]);
                ::close(report[0]);
                // Every child reads the table before any of them writes.
                bool firstLook = Preferences::get("first", true);
                (void)!::write(ready[1], "r", 1);
                ::close(ready[1]);
                char start = 0;
                (void)!::read(go[0], &start, 1);
                Preferences::set("child" + std::to_string(i), i);
                char answer = Preferences::exchange("first", false, true) ? 'T' : 'F';
                (void)!::write(report[1], &answer, 1);
                ::_exit(firstLook ? 0 : 1);
            }
            children.push_back(child);
        }
        ::close(go[0]);
        ::close(ready[1]);
        ::close(report[1]);
        // Until every child has had its first look (or is gone). The bounds here and below are generous,
        // only so that a hang fails the round instead of stalling it.
        pollfd readyEnd{ready[0], POLLIN, 0};
        for (char r = 0; ::poll(&readyEnd, 1, 30000) == 1 && ::read(ready[0], &r, 1) == 1;) {
        }
        ::close(ready[0]);
        ::close(go[1]);  // all start at once
        for (pid_t child : children) {
            int status = 0;
            EXPECT_TRUE(testsupport::endsWithin(child, std::chrono::seconds(30), status)) << "a child hung";
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        }
        // Every writer has ended: the answers are all in the pipe.
        std::string answers;
        char answer = 0;
        while (::read(report[0], &answer, 1) == 1) answers.push_back(answer);
        ::close(report[0]);
        EXPECT_EQ(answers.size(), static_cast<std::size_t>(PROCESSES));
        EXPECT_EQ(std::count(answers.begin(), answers.end(), 'T'), 1) << answers;

        auto loaded = PreferencesFile(dir_.path()).load();
        ASSERT_EQ(loaded.problem, "");
        PreferencesFile::Table expected{{"first", false}};
        for (int i = 0; i < PROCESSES; ++i) expected["child" + std::to_string(i)] = std::int64_t{i};
        EXPECT_EQ(loaded.table, expected);
        std::filesystem::remove(file());
    }
}

// Whether some lock request on the inode waits, as /proc/locks lists it ("->" before a blocked one).
bool lockRequestWaits(ino_t inode) {
    std::ifstream locks("/proc/locks");
    const std::string mark = ":" + std::to_string(inode) + " ";
    for (std::string line; std::getline(locks, line);) {
        if (line.find("->") != std::string::npos && line.find(mark) != std::string::npos) return true;
    }
    return false;
}

TEST_F(PreferencesTest, ReadsDoNotWaitWhileAnotherProcessWrites) {
    Preferences::set("value", 1);
    // Another writer in the middle of its write holds the folder's lock (a second open of the folder
    // is to the lock what another process is).
    int other = ::open(dir_.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(other, 0);
    ASSERT_EQ(::flock(other, LOCK_EX), 0);
    std::thread writer([] { Preferences::set("value", 2); });
    struct stat info {};
    ASSERT_EQ(::stat(dir_.path().c_str(), &info), 0);
    for (int i = 0; i < 30000 && !lockRequestWaits(info.st_ino); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));

    auto reading = std::async(std::launch::async, [] { return Preferences::get("value", 0); });
    bool answered = reading.wait_for(std::chrono::seconds(30)) == std::future_status::ready;
    ::close(other);
    writer.join();
    EXPECT_TRUE(answered);
    EXPECT_EQ(reading.get(), 1);
    EXPECT_EQ(Preferences::get("value", 0), 2);
    EXPECT_EQ(PreferencesFile(dir_.path()).load().table,
              (PreferencesFile::Table{{"value", std::int64_t{2}}}));
}

TEST_F(PreferencesTest, ExchangeLaterRunsOffTheCallingThreadInOrder) {
    std::vector<bool> seen;
    std::mutex mutex;
    const std::thread::id caller = std::this_thread::get_id();
    bool offCaller = true;
    auto record = [&](bool previous) {
        std::lock_guard<std::mutex> lock(mutex);
        seen.push_back(previous);
        offCaller = offCaller && std::this_thread::get_id() != caller;
    };
    Preferences::exchangeLater("flag", false, true, record);
    Preferences::exchangeLater("flag", true, true, record);
    Preferences::exchangeLater("flag", true, false, record);
    Preferences::flush();
    EXPECT_EQ(seen, (std::vector<bool>{true, false, true}));
    EXPECT_TRUE(offCaller);
    EXPECT_TRUE(Preferences::get("flag", false));
    EXPECT_EQ(PreferencesFile(dir_.path()).load().table, (PreferencesFile::Table{{"flag", true}}));
}

TEST_F(PreferencesTest, EmptyFileReadsAsEmpty) {
    writeFile(file(), "");
    testing::internal::CaptureStderr();
    EXPECT_FALSE(Preferences::has("anything"));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("empty"), std::string::npos);
}

TEST_F(PreferencesTest, OversizedFileIsNotRead) {
    {
        std::ofstream out(file(), std::ios::binary);
        out << "bandora-preferences 1\n";
        out << std::string(PreferencesFile::MAX_FILE_BYTES, 'x');
    }
    testing::internal::CaptureStderr();
    EXPECT_FALSE(Preferences::has("x"));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("larger than"), std::string::npos);
}

TEST_F(PreferencesTest, StaleTemporariesAreRemovedAtStart) {
    // A process that has exited: its pid is free (and would have to be reused within this test to count
    // as alive).
    pid_t dead = ::fork();
    if (dead == 0) ::_exit(0);
    int status = 0;
    ASSERT_TRUE(testsupport::endsWithin(dead, std::chrono::seconds(30), status));
    const std::string stale = "preferences.tmp." + std::to_string(dead) + ".AbC123";
    const std::string live = "preferences.tmp." + std::to_string(::getppid()) + ".XyZ789";
    const std::string own = "preferences.tmp." + std::to_string(::getpid()) + ".Own000";
    for (const auto& name : {stale, live, own, std::string("unrelated.tmp.1.x")})
        writeFile(dir_.path() / name, "x");
    writeFile(file(), PreferencesFile::serialize({{"kept", true}}));

    EXPECT_TRUE(Preferences::get("kept", false));
    auto names = listDirectory(dir_.path());
    std::vector<std::string> expected{"preferences", live, "unrelated.tmp.1.x"};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names, expected);
}

TEST_F(PreferencesTest, FailedWriteKeepsTheOldFile) {
    Preferences::set("value", "old");
    const std::string before = readFile(file());

    // A file size limit makes the write of the temporary fail part way, even for root.
    rlimit original{};
    ::getrlimit(RLIMIT_FSIZE, &original);
    auto oldHandler = ::signal(SIGXFSZ, SIG_IGN);
    rlimit tight = original;
    tight.rlim_cur = 200;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &tight), 0);
    testing::internal::CaptureStderr();
    Preferences::set("value", std::string(5000, 'n'));
    std::string warning = testing::internal::GetCapturedStderr();
    ::setrlimit(RLIMIT_FSIZE, &original);
    ::signal(SIGXFSZ, oldHandler);

    EXPECT_NE(warning.find("previous file is kept"), std::string::npos) << warning;
    EXPECT_EQ(readFile(file()), before);
    EXPECT_EQ(listDirectory(dir_.path()), std::vector<std::string>{"preferences"});
    // The process goes on with the value it was given.
    EXPECT_EQ(Preferences::get("value", ""), std::string(5000, 'n'));
}

// What a failed write says depends on whether a file was there to keep: a first launch has none.
TEST_F(PreferencesTest, FailedWriteSaysWhatHappenedToTheFile) {
    struct Case {
        bool previousFile;
        const char* says;
    };
    const Case cases[] = {
        {true, "; the previous file is kept\n"},
        {false, "; no preferences file is written, the values hold until the program ends\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.previousFile);
        // Each case needs a table read afresh, so each runs in a child process of its own.
        std::filesystem::remove(file());
        if (c.previousFile) {
            ASSERT_EQ(PreferencesFile(dir_.path()).save({{"value", true}}), "");
        }
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // A file size limit makes the write of the temporary fail, even for root.
            ::signal(SIGXFSZ, SIG_IGN);
            rlimit tight{0, 0};
            ::getrlimit(RLIMIT_FSIZE, &tight);
            tight.rlim_cur = 10;
            ::setrlimit(RLIMIT_FSIZE, &tight);
            // A pipe rather than a captured file: the limit applies to files only.
            int pipeEnds[2];
            if (::pipe(pipeEnds) != 0) ::_exit(2);
            int original = ::dup(STDERR_FILENO);
            ::dup2(pipeEnds[1], STDERR_FILENO);
            Preferences::set("value", false);
            ::dup2(original, STDERR_FILENO);
            ::close(pipeEnds[1]);
            std::string warning;
            char buffer[512];
            for (ssize_t n; (n = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;) warning.append(buffer, n);
            bool ok = warning.size() > std::strlen(c.says) &&
                      warning.compare(warning.size() - std::strlen(c.says), std::string::npos, c.says) == 0 &&
                      warning.find('\n') == warning.size() - 1;
            if (!ok) std::cerr << warning;
            ::_exit(ok ? 0 : 1);
        }
        int status = 0;
        EXPECT_TRUE(testsupport::endsWithin(child, std::chrono::seconds(30), status)) << "the child hung";
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        EXPECT_EQ(std::filesystem::exists(file()), c.previousFile);
    }
}

namespace {

std::string crashValue(std::int64_t round) {
    // Large enough that a kill often lands inside a write; the two alternating shapes differ in length.
    return std::string(40000 + (round % 2) * 7000, static_cast<char>('a' + round % 2)) + ':' +
           std::to_string(round);
}

// Child: continues from the number in the file, writing the next values for ever and reporting each
// completed set on the pipe.
[[noreturn]] void writeForever(int report) {
    std::int64_t round = Preferences::get("round", 0);
    for (;;) {
        ++round;
        Preferences::set("value", crashValue(round));
        Preferences::set("round", round);
        (void)!::write(report, &round, sizeof round);
    }
}

}  // namespace

TEST_F(PreferencesTest, KillAtRandomMomentsLeavesTheOldOrTheNewValue) {
    PreferencesFile prefsFile(dir_.path());
    ASSERT_EQ(
        prefsFile.save(
            {{"fixed", std::string("untouched")}, {"round", std::int64_t{0}}, {"value", crashValue(0)}}),
        "");
    const unsigned seed = std::random_device()();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> delayUs(0, 20000);

    std::int64_t lastKnown = 0;
    for (int kill = 0; kill < 30; ++kill) {
        int report[2];
        ASSERT_EQ(::pipe(report), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(report[0]);
            writeForever(report[1]);
        }
        ::close(report[1]);
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        std::int64_t completed = lastKnown;
        for (std::int64_t r; ::read(report[0], &r, sizeof r) == sizeof r;) completed = r;
        ::close(report[0]);

        // The child sets "value" then "round": the file holds the state after the last completed pair,
        // or one set further (killed after a rename but before its report).
        auto loaded = prefsFile.load();
        ASSERT_EQ(loaded.problem, "") << "after kill " << kill;
        auto round = std::get<std::int64_t>(loaded.table.at("round"));
        auto value = std::get<std::string>(loaded.table.at("value"));
        EXPECT_EQ(std::get<std::string>(loaded.table.at("fixed")), "untouched");
        EXPECT_TRUE(round == completed || round == completed + 1) << round << " after " << completed;
        EXPECT_TRUE(value == crashValue(round) || value == crashValue(round + 1)) << "kill " << kill;
        EXPECT_EQ(loaded.table.size(), 3u);
        lastKnown = round;
    }
    // The next start clears what the kills left behind.
    pid_t reader = ::fork();
    if (reader == 0) ::_exit(Preferences::get("fixed", "") == "untouched" ? 0 : 1);
    int status = 0;
    EXPECT_TRUE(testsupport::endsWithin(reader, std::chrono::seconds(30), status)) << "the reader hung";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(listDirectory(dir_.path()), std::vector<std::string>{"preferences"});
}

// The first-launch step waits on the folder's lock, which another process holds and never gives back;
// the process exits meanwhile. Its exit must still end, without the step's completion, and the file
// stays as it was.
TEST_F(PreferencesTest, ExitEndsWhileAnotherProcessHoldsTheLockAndAnExchangeWaitsOnIt) {
    ASSERT_EQ(PreferencesFile(dir_.path()).save({{"kept", std::string("old")}}), "");
    const std::string before = readFile(file());
    int holder = ::open(dir_.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(holder, 0);
    ASSERT_EQ(::flock(holder, LOCK_EX), 0);
    struct stat info {};
    ASSERT_EQ(::stat(dir_.path().c_str(), &info), 0);

    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The child's copy of the descriptor shares the holder's lock; the holder keeps it.
        ::close(holder);
        Preferences::exchangeLater("kit_first_time_req", false, true, [](bool) { ::_exit(3); });
        for (int i = 0; i < 30000 && !lockRequestWaits(info.st_ino); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        std::exit(lockRequestWaits(info.st_ino) ? 0 : 4);
    }
    // A generous bound, only so that a hang fails the test instead of stalling it.
    int status = 0;
    const bool ended = testsupport::endsWithin(child, std::chrono::seconds(30), status);
    ::close(holder);
    EXPECT_TRUE(ended) << "the exit waited for the lock";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(readFile(file()), before);
}
