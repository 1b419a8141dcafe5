/*
 * Tests first-launch device registration against a local HTTP server. A launch sends one GET to
 * the configured address and clears the first-time flag before the request goes out. An eight-byte
 * reply of at least eight bytes is stored as the device id, while errors, short replies, failed
 * connections and refused addresses store nothing and show no dialog. The helpers read the same
 * preferences keys the app writes. The last test spawns helper processes that race on one
 * preferences directory and are released together through a pipe, to show that only one of them
 * registers.
 */
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <optional>

#include "kit/services/Preferences.h"
#include "kit/services/PreferencesFile.h"
#include "tests/app/AppHarness.h"

using apptest::AppHarness;
using apptest::HarnessOptions;
using servicetest::LoopbackServer;

// Passed to posix_spawn so the helper processes inherit this process's environment, including
// variables set with setenv by earlier steps.
extern char** environ;

namespace {

constexpr const char* FIRST_TIME = "kit_first_time_req";
// Preferences key of the stored device id; deviceId() reads it back.
constexpr const char* DEVICE_ID = "DeviceId__$";

// Returns nullopt when the key is absent, so "nothing stored" is told apart from a stored 0, which
// the default argument would otherwise give.
std::optional<std::int64_t> deviceId() {
    if (!kit::Preferences::has(DEVICE_ID)) return std::nullopt;
    return kit::Preferences::get(DEVICE_ID, std::int64_t{0});
}

// Builds a whole response with "Connection: close". Content-Length counts the string's bytes, so
// embedded NUL bytes in a binary body are counted too.
std::string ok(const std::string& body) {
    return "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\nConnection: close\r\n\r\n" + body;
}

// server.url("") gives the server's bare base address; an address with a path or query is refused,
// as RefusedRegistrationAddress shows.
HarnessOptions registeringWith(const LoopbackServer& server) {
    HarnessOptions options;
    options.recordVisits = false;
    options.registrationUrl = server.url("");
    return options;
}

TEST(Registration, FirstLaunchSendsOneGetWithTheSevenArgumentsAndStoresTheId) {
    // -1 means the handler never ran; otherwise 1 or 0 records whether the first-time flag was
    // still set when the request arrived.
    std::atomic<int> flagAtRequest{-1};
    LoopbackServer server([&](servicetest::Connection& connection, const servicetest::HttpRequest&) {
        flagAtRequest = kit::Preferences::get(FIRST_TIME, true) ? 1 : 0;
        // The explicit length 8 keeps the leading NUL bytes, which the C-string constructor would
        // stop at.
        connection.send(ok(std::string("\0\0\0\0\0\0\x01\x2c", 8)));
    });
    ::setenv("BANDORA_DEVELOPER_EMAIL", "dev@bandora.example", 1);
    AppHarness h(registeringWith(server));
    h.launch();
    h.drainNetwork();

    auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "GET");
    // Seven query arguments; the space and the '@' are percent-encoded and the last argument is
    // sent empty.
    EXPECT_EQ(requests[0].target,
              "/registerDeviceServlet?a=Bandora%20Free&b=f3a07c2e-1d9b-47e5-8c2f-0e5b9d7a13c4"
              "&by=dev%40bandora.example&p=org.example.bandorafree&v=1.7&pl=linux&u=");
    // 0 shows the flag was already cleared when the server received the request, not only after
    // the reply.
    EXPECT_EQ(flagAtRequest.load(), 0);
    EXPECT_FALSE(kit::Preferences::get(FIRST_TIME, true));
    EXPECT_EQ(deviceId(), std::optional<std::int64_t>(300));
    EXPECT_EQ(h.port().getCurrentDialog(), nullptr);

    // A return from the background is no new launch: nothing more is sent.
    h.port().enterBackground();
    // The round trip through background and foreground must not count as a launch, so the server's
    // request count stays at 1.
    h.port().enterForeground();
    h.drainNetwork();
    EXPECT_EQ(server.requests().size(), 1u);
}

// One reply body and the id it should leave in preferences; nullopt means no id is stored at all.
struct ReplyCase {
    const char* name;
    std::string body;
    std::optional<std::int64_t> stored;
};

// googletest calls this to print a parameter, so failure messages show the case name instead of
// raw body bytes.
void PrintTo(const ReplyCase& c, std::ostream* os) {
    *os << c.name;
}

class RegistrationReply : public testing::TestWithParam<ReplyCase> {};

// Each case is a first launch of its own installation (and its own process).
TEST_P(RegistrationReply, IsReadAsOneBigEndianSignedNumberOrIgnored) {
    LoopbackServer server(LoopbackServer::raw(ok(GetParam().body)));
    AppHarness h(registeringWith(server));
    h.launch();
    h.drainNetwork();
    // Whatever the reply, exactly one request is sent and the flag ends cleared.
    EXPECT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(deviceId(), GetParam().stored);
    EXPECT_FALSE(kit::Preferences::get(FIRST_TIME, true));
    EXPECT_EQ(h.port().getCurrentDialog(), nullptr);
}

// Each body is read as a signed big-endian number from its first eight bytes. TopBitSet is stored
// as -2, and TwelveBytes stores only its first eight bytes, ignoring the rest. FiveBytes and Empty
// are too short and store nothing.
INSTANTIATE_TEST_SUITE_P(
    Replies, RegistrationReply,
    testing::Values(ReplyCase{"TopBitSet", std::string("\xff\xff\xff\xff\xff\xff\xff\xfe", 8), -2},
                    ReplyCase{"TwelveBytes",
                              std::string("\x01\x02\x03\x04\x05\x06\x07\x08\xaa\xbb\xcc\xdd", 12),
                              0x0102030405060708},
                    ReplyCase{"FiveBytes", std::string("\x01\x02\x03\x04\x05", 5), std::nullopt},
                    ReplyCase{"Empty", std::string(), std::nullopt}),
    [](const testing::TestParamInfo<ReplyCase>& info) { return std::string(info.param.name); });

TEST(Registration, ErrorStatusStoresNothingAndShowsNothing) {
    // The body is eight bytes long, so only the 500 status keeps it from being stored.
    LoopbackServer server(LoopbackServer::reply(500, "Server Error", "12345678"));
    AppHarness h(registeringWith(server));
    h.launch();
    h.drainNetwork();
    EXPECT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(deviceId(), std::nullopt);
    EXPECT_EQ(h.port().getCurrentDialog(), nullptr);
}

TEST(Registration, WithoutNetworkNothingIsStoredAndTheFlagStaysCleared) {
    HarnessOptions options;
    options.recordVisits = false;
    // closedPort() gives a port with no listener, so the connection fails. The flag was cleared
    // before the attempt, so a later launch sends nothing, as
    // SecondLaunchOfTheInstallationSendsNothing shows.
    options.registrationUrl = "http://127.0.0.1:" + std::to_string(LoopbackServer::closedPort());
    AppHarness h(options);
    h.launch();
    h.drainNetwork();
    EXPECT_FALSE(kit::Preferences::get(FIRST_TIME, true));
    EXPECT_EQ(deviceId(), std::nullopt);
    EXPECT_EQ(h.port().getCurrentDialog(), nullptr);
}

// No registrationUrl is set. The flag is still cleared, and no id is stored.
TEST(Registration, UnconfiguredServiceFailsAtOnceAfterClearingTheFlag) {
    HarnessOptions options;
    options.recordVisits = false;
    AppHarness h(options);
    h.launch();
    h.drainNetwork();
    EXPECT_FALSE(kit::Preferences::get(FIRST_TIME, true));
    EXPECT_EQ(deviceId(), std::nullopt);
}

// Addresses whose text starts like this machine's but that the parser reads otherwise, or that name more
// than the service's base address: refused, so the server on this machine sees no connection at all.
class RefusedRegistrationAddress : public testing::TestWithParam<const char*> {};

TEST_P(RefusedRegistrationAddress, SendsNothing) {
    LoopbackServer server(LoopbackServer::raw(ok(std::string(8, '\x01'))));
    std::string address = GetParam();
    // Swaps the "PORT" placeholder for the live server's port, so a refusal can only come from the
    // address's form and not from an unreachable port.
    address.replace(address.find("PORT"), 4, std::to_string(server.port()));
    HarnessOptions options;
    options.recordVisits = false;
    options.registrationUrl = address;
    AppHarness h(options);
    testing::internal::CaptureStderr();
    h.launch();
    h.drainNetwork();
    std::string printed = testing::internal::GetCapturedStderr();
    // Zero connections means the address was rejected before any socket was opened, not after a
    // request failed.
    EXPECT_EQ(server.connectionCount(), 0);
    EXPECT_EQ(deviceId(), std::nullopt);
    // The printed refusal must name the environment variable that sets the address.
    EXPECT_NE(printed.find("BANDORA_REGISTRATION_URL"), std::string::npos) << printed;
}

// The index follows the order of the values at the instantiation below, so both lists must change
// together.
std::string refusedAddressName(const testing::TestParamInfo<const char*>& info) {
    const char* names[] = {"UserName", "Path", "Query"};
    return names[info.index];
}

INSTANTIATE_TEST_SUITE_P(Addresses, RefusedRegistrationAddress,
                         testing::Values("http://localhost:1@127.0.0.1:PORT", "http://127.0.0.1:PORT/base",
                                         "http://127.0.0.1:PORT/?x=1"),
                         refusedAddressName);

TEST(Registration, UnconfiguredFirstLaunchLoadsNoNetworkLibrary) {
    HarnessOptions options;
    options.recordVisits = false;
    AppHarness h(options);
    h.launch();
    h.drainNetwork();
    EXPECT_FALSE(kit::Preferences::get(FIRST_TIME, true));
    // With RTLD_NOLOAD, dlopen only finds a copy that is already loaded and loads nothing itself.
    // A null result therefore means nothing in this process has loaded the library.
    EXPECT_EQ(::dlopen("libcurl.so.4", RTLD_NOW | RTLD_NOLOAD), nullptr);
}

TEST(Registration, SecondLaunchOfTheInstallationSendsNothing) {
    LoopbackServer server(LoopbackServer::raw(ok(std::string(8, '\x01'))));
    testsupport::TempDir installation;
    auto options = registeringWith(server);
    // Both the harness options and the environment variable point at the same temporary
    // installation before the flag is written into it.
    options.preferencesDir = installation.path();
    ::setenv("BANDORA_PREFS_DIR", installation.path().c_str(), 1);
    kit::Preferences::set(FIRST_TIME, false);  // what the first launch left behind
    AppHarness h(options);
    h.launch();
    h.drainNetwork();
    // A flag already cleared in this installation means no request and no id.
    EXPECT_EQ(server.requests().size(), 0u);
    EXPECT_EQ(deviceId(), std::nullopt);
}

TEST(Registration, FirstLaunchesRacingInOneInstallationRegisterOnce) {
    constexpr int ROUNDS = 5;
    constexpr int LAUNCHES = 4;
    // One server serves every round, so its request log grows across rounds.
    LoopbackServer server(LoopbackServer::raw(ok(std::string(8, '\x01'))));
    const std::string url = server.url("");
    for (int round = 0; round < ROUNDS; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        testsupport::TempDir installation;
        int go[2];
        ASSERT_EQ(::pipe(go), 0);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // Every child reads the pipe's read end as stdin and has the write end closed. The
        // parent's copy of the write end is then the only one left, so end-of-file reaches all
        // children at once when the parent closes it.
        posix_spawn_file_actions_adddup2(&actions, go[0], STDIN_FILENO);
        posix_spawn_file_actions_addclose(&actions, go[1]);
        std::vector<pid_t> launches;
        for (int i = 0; i < LAUNCHES; ++i) {
            std::string program = FIRST_LAUNCH_HELPER;
            std::string dir = installation.path().string();
            char* argv[] = {program.data(), dir.data(), const_cast<char*>(url.c_str()), nullptr};
            pid_t pid = 0;
            ASSERT_EQ(posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ), 0);
            launches.push_back(pid);
        }
        posix_spawn_file_actions_destroy(&actions);
        ::close(go[0]);
        ::close(go[1]);  // every launch starts now
        for (pid_t pid : launches) {
            int status = 0;
            ::waitpid(pid, &status, 0);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        }
        // One new request per round, each from a fresh installation: after round 0 there is 1
        // request, after round 4 there are 5.
        EXPECT_EQ(server.requests().size(), static_cast<std::size_t>(round + 1));
        auto stored = kit::PreferencesFile(installation.path()).load();
        // The file must hold exactly the cleared flag and one id, with nothing written twice or
        // left over.
        EXPECT_EQ(stored.table, (kit::PreferencesFile::Table{{FIRST_TIME, false},
                                                             {DEVICE_ID, std::int64_t{0x0101010101010101}}}));
    }
}

}  // namespace
