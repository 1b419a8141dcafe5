#include "kit/platform/UrlLauncher.h"

#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "tests/support/TestSupport.h"

using kit::UrlLauncher;

namespace {

// A stand-in xdg-open, first on PATH, that records its arguments NUL-terminated, what its stdin is and
// whether it inherited descriptor 57.
class RecordingOpener {
public:
    RecordingOpener() {
        std::filesystem::create_directories(bin());
        std::filesystem::create_directories(records());
        std::ofstream(bin() / "xdg-open")
            << "#!/bin/sh\n"
               "out=\"$RECORD_DIR/$$\"\n"
               "printf '%s\\0' \"$@\" > \"$out.part\"\n"
               "{ readlink /proc/$$/fd/0; [ -e /proc/$$/fd/57 ] && echo leaked; } > \"$out.stdin\"\n"
               "mv \"$out.part\" \"$out.call\"\n";
        ::chmod((bin() / "xdg-open").c_str(), 0755);
        const char* path = std::getenv("PATH");
        ::setenv("PATH", (bin().string() + ":" + (path ? path : "/usr/bin:/bin")).c_str(), 1);
        ::setenv("RECORD_DIR", records().c_str(), 1);
    }

    std::filesystem::path bin() const { return dir_.path() / "bin"; }
    std::filesystem::path records() const { return dir_.path() / "records"; }
    const std::filesystem::path& root() const { return dir_.path(); }

    /// The argument bytes of every finished call, once count calls have finished (bounded wait).
    std::vector<std::string> waitForCalls(std::size_t count) const {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        std::vector<std::string> calls;
        for (;;) {
            calls.clear();
            for (const auto& entry : std::filesystem::directory_iterator(records())) {
                if (entry.path().extension() != ".call") continue;
                auto bytes = testsupport::readFileBytes(entry.path());
                calls.emplace_back(bytes.begin(), bytes.end());
                auto stdinBytes = testsupport::readFileBytes(
                    std::filesystem::path(entry.path()).replace_extension(".stdin"));
                EXPECT_EQ(std::string(stdinBytes.begin(), stdinBytes.end()), "/dev/null\n");
            }
            if (calls.size() >= count || std::chrono::steady_clock::now() > deadline) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        std::sort(calls.begin(), calls.end());
        return calls;
    }

private:
    testsupport::TempDir dir_;
};

}  // namespace

TEST(UrlLauncher, PassesHostileUrlsAsOneArgumentByteForByte) {
    RecordingOpener opener;
    const std::string marker = (opener.root() / "pwned").string();
    const std::vector<std::string> urls = {
        "http://kelvaro.example/?referrer=bandoraApp", "HTTPS://Shop.Example/A",
        "http://x/$(touch${IFS}" + marker + ")",       "https://x/`touch${IFS}" + marker + "`",
        "http://x/;touch${IFS}" + marker + ";",        "https://x/a|b>c<d&e&&f||g",
        "http://x/'single'\"double\"\\back",           "https://x/*?[a-z]{1,2}~user/$HOME/%00%0A%20",
        "http://x/" + std::string(3000, 'a'),
    };
    // A descriptor the application holds open must not reach the browser.
    ASSERT_EQ(::dup2(STDERR_FILENO, 57), 57);
    for (const auto& url : urls) EXPECT_TRUE(UrlLauncher::open(url)) << url;
    ::close(57);
    auto calls = opener.waitForCalls(urls.size());
    std::vector<std::string> expected;
    for (const auto& url : urls) expected.push_back(url + '\0');
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(calls, expected);
    EXPECT_FALSE(std::filesystem::exists(marker));
}

TEST(UrlLauncher, NeverStartsDisallowedUrls) {
    RecordingOpener opener;
    const std::string refused[] = {
        "",
        "-http://x/",
        "--help",
        "file:///etc/passwd",
        "javascript:alert(1)",
        "ftp://x/",
        "mailto:a@b.example",
        "data:text/html,hi",
        "//x/",
        "x-http://x/",
        "http:/x",
        "http://x/a b",
        "http://x/a\tb",
        "http://x/a\nb",
        "http://x/a\rb",
        std::string("http://x/a\0b", 12),
        "http://x/a\x7f",
        "http://x/\x1b[31m",
        "http://x/\xC3\xBC",
        " http://x/",
    };
    for (const auto& url : refused) {
        EXPECT_FALSE(UrlLauncher::isAllowed(url)) << url;
        EXPECT_FALSE(UrlLauncher::open(url)) << url;
    }
    // A call after them all: once it is recorded, any earlier start would have been recorded too.
    ASSERT_TRUE(UrlLauncher::open("https://after.example/"));
    EXPECT_EQ(opener.waitForCalls(1), std::vector<std::string>{std::string("https://after.example/") + '\0'});
}

// A port blocks the termination signals in its threads to take them on a thread of its own, and ignores
// SIGPIPE so that a write to a lost display connection fails instead of ending it: the browser must
// inherit neither, or it could not be ended as usual. A signal the program was started with ignored
// (SIGHUP under nohup) stays ignored, as a shell passes it on.
TEST(UrlLauncher, TheBrowserStartsWithTheSignalsAsUsual) {
    testsupport::TempDir dir;
    std::filesystem::create_directories(dir.path() / "bin");
    std::filesystem::create_symlink(SIGNAL_REPORTING_OPENER, dir.path() / "bin" / "xdg-open");
    ::setenv("PATH", (dir.path() / "bin").c_str(), 1);
    ::setenv("RECORD_DIR", dir.path().c_str(), 1);
    sigset_t termination;
    sigemptyset(&termination);
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) sigaddset(&termination, signal);
    ASSERT_EQ(::pthread_sigmask(SIG_BLOCK, &termination, nullptr), 0);
    ::signal(SIGPIPE, SIG_IGN);
    ::signal(SIGHUP, SIG_IGN);
    ASSERT_TRUE(UrlLauncher::open("https://x.example/"));
    const auto report = dir.path() / "signals";
    for (int i = 0; i < 2000 && !std::filesystem::exists(report); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const auto bytes = testsupport::readFileBytes(report);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "blocked:\nignored: " + std::to_string(SIGHUP) + "\n");
}

TEST(UrlLauncher, ReportsAMissingOpener) {
    testsupport::TempDir empty;
    ::setenv("PATH", empty.path().c_str(), 1);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(UrlLauncher::open("https://x.example/"));
    EXPECT_FALSE(UrlLauncher::open("file:///etc/passwd"));
    // One line each, under the program's name like every other line it prints.
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "bandora-free: cannot start xdg-open: No such file or directory\n"
              "bandora-free: refusing to open a URL that is not a plain http or https address\n");
}
