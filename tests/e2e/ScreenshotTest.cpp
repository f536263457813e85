// roulette-mobile --headless --screenshot against a real roulette-studio: the picture of the
// laid-out screen waits for its balance and its recent results, however late they come, and
// --screenshot-at pictures the game at a state (betting open with the bot's chips, a result
// with its winnings in the game named by --games).
#include "e2e/ObservationFile.h"
#include "integration/studio/StudioProcess.h"

#include "support/WaitUntil.h"

#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QVariant>

#include <gtest/gtest.h>

#ifndef ROULETTE_MOBILE_BIN
#error "ROULETTE_MOBILE_BIN must name the roulette-mobile executable"
#endif

namespace roulette::test {
namespace {

using namespace std::chrono_literals;

// Light pixels (text on the dark plates) within `area` of the picture.
int lightPixels(const QImage& image, const QRect& area) {
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor colour = image.pixelColor(x, y);
            count += std::max({colour.red(), colour.green(), colour.blue()}) > 150 ? 1 : 0;
        }
    }
    return count;
}

struct Screenshot {
    QTemporaryDir work;
    QString picture = work.path() + "/stage.png";
    QString observePath = work.path() + "/observe.jsonl";
    int exitCode = -1;
    QString errors;

    // Runs the client headless in free play to its end (at most `limit`).
    void run(StudioProcess& studio, QStringList arguments, std::chrono::milliseconds limit) {
        ASSERT_TRUE(work.isValid());
        QProcess client;
        client.setStandardOutputFile(QProcess::nullDevice());
        client.start(QStringLiteral(ROULETTE_MOBILE_BIN),
                     QStringList{"--config", studio.dataDir() + "/client.ini", "--storage", work.path() + "/storage",
                                 "--headless", "--play", "free", "--screenshot", picture, "--observe", observePath} +
                         arguments);
        ASSERT_TRUE(client.waitForStarted());
        if (!client.waitForFinished(static_cast<int>(limit.count()))) {
            client.kill();
            client.waitForFinished(5000);
        }
        exitCode = client.exitStatus() == QProcess::NormalExit ? client.exitCode() : -1;
        errors = QString::fromUtf8(client.readAllStandardError());
    }
    [[nodiscard]] std::vector<QJsonObject> observed() const { return readObservation(observePath); }
};

TEST(Screenshot, OfTheLaidOutScreenWaitsForTheBalanceAndTheRecentResults) {
    // Fast games (a protocol second of 50 ms) put results into the table's history at once.
    // The client starts as a game opens; its picture, some 1.6 s later, must fall after that
    // game's betting (0.55 s) and before the next one opens (2.8 s), as betting hides the results.
    StudioProcess studio({"--pause-seconds", "40"});
    studio.start();
    const auto gameNumber = [&] {
        return studio.controlGet("/phase").object().value("game_number").toVariant().toInt();
    };
    const int first = gameNumber();
    ASSERT_TRUE(waitUntil([&] { return gameNumber() >= first + 4; }, 30s));
    // Both documents come well after the layout.
    for (const char* path : {"/cgibin/balance_free.jsp", "/cgibin/roulette/history.jsp"}) {
        (void)studio.controlPost("/faults", {{"path", path}, {"kind", "delay"}, {"delay_ms", 1500}, {"count", 1}});
    }
    Screenshot shot;
    shot.run(studio, {}, 20s);
    ASSERT_EQ(shot.exitCode, 0) << shot.errors.toStdString();
    const QImage image(shot.picture);
    ASSERT_EQ(image.size(), QSize(768, 1024));
    // The recent results strip at the top right holds numbers, not only its plate.
    EXPECT_GT(lightPixels(image, QRect(706, 12, 56, 230)), 50);
    // The balance readout (bottom left, right-aligned) shows 1,000, wider than the "0" it holds
    // before the balance has come.
    EXPECT_GT(lightPixels(image, QRect(100, 985, 80, 22)), 20);
}

// The studio's games in protocol seconds of 800 ms (the client counts betting time in real
// seconds): 11 s of betting, then a pause after the result long enough for the winnings
// (2.5 s after the result) and the settle before the picture.
const QStringList kTimings = {"--second-ms",    "800", "--betting-seconds", "11",
                              "--spin-seconds", "1",   "--pause-seconds",   "6"};

struct SeenUntilExit {
    std::vector<QString> states;
    int gameStarts = 0;
    QString bet;
    QString winnings;
};

SeenUntilExit seen(const std::vector<QJsonObject>& lines) {
    SeenUntilExit out;
    for (const QJsonObject& line : lines) {
        const QString event = line.value("event").toString();
        if (event == "state") {
            out.states.push_back(line.value("name").toString());
        } else if (event == "game_start") {
            ++out.gameStarts;
            out.winnings.clear();
        } else if (event == "readouts") {
            out.bet = line.value("bet").toString();
        } else if (event == "winnings") {
            out.winnings = line.value("amount").toString();
        }
    }
    return out;
}

struct AtState {
    const char* state;
    int games;  // --games, 0 for none
    // What the observation holds when the client exits with its picture.
    int gameStarts;
    const char* bet;
    const char* winnings;
};

class ScreenshotAtState : public testing::TestWithParam<AtState> {};

// The bot bets 5 on straight 17 in every game, and every result is 17.
TEST_P(ScreenshotAtState, IsTakenInTheStateAndEndsTheRun) {
    StudioProcess studio(kTimings);
    studio.start();
    (void)studio.controlPost("/results", QJsonObject{{"results", QJsonArray{17, 17, 17, 17}}});
    Screenshot shot;
    {
        QFile plan(shot.work.path() + "/plan.txt");
        ASSERT_TRUE(plan.open(QIODevice::WriteOnly));
        plan.write("chip 5\ntap bs20\n");
    }
    QStringList arguments{"--bot", shot.work.path() + "/plan.txt", "--screenshot-at", GetParam().state};
    if (GetParam().games > 0) {
        arguments << "--games" << QString::number(GetParam().games);
    }
    shot.run(studio, arguments, 90s);
    ASSERT_EQ(shot.exitCode, 0) << shot.errors.toStdString();
    EXPECT_EQ(QImage(shot.picture).size(), QSize(768, 1024));
    const SeenUntilExit saw = seen(shot.observed());
    ASSERT_FALSE(saw.states.empty());
    // Still in the state when the picture was taken: the run ended in it.
    EXPECT_EQ(saw.states.back(), GetParam().state);
    EXPECT_EQ(saw.gameStarts, GetParam().gameStarts);
    EXPECT_EQ(saw.bet, GetParam().bet);
    EXPECT_EQ(saw.winnings, GetParam().winnings);
}

INSTANTIATE_TEST_SUITE_P(States, ScreenshotAtState,
                         testing::Values(AtState{"BETS_CLOSING", 0, 1, "5", ""},
                                         AtState{"GAME_OVER", 2, 2, "0", "180"}),
                         [](const testing::TestParamInfo<AtState>& param) {
                             return std::string(param.param.state) + "_games" + std::to_string(param.param.games);
                         });

}  // namespace
}  // namespace roulette::test
