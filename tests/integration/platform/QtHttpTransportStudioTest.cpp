// QtHttpTransport's connections opened ahead, against the studio, which counts the TLS
// handshakes it finishes.

#include "integration/studio/StudioProcess.h"

#include "app/FreshProcess.h"
#include "platform/qt/QtHttpTransport.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace roulette::test {
namespace {

const char* const kLaunch = "/cgibin/mobile_launcher.jsp?client=generic&version=social&aid=studio&email=";
const std::vector<const char*> kWidestStep = {"/player/games/assets/settings.xml", "/player/games/languages/en.xml",
                                              "/player/games/styles/generic.xml"};

class QtHttpTransportStudio : public ::testing::Test {
protected:
    void SetUp() override { studio.start(); }

    [[nodiscard]] int handshakes() {
        return studio.controlGet(QStringLiteral("/tls")).object().value(QStringLiteral("handshakes")).toInt(-1);
    }
    [[nodiscard]] std::string url(const std::string& path) const {
        return "https://127.0.0.1:" + std::to_string(studio.httpsPort()) + path;
    }
    // Sends a GET of every path at once and waits for all the answers.
    [[nodiscard]] std::vector<HttpResult> getTogether(HttpTransport& http, const std::vector<const char*>& paths) {
        std::vector<std::optional<HttpResult>> answers(paths.size());
        for (std::size_t i = 0; i < paths.size(); ++i) {
            http.send(HttpRequest{HttpMethod::Get, url(paths[i]), {}}, owner.token(),
                      [&answers, i](const HttpResult& result) { answers[i] = result; });
        }
        EXPECT_TRUE(waitUntil([&] {
            for (const auto& answer : answers) {
                if (!answer) {
                    return false;
                }
            }
            return true;
        }));
        std::vector<HttpResult> out;
        for (const auto& answer : answers) {
            out.push_back(answer.value_or(HttpResult{}));
        }
        return out;
    }

    FreshProcess fresh;
    StudioProcess studio;
    Lifetime owner;
};

// Two connections opened ahead beside the launch's, as the start-up chain asks for them, are
// set up while the launch runs (held by a handshake latency, or not); the three requests sent
// together next use the three and open none of their own.
class QtHttpTransportOpenAhead : public QtHttpTransportStudio, public testing::WithParamInterface<int> {};

TEST_P(QtHttpTransportOpenAhead, ConnectionsOpenedAheadCarryTheRequestsThatFollow) {
    (void)studio.controlPost(QStringLiteral("/latency"), {{QStringLiteral("handshake_ms"), GetParam()}});
    const int before = handshakes();
    ASSERT_GE(before, 0);
    QtHttpTransport transport(studio.caFile().toStdString());
    std::optional<HttpResult> launch;
    transport.send(HttpRequest{HttpMethod::Get, url(kLaunch), {}}, owner.token(),
                   [&launch](const HttpResult& result) { launch = result; });
    transport.openAhead(url("/"), 2);
    ASSERT_TRUE(waitUntil([&] { return launch.has_value(); }));
    EXPECT_EQ(launch->status, 200);
    ASSERT_TRUE(waitUntil([&] { return handshakes() >= before + 3; })) << handshakes() - before;
    for (const HttpResult& result : getTogether(transport, kWidestStep)) {
        EXPECT_EQ(result.status, 200) << result.errorText;
    }
    EXPECT_EQ(handshakes(), before + 3);
}

INSTANTIATE_TEST_SUITE_P(HandshakeMs, QtHttpTransportOpenAhead, testing::Values(0, 150));

// A connection opened ahead to a server whose certificate is not trusted carries nothing: the
// request still fails as a security refusal.
TEST_F(QtHttpTransportStudio, AnUntrustedServerOpenedAheadStillRefusesTheRequest) {
    QtHttpTransport untrusting;
    untrusting.openAhead(url("/"), 2);
    const HttpResult result = getTogether(untrusting, {kLaunch})[0];
    EXPECT_EQ(result.outcome, HttpOutcome::SecurityError) << result.errorText;
    EXPECT_EQ(result.status, 0);
}

}  // namespace
}  // namespace roulette::test
