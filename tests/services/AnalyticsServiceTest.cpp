#include "kit/services/AnalyticsService.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "kit/platform/Display.h"
#include "kit/services/NetworkManager.h"
#include "kit/services/Preferences.h"
#include "kit/services/PreferencesFile.h"
#include "tests/services/LoopbackServer.h"
#include "tests/services/RecordingRequest.h"
#include "tests/support/TestSupport.h"

using kit::AnalyticsService;
using servicetest::LoopbackServer;
using Fields = std::vector<std::pair<std::string, std::string>>;

namespace {

std::string decode(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size()) {
            out.push_back(static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16)));
            i += 2;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

Fields parseForm(const std::string& body) {
    Fields fields;
    std::size_t start = 0;
    while (start <= body.size() && !body.empty()) {
        std::size_t end = body.find('&', start);
        if (end == std::string::npos) end = body.size();
        std::string pair = body.substr(start, end - start);
        std::size_t eq = pair.find('=');
        fields.emplace_back(decode(pair.substr(0, eq)), decode(pair.substr(eq + 1)));
        start = end + 1;
    }
    return fields;
}

// Lower-case 8-4-4-4-12 hexadecimal groups, version 4, variant 10.
bool isRandomUuid(const std::string& text) {
    if (text.size() != 36) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        bool hex = (text[i] >= '0' && text[i] <= '9') || (text[i] >= 'a' && text[i] <= 'f');
        if (dash ? text[i] != '-' : !hex) return false;
    }
    return text[14] == '4' && std::string("89ab").find(text[19]) != std::string::npos;
}

class AnalyticsServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("BANDORA_PREFS_DIR", prefs_.path().c_str(), 1);
        ::setenv("BANDORA_NET_TIMEOUT_MS", "1500", 1);
        kit::Display::getInstance().setProperty("AppName", "Bandora Free");
        kit::Display::getInstance().setProperty("AppVersion", "1.7");
    }
    void TearDown() override { kit::NetworkManager::getInstance().shutdown(); }

    // Queues a request of its own after whatever analytics queued and waits for it: the queue runs in
    // order, so everything before it has been handled.
    static void drainQueue(const LoopbackServer& server) {
        auto marker = std::make_shared<servicetest::RecordingRequest>("marker");
        marker->setFailSilently(true);
        marker->setUrl(server.url("/marker"));
        kit::NetworkManager::getInstance().addToQueue(marker);
        ASSERT_NE(marker->waitForOutcome(), servicetest::RecordingRequest::Outcome::None);
    }

    testsupport::TempDir prefs_;
};

}  // namespace

TEST_F(AnalyticsServiceTest, EachVisitPostsOneScreenView) {
    LoopbackServer server(LoopbackServer::reply(200, "OK", ""));
    ::setenv("BANDORA_ANALYTICS_URL", server.url("/collect").c_str(), 1);
    AnalyticsService::init("UA-1234-5", "bandora.example");
    AnalyticsService::setAppsMode(true);
    EXPECT_TRUE(AnalyticsService::isEnabled());

    AnalyticsService::visit("BandoraFree Home page", "");
    AnalyticsService::visit("Type: PMR , channel: 3 , subchannel: 0", "");
    kit::Preferences::set("DeviceId__$", 300);
    AnalyticsService::visit("Clicked on Kelvaro", "");
    ASSERT_TRUE(server.waitForRequests(3));

    auto requests = server.requests();
    ASSERT_EQ(requests.size(), 3u);
    auto first = parseForm(requests[0].body);
    ASSERT_EQ(first.size(), 7u) << requests[0].body;
    const std::string cid = first[2].second;
    EXPECT_TRUE(isRandomUuid(cid)) << cid;
    EXPECT_EQ(first, (Fields{{"v", "1"},
                             {"tid", "UA-1234-5"},
                             {"cid", cid},
                             {"t", "screenview"},
                             {"an", "Bandora Free"},
                             {"av", "1.7"},
                             {"cd", "BandoraFree Home page"}}));
    EXPECT_EQ(parseForm(requests[1].body), (Fields{{"v", "1"},
                                                   {"tid", "UA-1234-5"},
                                                   {"cid", cid},
                                                   {"t", "screenview"},
                                                   {"an", "Bandora Free"},
                                                   {"av", "1.7"},
                                                   {"cd", "Type: PMR , channel: 3 , subchannel: 0"}}));
    EXPECT_EQ(parseForm(requests[2].body)[2], (std::pair<std::string, std::string>{"cid", "300"}));
    for (const auto& request : requests) {
        EXPECT_EQ(request.method, "POST");
        EXPECT_EQ(request.target, "/collect");
    }
    // The stand-in id is not stored: only the preferences the application sets are kept.
    EXPECT_EQ(kit::PreferencesFile(prefs_.path()).load().table,
              (kit::PreferencesFile::Table{{"DeviceId__$", std::int64_t{300}}}));
}

TEST_F(AnalyticsServiceTest, PageViewsOutsideAppsMode) {
    LoopbackServer server(LoopbackServer::reply(200, "OK", ""));
    ::setenv("BANDORA_ANALYTICS_URL", server.url("/collect").c_str(), 1);
    kit::Preferences::set("DeviceId__$", -5);
    AnalyticsService::init("UA-1", "bandora.example");
    AnalyticsService::visit("Frequency", "Channel");
    ASSERT_TRUE(server.waitForRequests(1));
    EXPECT_EQ(parseForm(server.requests()[0].body), (Fields{{"v", "1"},
                                                            {"tid", "UA-1"},
                                                            {"cid", "-5"},
                                                            {"t", "pageview"},
                                                            {"an", "Bandora Free"},
                                                            {"av", "1.7"},
                                                            {"dh", "bandora.example"},
                                                            {"dp", "Frequency"},
                                                            {"dr", "Channel"}}));
}

TEST_F(AnalyticsServiceTest, VisitsWithoutEndpointOrBeforeInitAreDropped) {
    LoopbackServer server(LoopbackServer::reply(200, "OK", ""));
    ::setenv("BANDORA_ANALYTICS_URL", server.url("/collect").c_str(), 1);
    AnalyticsService::visit("before init", "");
    EXPECT_FALSE(AnalyticsService::isEnabled());
    ::unsetenv("BANDORA_ANALYTICS_URL");
    AnalyticsService::init("UA-1", "bandora.example");
    AnalyticsService::setAppsMode(true);
    EXPECT_FALSE(AnalyticsService::isEnabled());
    AnalyticsService::visit("no endpoint", "");
    drainQueue(server);
    auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].target, "/marker");
}

TEST_F(AnalyticsServiceTest, FailuresAreSilent) {
    LoopbackServer failing(LoopbackServer::reply(500, "Internal Server Error", ""));
    LoopbackServer marker(LoopbackServer::reply(200, "OK", "12345678"));
    const std::string endpoints[] = {
        failing.url("/collect"),
        "http://127.0.0.1:" + std::to_string(LoopbackServer::closedPort()) + "/collect",
        "ftp://127.0.0.1/collect",
    };
    for (const auto& endpoint : endpoints) {
        SCOPED_TRACE(endpoint);
        ::setenv("BANDORA_ANALYTICS_URL", endpoint.c_str(), 1);
        AnalyticsService::init("UA-1", "bandora.example");
        testing::internal::CaptureStderr();
        AnalyticsService::visit("Channel", "");
        drainQueue(marker);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    }
    EXPECT_EQ(failing.requests().size(), 1u);
}

// The endpoint is a service address like any other: refused ones drop every visit after one line.
TEST_F(AnalyticsServiceTest, EndpointIsCheckedAsLibcurlReadsIt) {
    LoopbackServer server(LoopbackServer::reply(200, "OK", ""));
    LoopbackServer marker(LoopbackServer::reply(200, "OK", ""));
    const std::string hostPort = "127.0.0.1:" + std::to_string(server.port());
    const std::pair<std::string, bool> cases[] = {
        {"HTTP://" + hostPort + "/collect", true},
        {"http://localhost:1@" + hostPort + "/collect", false},
        {"http://" + hostPort + "/collect#x", false},
        {"ftp://" + hostPort + "/collect", false},
    };
    for (const auto& [endpoint, accepted] : cases) {
        SCOPED_TRACE(endpoint);
        ::setenv("BANDORA_ANALYTICS_URL", endpoint.c_str(), 1);
        testing::internal::CaptureStderr();
        AnalyticsService::init("UA-1", "bandora.example");
        std::string printed = testing::internal::GetCapturedStderr();
        EXPECT_EQ(AnalyticsService::isEnabled(), accepted);
        EXPECT_EQ(printed.empty(), accepted) << printed;
        AnalyticsService::visit("Channel", "");
        drainQueue(marker);
    }
    auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].target, "/collect");
}
