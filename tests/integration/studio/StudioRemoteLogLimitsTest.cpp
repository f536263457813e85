// The remote log takes lines only from a live session, in requests of a client's size and at a
// client's pace per player: a stranger without a session, or one player posting as fast as the
// studio answers, cannot fill the log the operator reads.

#include "HttpsFromAddress.h"
#include "StudioProcess.h"

#include "web/RemoteLog.h"

#include <QJsonArray>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>

namespace roulette::test {
namespace {

const QString kLogPage = QStringLiteral("/player/logging.jsp");

class StudioRemoteLogLimits : public testing::Test {
protected:
    void SetUp() override {
        studio.start();
        ASSERT_EQ(player.get(QStringLiteral("/cgibin/mobile_launcher.jsp?client=generic&version=social&aid=a")).status,
                  200);
    }

    int linesKept() { return static_cast<int>(studio.controlGet(QStringLiteral("/remote-log")).array().size()); }

    static QList<QPair<QString, QString>> line(const QString& action) {
        return {{QStringLiteral("action"), action},
                {QStringLiteral("id"), QStringLiteral("77")},
                {QStringLiteral("user_id"), QStringLiteral("u1")},
                {QStringLiteral("casino_id"), QStringLiteral("c")}};
    }

    StudioProcess studio{{QStringLiteral("--no-camera")}};
    StudioProcess::Casino player{studio};
};

TEST_F(StudioRemoteLogLimits, LinesWithoutASessionAreRefused) {
    int answered = 0;
    for (int i = 0; i < 50; ++i) {
        HttpsFromAddress post(studio, HttpsFromAddress::prefixAddress(i), "POST", kLogPage,
                              line(QStringLiteral("ROULETTE FAKE %1").arg(i)));
        answered += post.answer().status == 200 ? 1 : 0;
    }
    std::printf("stranger without a session: %d of 50 lines taken, %d kept\n", answered, linesKept());
    EXPECT_EQ(answered, 0);
    EXPECT_EQ(linesKept(), 0);
    // The player's own line is taken.
    EXPECT_EQ(player.post(kLogPage, line(QStringLiteral("ROULETTE BETS ACCEPTED"))).status, 200);
    EXPECT_EQ(linesKept(), 1);
}

TEST_F(StudioRemoteLogLimits, OnePlayerPostingAsFastAsItCanKeepsAClientsPace) {
    const auto began = std::chrono::steady_clock::now();
    int taken = 0;
    int limited = 0;
    for (int i = 0; i < 200; ++i) {
        const int status = player.post(kLogPage, line(QStringLiteral("ROULETTE LINE %1").arg(i))).status;
        taken += status == 200 ? 1 : 0;
        limited += status == 429 ? 1 : 0;
    }
    const auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    std::printf("one player: %d of 200 lines taken in %.1f s\n", taken, seconds);
    EXPECT_LE(taken,
              studio::RemoteLog::kLinesAtOnce + 1 + static_cast<int>(seconds * 1000 / studio::RemoteLog::kMsPerLine));
    EXPECT_GE(taken, studio::RemoteLog::kLinesAtOnce);
    EXPECT_EQ(taken + limited, 200);
    EXPECT_EQ(linesKept(), taken);
}

TEST_F(StudioRemoteLogLimits, ARequestLongerThanAClientsIsRefused) {
    const QString huge(static_cast<int>(studio::RemoteLog::kMaxRequestBytes), QLatin1Char('x'));
    EXPECT_EQ(player.post(kLogPage, line(huge)).status, 413);
    EXPECT_EQ(linesKept(), 0);
    // The longest line a client sends: a bet on every spot, percent-encoded in its place-bets URL.
    QString batch;
    for (int spot = 0; spot < 160; ++spot)
        batch += QStringLiteral("%1,5.00;").arg(spot);
    const QString sending = QStringLiteral(
                                "ROULETTE SENDING BETS - https://127.0.0.1/cgibin/roulette/placebets.jsp?"
                                "table_id=1&game_id=123456&user_id=u1&vt_id=") +
                            batch;
    EXPECT_EQ(player.post(kLogPage, line(sending)).status, 200);
    EXPECT_EQ(linesKept(), 1);
}

}  // namespace
}  // namespace roulette::test
