#include "kit/services/NetworkManager.h"

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <map>

#include "kit/platform/Display.h"
#include "kit/services/Preferences.h"
#include "tests/services/LoopbackServer.h"
#include "tests/services/RecordingRequest.h"
#include "tests/services/TlsFront.h"
#include "tests/support/Process.h"
#include "tests/support/TestSupport.h"

using servicetest::LoopbackServer;
using servicetest::RecordingRequest;
using servicetest::TlsFront;
using Outcome = RecordingRequest::Outcome;

extern char** environ;

namespace {

const testsupport::TempDir& preferencesDir() {
    static testsupport::TempDir dir;
    return dir;
}

class NetworkManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("BANDORA_PREFS_DIR", preferencesDir().path().c_str(), 1);
        ::setenv("BANDORA_NET_CONNECT_TIMEOUT_MS", "1000", 1);
        ::setenv("BANDORA_NET_TIMEOUT_MS", "1500", 1);
        ::setenv("BANDORA_NET_MAX_RESPONSE_BYTES", "65536", 1);
    }
    // The settings are read when the network thread starts; stopping it lets the next test's apply.
    void TearDown() override { kit::NetworkManager::getInstance().shutdown(); }

    static std::shared_ptr<RecordingRequest> queue(const std::string& url,
                                                   const std::string& key = "DeviceId__$") {
        auto request = std::make_shared<RecordingRequest>(key);
        request->setPost(false);
        request->setFailSilently(true);
        request->setUrl(url);
        kit::NetworkManager::getInstance().addToQueue(request);
        return request;
    }
};

std::string bytes(std::initializer_list<int> values) {
    std::string out;
    for (int v : values) out.push_back(static_cast<char>(v));
    return out;
}

}  // namespace

// A refused address may hold a password; the default handlers' messages name the address without it.
TEST(ConnectionRequest, FailureMessagesLeaveOutAUserNameAndPassword) {
    struct Shown : kit::ConnectionRequest {
        using kit::ConnectionRequest::handleErrorResponseCode;
        using kit::ConnectionRequest::handleException;
    };
    const std::pair<std::string, std::string> cases[] = {
        {"http://user:secret@127.0.0.1:8080/r?x=a@b", "http://127.0.0.1:8080/r?x=a@b"},
        {"https://a@b:pw@register.example", "https://register.example"},
        {"https://register.example/r@x", "https://register.example/r@x"},
        {"not an address @ all", "not an address @ all"},
    };
    for (const auto& [url, shown] : cases) {
        SCOPED_TRACE(url);
        Shown request;
        request.setUrl(url);
        testing::internal::CaptureStderr();
        request.handleException(std::runtime_error("refused"));
        request.handleErrorResponseCode(403, "Forbidden");
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "bandora-free: " + shown +
                                                              " failed: refused\nbandora-free: " + shown +
                                                              " answered 403 Forbidden\n");
    }
}

TEST(ConnectionRequest, ListsEncodedArgumentsInTheOrderAdded) {
    kit::ConnectionRequest request;
    request.setUrl("https://register.example/registerDeviceServlet");
    request.addArgument("a", "Bandora Free");
    request.addArgument("b", "f3a07c2e-1d9b-47e5-8c2f-0e5b9d7a13c4");
    request.addArgument("by", "dev+radio@bandora.example");
    request.addArgument("p", "com.bandora.free");
    request.addArgument("v", "1.7");
    request.addArgument("pl", "linux");
    request.addArgument("u", "");
    EXPECT_EQ(request.createRequestURL(),
              "https://register.example/registerDeviceServlet?a=Bandora%20Free&b=f3a07c2e-1d9b-47e5-8c2f-"
              "0e5b9d7a13c4&by=dev%2Bradio%40bandora.example&p=com.bandora.free&v=1.7&pl=linux&u=");

    struct Case {
        std::string url;
        std::vector<std::pair<std::string, std::string>> arguments;
        bool post;
        std::string expectedUrl;
        std::string expectedArguments;
    };
    const Case cases[] = {
        {"http://h/q?x=1", {{"y", "2"}}, false, "http://h/q?x=1&y=2", "y=2"},
        {"http://h/p#frag", {{"y", "2"}}, false, "http://h/p?y=2", "y=2"},
        {"http://h/p", {}, false, "http://h/p", ""},
        {"http://h/p", {{"a", "1"}, {"b", "2"}, {"a", "3"}}, false, "http://h/p?a=3&b=2", "a=3&b=2"},
        {"http://h/p",
         {{"a&b=c", "100%"}, {"\xC3\xBC", "x\ny"}},
         true,
         "http://h/p",
         "a%26b%3Dc=100%25&%C3%BC=x%0Ay"},
        {"http://h/p", {{"k", "-._~ /?"}}, false, "http://h/p?k=-._~%20%2F%3F", "k=-._~%20%2F%3F"},
    };
    for (const auto& c : cases) {
        kit::ConnectionRequest r;
        r.setUrl(c.url);
        r.setPost(c.post);
        for (const auto& [name, value] : c.arguments) r.addArgument(name, value);
        EXPECT_EQ(r.createRequestURL(), c.expectedUrl) << c.url;
        EXPECT_EQ(r.getArgumentsString(), c.expectedArguments) << c.url;
    }
}

TEST_F(NetworkManagerTest, SendsGetAndPostAsBuilt) {
    LoopbackServer server(LoopbackServer::reply(200, "OK", bytes({0, 0, 0, 0, 0, 0, 1, 0x2C})));
    auto get = std::make_shared<RecordingRequest>("shape.get");
    get->setFailSilently(true);
    get->setUrl(server.url("/registerDeviceServlet"));
    get->addArgument("a", "Bandora Free");
    get->addArgument("u", "");
    auto post = std::make_shared<RecordingRequest>("shape.post");
    post->setPost(true);
    post->setFailSilently(true);
    post->setUrl(server.url("/collect"));
    post->addArgument("v", "1");
    post->addArgument("cd", "Type: PMR");
    kit::NetworkManager::getInstance().addToQueue(get);
    kit::NetworkManager::getInstance().addToQueue(post);
    ASSERT_EQ(get->waitForOutcome(), Outcome::Read);
    ASSERT_EQ(post->waitForOutcome(), Outcome::Read);

    auto requests = server.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].method, "GET");
    EXPECT_EQ(requests[0].target, "/registerDeviceServlet?a=Bandora%20Free&u=");
    EXPECT_EQ(requests[0].body, "");
    EXPECT_EQ(requests[1].method, "POST");
    EXPECT_EQ(requests[1].target, "/collect");
    EXPECT_EQ(requests[1].headers["content-type"], "application/x-www-form-urlencoded");
    EXPECT_EQ(requests[1].body, "v=1&cd=Type%3A%20PMR");
}

// Each reply or fault is handed to exactly one handler; only a complete 8-byte reply stores a value, and
// a silent request prints nothing.
TEST_F(NetworkManagerTest, FaultTable) {
    struct Case {
        std::string name;
        LoopbackServer::Behaviour behaviour;
        Outcome outcome;
        std::optional<std::int64_t> stored;
        std::string message;   // part of the failure's text, or the reason of an error status
        std::string url = "";  // when set, used instead of the server's address
    };
    std::string redirect =
        "HTTP/1.1 302 Found\r\nLocation: http://127.0.0.1:" + std::to_string(LoopbackServer::closedPort()) +
        "/x\r\nContent-Length: 0\r\n\r\n";
    const std::vector<Case> cases = {
        {"eight bytes", LoopbackServer::reply(200, "OK", bytes({0, 0, 0, 0, 0, 0, 1, 0x2C})), Outcome::Read,
         300, ""},
        {"twelve bytes", LoopbackServer::reply(200, "OK", bytes({0, 0, 0, 0, 0, 0, 1, 0x2D, 9, 9, 9, 9})),
         Outcome::Read, 301, ""},
        {"top bit set",
         LoopbackServer::reply(200, "OK", bytes({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE})),
         Outcome::Read, -2, ""},
        {"five bytes",
         LoopbackServer::reply(200, "OK", bytes({0, 0, 0, 1, 0x2C})),
         Outcome::Exception,
         {},
         "ended before"},
        {"empty body", LoopbackServer::reply(200, "OK", ""), Outcome::Exception, {}, "ended before"},
        {"HTTP 500",
         LoopbackServer::reply(500, "Internal Server Error", "12345678"),
         Outcome::ErrorCode,
         {},
         "Internal Server Error"},
        {"HTTP 404", LoopbackServer::reply(404, "Not Found", ""), Outcome::ErrorCode, {}, "Not Found"},
        {"garbage",
         LoopbackServer::raw(bytes({0, 0xFF, 'g', 'a', 'r', 'b', '\r', '\n', '\r', '\n'})),
         Outcome::Exception,
         {},
         "HTTP/0.9"},
        {"closed after accept", LoopbackServer::raw(""), Outcome::Exception, {}, "Empty reply"},
        {"endless stream", LoopbackServer::endless(), Outcome::Exception, {}, "larger than 65536"},
        {"announced too large",
         LoopbackServer::reply(200, "OK", std::string(70000, 'x')),
         Outcome::Exception,
         {},
         "larger than 65536"},
        {"never answers", LoopbackServer::silent(), Outcome::Exception, {}, "timed out"},
        {"one byte a second", LoopbackServer::drip(), Outcome::Exception, {}, "timed out"},
        {"redirect to http", LoopbackServer::raw(redirect), Outcome::Exception, {}, "leads to https only"},
        {"closed port",
         LoopbackServer::silent(),
         Outcome::Exception,
         {},
         "Couldn't connect",
         "http://127.0.0.1:" + std::to_string(LoopbackServer::closedPort()) + "/r"},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        LoopbackServer server(c.behaviour);
        std::string key = "id." + std::to_string(i);
        testing::internal::CaptureStderr();
        auto request = queue(c.url.empty() ? server.url("/registerDeviceServlet") : c.url, key);
        Outcome outcome = request->waitForOutcome();
        std::string printed = testing::internal::GetCapturedStderr();
        EXPECT_EQ(outcome, c.outcome) << request->message();
        EXPECT_EQ(printed, "");
        EXPECT_EQ(kit::Preferences::has(key), c.stored.has_value());
        if (c.stored) {
            EXPECT_EQ(kit::Preferences::get(key, 0), *c.stored);
        }
        EXPECT_NE(request->message().find(c.message), std::string::npos) << request->message();
        if (c.outcome == Outcome::ErrorCode) {
            EXPECT_EQ(request->code(), c.name == "HTTP 500" ? 500 : 404);
        }
    }
}

TEST_F(NetworkManagerTest, AddressesThatMustNotBeContactedFailAtOnce) {
    LoopbackServer server(LoopbackServer::reply(200, "OK", "12345678"));
    std::string hostPort = "127.0.0.1:" + std::to_string(server.port());
    const std::vector<std::string> urls = {"",
                                           "ftp://" + hostPort + "/x",
                                           "file:///etc/passwd",
                                           "gopher://" + hostPort,
                                           "//" + hostPort + "/x",
                                           hostPort + "/x"};
    for (const auto& url : urls) {
        SCOPED_TRACE(url);
        auto request = queue(url, "never");
        EXPECT_EQ(request->waitForOutcome(), Outcome::Exception);
    }
    EXPECT_EQ(server.connectionCount(), 0);
    EXPECT_FALSE(kit::Preferences::has("never"));
}

TEST_F(NetworkManagerTest, RunsRequestsOneAfterAnother) {
    // The first reply is held back; a second connection arriving meanwhile would show in openConnections.
    std::atomic<int> served{0};
    LoopbackServer* serverPointer = nullptr;
    std::atomic<int> mostOpen{0};
    LoopbackServer server([&](servicetest::Connection& connection, const servicetest::HttpRequest&) {
        if (served++ == 0) connection.waitForEnd(std::chrono::milliseconds(300));
        mostOpen = std::max(mostOpen.load(), serverPointer->openConnections());
        connection.send("HTTP/1.1 200 OK\r\nContent-Length: 8\r\nConnection: close\r\n\r\n12345678");
    });
    serverPointer = &server;
    auto first = queue(server.url("/1"), "first");
    auto second = queue(server.url("/2"), "second");
    ASSERT_EQ(second->waitForOutcome(), Outcome::Read);
    EXPECT_EQ(first->outcome(), Outcome::Read);
    EXPECT_EQ(mostOpen.load(), 1);
    auto requests = server.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].target, "/1");
    EXPECT_EQ(requests[1].target, "/2");
}

TEST_F(NetworkManagerTest, FaultyHandlerDoesNotStopTheQueue) {
    class Throwing : public kit::ConnectionRequest {
    protected:
        void readResponse(std::istream&) override { throw std::runtime_error("bad reply"); }
        void handleException(const std::exception& failure) override {
            throw std::runtime_error(std::string("again: ") + failure.what());
        }
    };
    LoopbackServer server(LoopbackServer::reply(200, "OK", "12345678"));
    auto throwing = std::make_shared<Throwing>();
    throwing->setUrl(server.url("/t"));
    // Refused before anything is sent; its handler's failure names the address without the password.
    auto refused = std::make_shared<Throwing>();
    refused->setUrl("http://user:secret@" + server.url("/t").substr(std::string("http://").size()));
    testing::internal::CaptureStderr();
    kit::NetworkManager::getInstance().addToQueue(throwing);
    kit::NetworkManager::getInstance().addToQueue(refused);
    auto after = queue(server.url("/after"), "after");
    EXPECT_EQ(after->waitForOutcome(), Outcome::Read);
    const std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_NE(
        printed.find("bandora-free: handleException of " + server.url("/t") + " raised: again: bad reply\n"),
        std::string::npos)
        << printed;
    EXPECT_NE(printed.find("again: a user name or password is not allowed"), std::string::npos) << printed;
    EXPECT_EQ(printed.find("secret"), std::string::npos) << printed;
}

TEST_F(NetworkManagerTest, HangingRequestLeavesTheEventThreadFree) {
    ::setenv("BANDORA_NET_TIMEOUT_MS", "60000", 1);
    LoopbackServer server(LoopbackServer::silent());
    auto request = queue(server.url("/hang"));
    ASSERT_TRUE(server.waitForConnections(1));

    std::atomic<bool> ran{false};
    kit::Display::getInstance().callSerially([&] { ran = true; });
    std::thread edt([&] {
        auto& queue = kit::Display::getInstance().getSerialQueue();
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!ran && std::chrono::steady_clock::now() < deadline) {
            if (auto task = queue.take()) {
                (*task)();
            } else {
                queue.waitForWork(std::chrono::milliseconds(50));
            }
        }
    });
    edt.join();
    EXPECT_TRUE(ran);
    EXPECT_EQ(request->outcome(), Outcome::None);
    EXPECT_EQ(server.openConnections(), 1);
}

TEST_F(NetworkManagerTest, ShutdownCancelsAHangingRequest) {
    ::setenv("BANDORA_NET_CONNECT_TIMEOUT_MS", "60000", 1);
    ::setenv("BANDORA_NET_TIMEOUT_MS", "60000", 1);
    LoopbackServer server(LoopbackServer::silent());
    auto request = queue(server.url("/hang"));
    auto queued = queue(server.url("/never"));
    ASSERT_TRUE(server.waitForConnections(1));

    auto start = std::chrono::steady_clock::now();
    kit::NetworkManager::getInstance().shutdown();
    // Far below the 60 s timeout: the request was cancelled, not waited for.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
    EXPECT_EQ(request->outcome(), Outcome::None);
    EXPECT_EQ(queued->outcome(), Outcome::None);
    EXPECT_EQ(server.connectionCount(), 1);
    // A request queued afterwards runs on a fresh thread.
    LoopbackServer answering(LoopbackServer::reply(200, "OK", "12345678"));
    EXPECT_EQ(queue(answering.url("/later"), "later")->waitForOutcome(), Outcome::Read);
}

TEST_F(NetworkManagerTest, ProcessExitCancelsAHangingRequest) {
    ::setenv("BANDORA_NET_CONNECT_TIMEOUT_MS", "60000", 1);
    ::setenv("BANDORA_NET_TIMEOUT_MS", "60000", 1);
    LoopbackServer server(LoopbackServer::silent());
    int toChild[2];
    int fromChild[2];
    ASSERT_EQ(::pipe(toChild), 0);
    ASSERT_EQ(::pipe(fromChild), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, toChild[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, fromChild[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, toChild[1]);
    posix_spawn_file_actions_addclose(&actions, fromChild[0]);
    std::string program = NETWORK_QUIT_HELPER;
    std::string url = server.url("/hang");
    char* argv[] = {program.data(), url.data(), nullptr};
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    ::close(toChild[0]);
    ::close(fromChild[1]);

    ASSERT_TRUE(server.waitForConnections(1));
    auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(::write(toChild[1], "x", 1), 1);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
    ::close(toChild[1]);
    std::string printed;
    char buffer[256];
    for (ssize_t n; (n = ::read(fromChild[0], buffer, sizeof buffer)) > 0;) printed.append(buffer, n);
    ::close(fromChild[0]);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(printed, "");
}

namespace {

// Runs the request helper on url (a POST when post is set) with extra environment entries; what it
// printed, "" when it failed.
std::string runRequestHelper(const std::string& url, const std::vector<std::string>& extraEnvironment,
                             bool post = false) {
    std::vector<std::string> entries(extraEnvironment);
    for (char** entry = environ; *entry != nullptr; ++entry) {
        std::string text = *entry;
        bool replaced = false;
        for (const auto& extra : extraEnvironment) {
            replaced = replaced || text.substr(0, text.find('=')) == extra.substr(0, extra.find('='));
        }
        if (!replaced) entries.push_back(text);
    }
    std::vector<char*> environment;
    for (auto& entry : entries) environment.push_back(entry.data());
    environment.push_back(nullptr);

    int fromChild[2];
    if (::pipe(fromChild) != 0) return "";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fromChild[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fromChild[0]);
    std::string program = NETWORK_REQUEST_HELPER;
    std::string address = url;
    std::string method = "post";
    char* argv[] = {program.data(), address.data(), post ? method.data() : nullptr, nullptr};
    pid_t pid = 0;
    int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environment.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(fromChild[1]);
    std::string printed;
    char buffer[256];
    for (ssize_t n; spawned == 0 && (n = ::read(fromChild[0], buffer, sizeof buffer)) > 0;)
        printed.append(buffer, n);
    ::close(fromChild[0]);
    int status = 0;
    if (spawned != 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return "";
    return printed;
}

}  // namespace

// The network library is loaded by the first request; where it cannot be, requests fail as network
// failures that say why, and nothing is sent.
TEST_F(NetworkManagerTest, AMissingNetworkLibraryFailsRequestsSayingWhy) {
    testsupport::TempDir brokenLibrary;
    std::ofstream(brokenLibrary.path() / "libcurl.so.4") << "not a library\n";
    struct Case {
        std::vector<std::string> environment;
        std::string printed;
        int connections;
    };
    const Case cases[] = {
        {{}, "readResponse\n", 1},
        {{"LD_LIBRARY_PATH=" + brokenLibrary.path().string()},
         "exception the network library cannot be loaded: " +
             (brokenLibrary.path() / "libcurl.so.4").string(),
         0},
    };
    for (const auto& c : cases) {
        LoopbackServer server(LoopbackServer::reply(200, "OK", "12345678"));
        std::string printed = runRequestHelper(server.url("/r"), c.environment);
        SCOPED_TRACE(printed);
        EXPECT_EQ(printed.substr(0, c.printed.size()), c.printed);
        EXPECT_EQ(server.connectionCount(), c.connections);
    }
}

namespace {

// The variables that send libcurl's requests through a proxy, all naming proxy, and none that exempts a
// host from it.
std::vector<std::string> proxyEnvironment(const LoopbackServer& proxy) {
    std::string address = proxy.url("");
    return {"http_proxy=" + address,
            "https_proxy=" + address,
            "ALL_PROXY=" + address,
            "all_proxy=" + address,
            "no_proxy=",
            "NO_PROXY="};
}

}  // namespace

// Plain http is allowed to this machine because nothing travels over a network: a proxy named by the
// environment must not carry such a request (the device details) away, nor answer it.
TEST_F(NetworkManagerTest, RequestsToThisMachineBypassTheProxy) {
    LoopbackServer proxy(LoopbackServer::reply(200, "OK", "proxied!"), "127.0.0.2");
    LoopbackServer server(LoopbackServer::reply(200, "OK", "12345678"));
    std::string port = std::to_string(server.port());
    const std::pair<std::string, std::string> cases[] = {
        {"http://127.0.0.1:" + port + "/r", "readResponse\n"},
        {"http://localhost:" + port + "/r", "readResponse\n"},
        // Nothing listens there: the request fails, but not through the proxy.
        {"http://[::1]:" + port + "/r", "exception "},
    };
    for (const auto& [url, printed] : cases) {
        SCOPED_TRACE(url);
        EXPECT_EQ(runRequestHelper(url, proxyEnvironment(proxy)).substr(0, printed.size()), printed);
    }
    EXPECT_EQ(server.requests().size(), 2u);
    EXPECT_EQ(proxy.connectionCount(), 0);
}

// The rule for what a request may reach holds wherever the request was built, not only for addresses
// read from the settings: a refused one fails saying why, before anything is sent.
TEST_F(NetworkManagerTest, RefusedAddressesFailWithoutNetworkActivity) {
    LoopbackServer proxy(LoopbackServer::reply(200, "OK", "proxied!"), "127.0.0.2");
    LoopbackServer server(LoopbackServer::reply(200, "OK", "12345678"));
    std::string hostPort = "127.0.0.1:" + std::to_string(server.port());
    const std::pair<std::string, std::string> cases[] = {
        {"http://register.example/r",
         "exception plain http is allowed only to this machine (localhost, 127.x.x.x, [::1]); use https\n"},
        {"http://user:secret@" + hostPort + "/r", "exception a user name or password is not allowed\n"},
        {"https://user@register.example/r", "exception a user name or password is not allowed\n"},
        {"http://" + hostPort + "/r#top", "exception a fragment (\"#...\") is not allowed\n"},
    };
    for (const auto& [url, printed] : cases) {
        SCOPED_TRACE(url);
        EXPECT_EQ(runRequestHelper(url, proxyEnvironment(proxy)), printed);
    }
    EXPECT_EQ(server.connectionCount(), 0);
    EXPECT_EQ(proxy.connectionCount(), 0);
}

namespace {

// Answers each target in replies with its raw reply, any other with 404. The replies may be filled in
// after the server starts, before anything asks it.
LoopbackServer::Behaviour routes(const std::map<std::string, std::string>& replies) {
    return [&replies](servicetest::Connection& connection, const servicetest::HttpRequest& request) {
        auto reply = replies.find(request.target);
        connection.send(reply != replies.end()
                            ? reply->second
                            : "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
    };
}

std::string redirectReply(int status, const std::string& location) {
    return "HTTP/1.1 " + std::to_string(status) + " Moved\r\nLocation: " + location +
           "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
}

const std::string EIGHT_BYTES = "HTTP/1.1 200 OK\r\nContent-Length: 8\r\nConnection: close\r\n\r\n12345678";

// A name that stands for another host: the kit takes only "localhost" itself for this machine, and the
// stand-in proxy, like libcurl should it ever be asked directly, finds it on this machine, so that
// nothing leaves the machine even when a hop's proxy choice is wrong.
constexpr const char* ELSEWHERE = "elsewhere.localhost";

// The helper inherits the settings: https hops (each a TLS handshake, slow under a sanitizer on a busy
// machine) get time enough, so that only a hang fails on time.
void allowSlowHandshakes() {
    ::setenv("BANDORA_NET_CONNECT_TIMEOUT_MS", "20000", 1);
    ::setenv("BANDORA_NET_TIMEOUT_MS", "20000", 1);
}

}  // namespace

// Every address a redirect leads to is a request of its own: a hop to another host goes through the
// proxy however the chain began, a hop to this machine never does, and the method and body follow the
// status as browsers have them.
TEST_F(NetworkManagerTest, EveryHopOfARedirectMakesItsOwnProxyChoice) {
    allowSlowHandshakes();
    struct Case {
        std::string start;  // a path on this machine ("/here/...") or elsewhere ("/elsewhere/...")
        bool post;
        int connects;     // CONNECTs the proxy sees, all for the other host
        std::string end;  // the path that answers last
        std::string method;
        std::string body;
    };
    const std::string form = "v=1&cd=Type%3A%20PMR";
    const Case cases[] = {
        {"/here/302", true, 1, "/elsewhere/end", "GET", ""},
        {"/here/303", true, 1, "/elsewhere/end", "GET", ""},
        {"/here/307", true, 1, "/elsewhere/end", "POST", form},
        {"/here/308", true, 1, "/elsewhere/end", "POST", form},
        {"/here/302", false, 1, "/elsewhere/end", "GET", ""},
        {"/elsewhere/307", true, 1, "/here/end", "POST", form},
        {"/elsewhere/301-localhost", true, 1, "/here/end", "GET", ""},
        // Relative, so on the same host, through the proxy again (the reply closed the tunnel).
        {"/elsewhere/308-relative", true, 2, "/elsewhere/end", "POST", form},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.start + (c.post ? " POST" : " GET"));
        std::map<std::string, std::string> replies;
        LoopbackServer here(routes(replies));
        LoopbackServer elsewhere(routes(replies));
        TlsFront elsewhereTls(elsewhere.port());
        LoopbackServer proxy(LoopbackServer::tunnel(), "127.0.0.2");
        const std::string elsewhereEnd = elsewhereTls.url(ELSEWHERE, "/elsewhere/end");
        for (int status : {302, 303, 307, 308}) {
            replies["/here/" + std::to_string(status)] = redirectReply(status, elsewhereEnd);
        }
        TlsFront hereTls(here.port());
        replies["/elsewhere/307"] = redirectReply(307, hereTls.url("127.0.0.1", "/here/end"));
        replies["/elsewhere/301-localhost"] = redirectReply(301, hereTls.url("localhost", "/here/end"));
        replies["/elsewhere/308-relative"] = redirectReply(308, "end");
        replies["/here/end"] = EIGHT_BYTES;
        replies["/elsewhere/end"] = EIGHT_BYTES;
        const bool fromHere = c.start.rfind("/here/", 0) == 0;
        const std::string start = fromHere ? here.url(c.start) : elsewhereTls.url(ELSEWHERE, c.start);

        EXPECT_EQ(runRequestHelper(start, proxyEnvironment(proxy), c.post), "readResponse\n");
        const auto connects = proxy.requests();
        EXPECT_EQ(connects.size(), static_cast<std::size_t>(c.connects));
        for (const auto& connect : connects) {
            EXPECT_EQ(connect.method + " " + connect.target,
                      "CONNECT " + std::string(ELSEWHERE) + ":" + std::to_string(elsewhereTls.port()));
        }
        const auto answered = (c.end.rfind("/here/", 0) == 0 ? here : elsewhere).requests();
        ASSERT_FALSE(answered.empty());
        EXPECT_EQ(answered.back().target, c.end);
        EXPECT_EQ(answered.back().method, c.method);
        EXPECT_EQ(answered.back().body, c.body);
    }
}

// A redirect to an address the rule refuses fails the request saying why, and nothing is sent there,
// neither directly nor through the proxy.
TEST_F(NetworkManagerTest, RedirectsToRefusedAddressesFailWithoutContactingThem) {
    allowSlowHandshakes();
    LoopbackServer target(LoopbackServer::reply(200, "OK", "12345678"));
    TlsFront targetTls(target.port());
    LoopbackServer proxy(LoopbackServer::tunnel(), "127.0.0.2");
    const std::string plainPort = std::to_string(target.port());
    const std::string tlsPort = std::to_string(targetTls.port());
    const std::string refused = "exception redirected to a refused address: ";
    const std::pair<std::string, std::string> cases[] = {
        {"http://" + std::string(ELSEWHERE) + ":" + plainPort + "/x",
         "plain http is allowed only to this machine (localhost, 127.x.x.x, [::1]); use https"},
        // Relative to the scheme of the plain http address that answered.
        {"//" + std::string(ELSEWHERE) + ":" + plainPort + "/x",
         "plain http is allowed only to this machine (localhost, 127.x.x.x, [::1]); use https"},
        {"https://user:secret@127.0.0.1:" + tlsPort + "/x", "a user name or password is not allowed"},
        {"https://user@" + std::string(ELSEWHERE) + ":" + tlsPort + "/x",
         "a user name or password is not allowed"},
        {"http://127.0.0.1:" + plainPort + "/x", "a redirect leads to https only"},
        {"ftp://127.0.0.1:" + plainPort + "/x", "only http and https are allowed"},
    };
    for (const auto& [location, reason] : cases) {
        SCOPED_TRACE(location);
        LoopbackServer start(LoopbackServer::raw(redirectReply(302, location)));
        EXPECT_EQ(runRequestHelper(start.url("/r"), proxyEnvironment(proxy)), refused + reason + "\n");
        EXPECT_EQ(start.connectionCount(), 1);
    }
    EXPECT_EQ(target.connectionCount(), 0);
    EXPECT_EQ(proxy.connectionCount(), 0);
}

// Five redirects in a row are followed; a sixth fails the request without being followed.
TEST_F(NetworkManagerTest, FollowsAtMostFiveRedirectsInARow) {
    allowSlowHandshakes();
    std::map<std::string, std::string> replies;
    LoopbackServer server(routes(replies));
    TlsFront tls(server.port());
    for (int hop = 0; hop < 6; ++hop) {
        replies["/hop/" + std::to_string(hop)] =
            redirectReply(302, tls.url("127.0.0.1", "/hop/" + std::to_string(hop + 1)));
    }
    replies["/hop/6"] = EIGHT_BYTES;
    EXPECT_EQ(runRequestHelper(server.url("/hop/1"), {}), "readResponse\n");
    EXPECT_EQ(server.requests().size(), 6u);
    EXPECT_EQ(runRequestHelper(server.url("/hop/0"), {}), "exception more than 5 redirects\n");
    auto requests = server.requests();
    ASSERT_EQ(requests.size(), 12u);
    EXPECT_EQ(requests.back().target, "/hop/5");
}

// A handler that never returns (one waiting on another process's preferences lock, say) must not keep
// the process from ending: the exit waits for it a bounded time only.
TEST_F(NetworkManagerTest, ExitEndsWhileAHandlerDoesNotReturn) {
    struct Stuck : kit::ConnectionRequest {
        void handleException(const std::exception&) override {
            started = true;
            for (;;) std::this_thread::sleep_for(std::chrono::hours(1));
        }
        std::atomic<bool> started{false};
    };
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        auto request = std::make_shared<Stuck>();
        kit::NetworkManager::getInstance().addToQueue(request);
        for (int i = 0; i < 30000 && !request->started; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        std::exit(request->started ? 0 : 4);
    }
    // A generous bound, only so that a hang fails the test instead of stalling it.
    int status = 0;
    const bool ended = testsupport::endsWithin(child, std::chrono::seconds(30), status);
    EXPECT_TRUE(ended) << "the exit waited for the handler";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}
