/*
 * Sends log lines through the real Qt HTTP transport to an HTTPS server on loopback and checks
 * both ends: the form the server received and the lines traced locally. The fixture lends its
 * transport to the shared Logger and takes it back after each test. Sending is asynchronous, so
 * the tests wait for a request or a trace line before they check anything.
 */
#include "app/FreshProcess.h"
#include "platform/qt/QtHttpTransport.h"
#include "utilities/Config.h"
#include "utilities/Debug.h"
#include "utilities/GlobalConfig.h"
#include "utilities/Logger.h"

#include "support/LoopbackHttpsServer.h"
#include "support/TestCa.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace roulette {
namespace {

using test::LoopbackHttpsServer;
using test::TestCa;
using test::waitUntil;

constexpr const char* kLogPath = "/player/logging.jsp";

// The remote log over the real transport against a casino logging page on loopback.
class LoggerLoopbackTest : public testing::Test {
protected:
    void SetUp() override {
        GlobalConfig::USER_ID = "u42";
        // The plus sign is deliberate: in a form body a bare plus reads as a space, so the value
        // arrives intact only if it was escaped.
        GlobalConfig::CASINO_ID = "c+7";
        server.route(kLogPath, [](const LoopbackHttpsServer::Request&) {
            return LoopbackHttpsServer::Response{.body = "<ok/>"};
        });
        Logger::getInstance().setTransport(&transport);
        Debug::setStandardErrorEnabled(false);
        Debug::setSink([this](const std::string& line) { trace.push_back(line); });
    }
    void TearDown() override {
        // The Logger is a singleton that outlives the fixture, so the pointer to the fixture's
        // transport is cleared before that member is destroyed.
        Logger::getInstance().setTransport(nullptr);
        Debug::setSink({});
    }
    [[nodiscard]] bool traced(const std::string& line) const {
        return std::find(trace.begin(), trace.end(), line) != trace.end();
    }

    FreshProcess fresh;
    LoopbackHttpsServer server;
    QtHttpTransport transport{TestCa::instance().caFile()};
    std::vector<std::string> trace;
};

TEST_F(LoggerLoopbackTest, PostsTheFourFormVariables) {
    // An unescaped ampersand would split the message into a further variable and an unescaped plus
    // would turn into a space. The count of four and the exact `action` below catch both.
    Logger::getInstance().updateLog(server.url(kLogPath), "ROULETTE", "77", "BETS ACCEPTED & PAID 1+1");
    ASSERT_TRUE(waitUntil([&] { return server.requests().size() == 1; }));
    const auto& request = server.requests().front();
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.path, kLogPath);
    EXPECT_EQ(request.form.size(), 4u);
    EXPECT_EQ(request.form.at("action"), "ROULETTE BETS ACCEPTED & PAID 1+1");
    EXPECT_EQ(request.form.at("id"), "77");
    EXPECT_EQ(request.form.at("user_id"), "u42");
    EXPECT_EQ(request.form.at("casino_id"), "c+7");
    EXPECT_TRUE(traced("[LOG] ROULETTE - BETS ACCEPTED & PAID 1+1"));
}

TEST_F(LoggerLoopbackTest, ConfigLogGoesToTheRewrittenLoggingPage) {
    GlobalConfig::GAME = "roulette";
    // The port differs from run to run, so the server path is set here, before the call to
    // mobile() and the logging that depends on it.
    GlobalConfig::SERVER_PATH = "https://127.0.0.1:" + std::to_string(server.port());
    GlobalConfig::mobile();
    Config::log("BETS SENT");
    ASSERT_TRUE(waitUntil([&] { return server.requests().size() == 1; }));
    // The game is set in lower case and arrives in capitals.
    EXPECT_EQ(server.requests().front().form.at("action"), "ROULETTE BETS SENT");
    EXPECT_EQ(server.requests().front().form.at("id"), "");
}

TEST_F(LoggerLoopbackTest, EmptyAddressSendsNothing) {
    Logger::getInstance().updateLog("", "ROULETTE", "77", "BETS ACCEPTED");
    // A line to the real page afterwards: a send for the empty address would have failed and
    // been traced before this one reaches the server.
    Logger::getInstance().updateLog(server.url(kLogPath), "ROULETTE", "78", "MARKER");
    ASSERT_TRUE(waitUntil([&] { return !server.requests().empty(); }));
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests().front().form.at("id"), "78");
    // The marker is the whole trace, so a line for an empty address is not even traced.
    EXPECT_EQ(trace, std::vector<std::string>{"[LOG] ROULETTE - MARKER"});
}

TEST_F(LoggerLoopbackTest, UnreachablePageIsTracedAsLoggingFailed) {
    std::string closedUrl;
    {
        // The server lives only for this block: it supplies a well-formed address, and once it is
        // destroyed nothing answers there.
        LoopbackHttpsServer gone;
        closedUrl = gone.url(kLogPath);
    }
    Logger::getInstance().updateLog(closedUrl, "ROULETTE", "1", "BETS SENT");
    ASSERT_TRUE(waitUntil([&] { return traced("[LOG] LOGGING FAILED"); }));
    // The line itself is traced even though its sending fails.
    EXPECT_TRUE(traced("[LOG] ROULETTE - BETS SENT"));
}

}  // namespace
}  // namespace roulette
