/*
 * Checks that one log call becomes one form POST and one trace line, and that a failed delivery
 * goes no further than the trace. The fixture puts a fake transport behind the Logger singleton,
 * so requests stay pending until a test answers them by index and runs the virtual clock. Identity
 * comes from static GlobalConfig fields, which Config::log also uses to supply the address and the
 * game.
 */
#include "app/FreshProcess.h"
#include "platform/testing/FakeHttpTransport.h"
#include "platform/testing/VirtualScheduler.h"
#include "utilities/Config.h"
#include "utilities/GlobalConfig.h"
#include "utilities/Logger.h"

#include "unit/data/TraceCapture.h"

#include <gtest/gtest.h>

namespace roulette {
namespace {

class LoggerTest : public testing::Test {
protected:
    void SetUp() override {
        GlobalConfig::USER_ID = "u42";
        GlobalConfig::CASINO_ID = "c7";
        Logger::getInstance().setTransport(&http);
    }
    // The singleton outlives the fixture, so the pointer to http has to be cleared before that
    // member is destroyed.
    void TearDown() override { Logger::getInstance().setTransport(nullptr); }
    // Gives the first value under the key. The marker keeps an absent key apart from one sent with
    // an empty value, which the id check in ConfigLogSendsTheRegistryValues depends on.
    static std::string form(const HttpRequest& request, const std::string& key) {
        for (const auto& [name, value] : request.form) {
            if (name == key)
                return value;
        }
        return "<missing>";
    }

    FreshProcess fresh;
    TraceCapture trace;
    // Declared before http, which is built on this clock and is destroyed ahead of it.
    VirtualScheduler clock;
    FakeHttpTransport http{clock};
};

TEST_F(LoggerTest, PostsTheFourVariablesAndTracesTheLine) {
    Logger::getInstance().updateLog("https://casino.test/player/logging.jsp", "ROULETTE", "77", "BETS ACCEPTED");
    ASSERT_EQ(http.requestCount(), 1u);
    const auto& request = http.lastRequest();
    EXPECT_EQ(request.method, HttpMethod::Post);
    EXPECT_EQ(request.url, "https://casino.test/player/logging.jsp");
    EXPECT_EQ(request.form.size(), 4u);
    EXPECT_EQ(form(request, "action"), "ROULETTE BETS ACCEPTED");
    EXPECT_EQ(form(request, "id"), "77");
    EXPECT_EQ(form(request, "user_id"), "u42");
    EXPECT_EQ(form(request, "casino_id"), "c7");
    EXPECT_EQ(trace.lines, (std::vector<std::string>{"[LOG] ROULETTE - BETS ACCEPTED"}));
    http.respond(0, FakeHttpTransport::ok("ignored"));
    clock.runPending();
    EXPECT_EQ(trace.lines.size(), 1u);
}

TEST_F(LoggerTest, EmptyAddressSendsAndTracesNothing) {
    Logger::getInstance().updateLog("", "ROULETTE", "77", "BETS ACCEPTED");
    EXPECT_EQ(http.requestCount(), 0u);
    EXPECT_TRUE(trace.lines.empty());
}

TEST_F(LoggerTest, FailuresAreOnlyTraced) {
    Logger::getInstance().updateLog("https://casino.test/log", "ROULETTE", "1", "BETS SENT");
    Logger::getInstance().updateLog("https://casino.test/log", "ROULETTE", "1", "BETS REJECTED");
    EXPECT_EQ(http.requestCount(), 2u);  // the second does not wait for the first
    // Two failed deliveries add a single LOGGING FAILED line between them, after both message
    // lines.
    http.respond(0, FakeHttpTransport::transportError());
    http.respond(1, FakeHttpTransport::status(500));
    clock.runPending();
    EXPECT_EQ(trace.lines, (std::vector<std::string>{"[LOG] ROULETTE - BETS SENT", "[LOG] ROULETTE - BETS REJECTED",
                                                     "[LOG] LOGGING FAILED"}));
    EXPECT_EQ(http.requestCount(), 2u);  // no retry
}

TEST_F(LoggerTest, ConfigLogSendsTheRegistryValues) {
    GlobalConfig::GAME = "roulette";
    GlobalConfig::SERVER_PATH = "https://casino.test";
    GlobalConfig::mobile();
    Config::log("BETS SENT");  // before the first game message the id is empty
    ASSERT_EQ(http.requestCount(), 1u);
    EXPECT_EQ(http.lastRequest().url, "https://casino.test/player/logging.jsp");
    EXPECT_EQ(form(http.lastRequest(), "action"), "ROULETTE BETS SENT");
    EXPECT_EQ(form(http.lastRequest(), "id"), "");
    Config::GAME_ID = "g9";
    Config::log("BETS ACCEPTED");
    EXPECT_EQ(form(http.lastRequest(), "id"), "g9");
    EXPECT_TRUE(trace.contains("[LOG] ROULETTE - BETS ACCEPTED"));
    // An emptied address turns logging off through Config as well, so the count stays at two.
    GlobalConfig::LOGGING_JSP.clear();
    Config::log("BETS ACCEPTED");
    EXPECT_EQ(http.requestCount(), 2u);
}

TEST_F(LoggerTest, SecretsInAMessageNeverLeave) {
    // Only the session value is masked, up to the next ampersand; table_id=3 after it survives in
    // the form sent.
    Logger::getInstance().updateLog("https://casino.test/log", "ROULETTE", "1",
                                    "ERROR url=/x.jsp?JSESSIONID=abc123&table_id=3");
    EXPECT_EQ(form(http.lastRequest(), "action"), "ROULETTE ERROR url=/x.jsp?JSESSIONID=***&table_id=3");
    EXPECT_EQ(trace.lines.back().find("abc123"), std::string::npos);
}

}  // namespace
}  // namespace roulette
