// roulette-mobile, headless with a bet plan, against a real roulette-studio: five games with
// scripted results (two settled, one cancelled by the operator after the bets were taken, one
// whose only bet is below its minimum, one without a bet). What the client showed (readouts,
// statuses, winnings) must agree game by game with the studio's ledger. Then the same bet in
// every game at the studio's shortest timings, where the next game opens before the last
// one's winnings are shown: every game's bet must still go out and be settled.
#include "e2e/GameLedger.h"
#include "e2e/HeadlessClient.h"
#include "e2e/ObservationFile.h"
#include "integration/studio/StudioProcess.h"

#include "support/WaitUntil.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <map>
#include <string>
#include <vector>

namespace roulette::test {
namespace {

using namespace std::chrono_literals;

// Game 1: 5 on straight 17 and 5 on red, result 17 (black): the straight wins 180.
// Game 2: the same again by repeat, result 3 (red): red wins 10.
// Game 3: 1 on 17, taken; the operator cancels the game during the spin (a refund).
// Game 4: 1 on red, below its minimum of 5: nothing is sent. Game 5: no bet.
const char* const kPlan =
    "1: chip 5\n"
    "1: tap bs20\n"
    "1: tap bs48\n"
    "2: repeat\n"
    "3: chip 1\n"
    "3: tap bs20\n"
    "4: chip 1\n"
    "4: tap bs48\n";

TEST(BotGames, ReadoutsStatusesAndWinningsAgreeWithTheLedger) {
    StudioProcess studio(kBotGameTimings);
    studio.start();
    // The game under way before the client starts is never one of the client's games.
    const QString beforeClient = studio.controlGet("/phase").object().value("game_id").toString();

    HeadlessClient run;
    const QString tracePath = run.work.path() + "/trace.txt";
    run.start(studio, kPlan, 5, {"--trace", tracePath});
    if (HasFatalFailure()) {
        return;
    }
    QProcess& client = run.process;
    const QString& observePath = run.observePath;

    // The ids of the games the client saw open, in order.
    const auto startedGames = [&observePath] {
        QStringList ids;
        for (const QJsonObject& line : readObservation(observePath)) {
            if (line.value("event").toString() == "game_start") {
                ids.append(line.value("id").toString());
            }
        }
        return ids;
    };
    const auto gameStarts = [&startedGames] { return startedGames().size(); };
    const auto laidOut = [&observePath] {
        for (const QJsonObject& line : readObservation(observePath)) {
            if (line.value("event").toString() == "laid_out") {
                return true;
            }
        }
        return false;
    };
    ASSERT_TRUE(waitUntil(laidOut, 15s));
    // That game is cut short, so the client's first game starts soon; the cancel names it, so
    // it never ends a game that opened since. The results are queued once the client's first
    // game is open, so no game before it draws them.
    (void)studio.controlPost("/cancel", QJsonObject{{"game_id", beforeClient}});
    ASSERT_TRUE(waitUntil([&] { return gameStarts() >= 1; }, 30s)) << "game 1 never started";
    (void)studio.controlPost("/results", QJsonObject{{"results", QJsonArray{17, 3, 8, 8}}});
    // Game 3 is cancelled once betting has closed and before its result.
    ASSERT_TRUE(waitUntil([&] { return gameStarts() >= 3; }, 60s)) << "game 3 never started";
    const QString third = startedGames().at(2);
    ASSERT_TRUE(waitUntil(
        [&] {
            const QJsonObject phase = studio.controlGet("/phase").object();
            return phase.value("game_id").toString() == third && phase.value("phase").toString() == "Spinning";
        },
        15s));
    (void)studio.controlPost("/cancel", QJsonObject{{"game_id", third}});
    ASSERT_TRUE(waitUntil([&client] { return client.state() == QProcess::NotRunning; }, 45s));
    EXPECT_EQ(client.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(client.exitCode(), 0);

    const std::vector<ObservedGame> games = gamesOf(readObservation(observePath));
    ASSERT_EQ(games.size(), 5u);

    const Ledger ledger = ledgerOf(studio);
    double balance = ledger.granted;

    const std::vector<std::string> expectedHow = {"settled", "settled", "cancelled", "refused", "empty"};
    const std::vector<double> expectedWin = {180, 10, 0, 0, 0};
    const std::vector<double> expectedBet = {10, 10, 1, 0, 0};
    for (std::size_t i = 0; i < games.size(); ++i) {
        const ObservedGame& game = games[i];
        SCOPED_TRACE("game " + std::to_string(i + 1) + " (" + game.id + ")");
        EXPECT_EQ(game.how, expectedHow[i]);
        EXPECT_DOUBLE_EQ(game.betSent, expectedBet[i]);
        EXPECT_EQ(game.sent, expectedBet[i] > 0);
        EXPECT_DOUBLE_EQ(game.betSent, Ledger::of(ledger.betTotal, game.id));
        EXPECT_DOUBLE_EQ(game.winnings, Ledger::of(ledger.winTotal, game.id));
        EXPECT_DOUBLE_EQ(game.winnings, expectedWin[i]);
        EXPECT_FALSE(creditedBeforeWinnings(game, ledger));
        if (ledger.balanceAfter.count(game.id) != 0) {
            balance = ledger.balanceAfter.at(game.id);
        }
        EXPECT_DOUBLE_EQ(game.balanceAfter, balance);
        ASSERT_FALSE(game.states.empty());
        if (game.how == "settled") {
            EXPECT_TRUE(contains(game.states, "BETS_ACCEPTED"));
            EXPECT_TRUE(contains(game.statuses, "BETS ACCEPTED"));
            EXPECT_EQ(game.states.back(), "GAME_OVER");
        } else if (game.how == "cancelled") {
            EXPECT_TRUE(contains(game.states, "BETS_ACCEPTED"));
            EXPECT_EQ(game.states.back(), "CANCELLED");
        } else if (game.how == "refused") {
            EXPECT_TRUE(contains(game.states, "BETS_REJECTED"));
            EXPECT_EQ(game.states.back(), "RESULT");
        } else {
            EXPECT_TRUE(contains(game.states, "BETS_CLOSED"));
            EXPECT_EQ(game.states.back(), "RESULT");
        }
    }
    // Each settled game was checked against the studio's balance after it, and agreed to the
    // cent; nothing was flagged to the player or to the remote log.
    QFile trace(tracePath);
    ASSERT_TRUE(trace.open(QIODevice::ReadOnly));
    const QByteArray traced = trace.readAll();
    EXPECT_EQ(traced.count("[BALANCE] AGREES WITH THE GAME SHOWN"), 2) << traced.toStdString();
    EXPECT_FALSE(traced.contains("[BALANCE] DIFFERS"));
    EXPECT_FALSE(studio.controlGet(QStringLiteral("/remote-log")).toJson().contains("BALANCE DIFFERS"));
    EXPECT_EQ(studio.stop(), 0);
}

// The studio's shortest timings in real seconds: the next game opens 1 s after a result,
// before the client shows the winnings of the last one (2.5 s after its result).
const QStringList kShortestTimings = {"--second-ms",    "1000", "--betting-seconds", "11",
                                      "--spin-seconds", "1",    "--pause-seconds",   "1"};

// With the camera and without: the result waits for its picture with video, and shows at
// once without; either way the balance with the winnings shows only after them.
class BotGamesShortest : public testing::TestWithParam<bool> {};

TEST_P(BotGamesShortest, EveryGameSendsItsBetAndIsSettledAsItself) {
    constexpr int kGames = 4;
    StudioProcess studio(GetParam() ? kShortestTimings : kShortestTimings + QStringList{"--no-camera"});
    studio.start();
    // 17 in every game: 5 on straight 17 wins 180 each time.
    (void)studio.controlPost("/results", QJsonObject{{"results", QJsonArray{17, 17, 17, 17, 17, 17}}});

    HeadlessClient run;
    run.start(studio, "chip 5\ntap bs20\n", kGames);
    if (HasFatalFailure()) {
        return;
    }
    QProcess& client = run.process;
    const QString& observePath = run.observePath;
    // A game lasts 13 s; the first may wait for the game under way when the client arrived.
    ASSERT_TRUE(waitUntil([&client] { return client.state() == QProcess::NotRunning; }, 120s));
    EXPECT_EQ(client.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(client.exitCode(), 0);

    const std::vector<ObservedGame> games = gamesOf(readObservation(observePath));
    ASSERT_GE(games.size(), static_cast<std::size_t>(kGames));
    const Ledger ledger = ledgerOf(studio);
    for (std::size_t i = 0; i < static_cast<std::size_t>(kGames); ++i) {
        const ObservedGame& game = games[i];
        SCOPED_TRACE("game " + std::to_string(i + 1) + " (" + game.id + ")");
        EXPECT_TRUE(game.sent);
        EXPECT_DOUBLE_EQ(game.betSent, 5);
        EXPECT_DOUBLE_EQ(Ledger::of(ledger.betTotal, game.id), 5);
        EXPECT_EQ(game.how, "settled");
        EXPECT_EQ(game.endedAs, game.number);
        EXPECT_DOUBLE_EQ(Ledger::of(ledger.winTotal, game.id), 180);
        EXPECT_DOUBLE_EQ(game.winnings, 180);
        EXPECT_FALSE(creditedBeforeWinnings(game, ledger));
        ASSERT_FALSE(game.states.empty());
        EXPECT_EQ(game.states.front(), "BETS_OPEN");
        EXPECT_TRUE(contains(game.states, "BETS_ACCEPTED"));
        EXPECT_EQ(game.states.back(), "GAME_OVER");
    }
    // The terminal carries no trace: nothing of the casino's answers and not the player's id.
    const QByteArray terminal = run.terminal();
    EXPECT_FALSE(terminal.contains("[SOCKET]")) << terminal.left(400).toStdString();
    EXPECT_FALSE(terminal.contains("[BALANCE]"));
    const QByteArray userId = run.storedUserId();
    ASSERT_FALSE(userId.isEmpty());
    EXPECT_FALSE(terminal.contains(userId));
    EXPECT_EQ(studio.stop(), 0);
}

INSTANTIATE_TEST_SUITE_P(Video, BotGamesShortest, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& param) {
                             return std::string(param.param ? "WithCamera" : "WithoutCamera");
                         });

// The additions through the window: game 1 saves the main table's 5 on 17 and 5 on red as a
// favourite; game 2 places that favourite and a jeu zéro of 5 on each of its four spots (the
// studio's splits take 5 and up). 17 (black) wins game 1 its straight (180); 26 wins game 2
// only the jeu zéro's straight (180).
TEST(BotGames, AFavouriteAndAJeuZeroAreSentAndSettledAsTheLedgerSays) {
    StudioProcess studio(kShortestTimings);
    studio.start();
    const QString beforeClient = studio.controlGet("/phase").object().value("game_id").toString();
    HeadlessClient run;
    run.start(studio,
              "1: chip 5\n1: tap bs20\n1: tap bs48\n1: save reds\n"
              "2: chip 5\n2: favourite reds\n2: special jeuzero\n",
              2);
    if (HasFatalFailure()) {
        return;
    }
    QProcess& client = run.process;
    const QString& observePath = run.observePath;
    const auto gameStarts = [&observePath] {
        int starts = 0;
        for (const QJsonObject& line : readObservation(observePath)) {
            starts += line.value("event").toString() == "game_start" ? 1 : 0;
        }
        return starts;
    };
    (void)studio.controlPost("/cancel", QJsonObject{{"game_id", beforeClient}});
    ASSERT_TRUE(waitUntil([&] { return gameStarts() >= 1; }, 30s)) << "game 1 never started";
    (void)studio.controlPost("/results", QJsonObject{{"results", QJsonArray{17, 26}}});
    ASSERT_TRUE(waitUntil([&client] { return client.state() == QProcess::NotRunning; }, 90s));
    EXPECT_EQ(client.exitCode(), 0);

    const std::vector<ObservedGame> games = gamesOf(readObservation(observePath));
    ASSERT_GE(games.size(), 2u);
    const Ledger ledger = ledgerOf(studio);
    const double expectedBet[] = {10, 30};
    const double expectedWin[] = {180, 180};
    for (std::size_t i = 0; i < 2; ++i) {
        const ObservedGame& game = games[i];
        SCOPED_TRACE("game " + std::to_string(i + 1) + " (" + game.id + ")");
        EXPECT_EQ(game.how, "settled");
        EXPECT_DOUBLE_EQ(game.betSent, expectedBet[i]);
        EXPECT_DOUBLE_EQ(Ledger::of(ledger.betTotal, game.id), expectedBet[i]);
        EXPECT_DOUBLE_EQ(game.winnings, expectedWin[i]);
        EXPECT_DOUBLE_EQ(Ledger::of(ledger.winTotal, game.id), expectedWin[i]);
    }
    EXPECT_EQ(studio.stop(), 0);
}

// The studio's split takes 2 and up and its straight-up 100 at most: 1 on a split shows the
// minimum reminder, and a second 100 on straight 1 under a second later is refused with its tip.
TEST(BotGames, ARefusalRightAfterAMinimumReminderShowsItsTip) {
    StudioProcess studio(kShortestTimings);
    studio.start();
    HeadlessClient run;
    run.start(studio, "chip 5\ntap bs20\nchip 1\ntap bs52\nchip 100\ntap bs4\ntap bs4\n", 1);
    if (HasFatalFailure()) {
        return;
    }
    QProcess& client = run.process;
    ASSERT_TRUE(waitUntil([&client] { return client.state() == QProcess::NotRunning; }, 60s));
    EXPECT_EQ(client.exitCode(), 0);
    QStringList tips;
    for (const QJsonObject& line : readObservation(run.observePath)) {
        if (line.value("event").toString() == "tip") {
            tips.append(line.value("text").toString());
        }
    }
    EXPECT_EQ(tips.join(" / ").toStdString(), "MINIMUM BET IS 2 / MAXIMUM BET IS 100");
    EXPECT_EQ(studio.stop(), 0);
}

// The casino paths a headless run asked for, in order, and the panels its screen was laid out
// with.
struct RunRecord {
    QStringList paths;
    QStringList panels;
};

RunRecord playOneGame(StudioProcess& studio, const QStringList& extra) {
    RunRecord record;
    (void)studio.controlSend("DELETE", "/requests");
    HeadlessClient run;
    run.start(studio, "chip 5\ntap bs20\n", 1, extra);
    if (testing::Test::HasFatalFailure()) {
        return record;
    }
    QProcess& client = run.process;
    EXPECT_TRUE(waitUntil([&client] { return client.state() == QProcess::NotRunning; }, 60s));
    EXPECT_EQ(client.exitCode(), 0);
    for (const auto& entry : studio.controlGet("/requests").array()) {
        record.paths.append(entry.toObject().value("path").toString());
    }
    for (const QJsonObject& line : readObservation(run.observePath)) {
        if (line.value("event").toString() == "laid_out") {
            for (const auto& panel : line.value("panels").toArray()) {
                record.panels.append(panel.toObject().value("name").toString());
            }
        }
    }
    return record;
}

// With every addition switched off (FEATURES empty) a game asks the casino for the documents it
// asks for with them on and unused, and the screen holds the panels of the client without them:
// the additions make no request of their own until they are used.
TEST(BotGames, WithTheAdditionsOffAGameMakesTheSameRequestsAndShowsNoneOfThem) {
    StudioProcess studio(kShortestTimings);
    studio.start();
    (void)studio.controlPost("/results", QJsonObject{{"results", QJsonArray{17, 17, 17, 17}}});
    const RunRecord off = playOneGame(studio, {"--set", "FEATURES="});
    const RunRecord on = playOneGame(studio, {});
    ASSERT_FALSE(off.paths.isEmpty());
    // How often the balance is asked for depends on whether the run joined a game under way, so
    // the two runs are compared by the paths they asked for.
    const auto asked = [](QStringList paths) {
        paths.removeDuplicates();
        paths.sort();
        return paths.join(QLatin1Char(' ')).toStdString();
    };
    EXPECT_EQ(asked(off.paths), asked(on.paths));
    EXPECT_FALSE(off.paths.join(' ').contains("statistics.jsp"));
    for (const char* addition : {"statisticsMC", "favouritesMC", "summaryMC"}) {
        EXPECT_FALSE(off.panels.contains(QString::fromLatin1(addition))) << addition;
    }
    QStringList extra = on.panels;
    for (const QString& panel : off.panels) {
        EXPECT_TRUE(on.panels.contains(panel)) << panel.toStdString();
        extra.removeAll(panel);
    }
    EXPECT_FALSE(extra.isEmpty());
    EXPECT_EQ(studio.stop(), 0);
}

// With the studio's camera on, the headless client plays the live table: it connects, the
// video loads, each result is shown the video's lag (`delay`, whole seconds) after the studio
// announced it, and the picture on screen at that moment is the one of the ball at rest.
TEST(BotGames, LiveVideoPlaysAndEachResultIsShownWithItsPicture) {
    constexpr int kGames = 2;
    StudioProcess studio(kBotGameTimings);
    studio.start();
    ASSERT_NE(studio.rtmpPort(), 0) << "the studio started no camera";

    HeadlessClient run;
    run.start(studio, "chip 5\ntap bs20\n", kGames);
    if (HasFatalFailure()) {
        return;
    }
    QProcess& client = run.process;
    const QString& observePath = run.observePath;

    // When (on this process's clock) the studio announced each game's result and the client
    // showed it, by game number; and the video's lag the client read last before each result.
    QElapsedTimer clock;
    clock.start();
    std::map<QString, qint64> announced;
    std::map<QString, qint64> shown;
    std::map<QString, int> delayAtResult;
    int delay = -1;
    std::size_t read = 0;
    const bool ended = waitUntil(
        [&] {
            const QJsonObject phase = studio.controlGet("/phase").object();
            const QString state = phase.value("phase").toString();
            if (state == "Result" || state == "Pause") {
                announced.try_emplace(phase.value("game_number").toString(), clock.elapsed());
            }
            const std::vector<QJsonObject> lines = readObservation(observePath);
            for (; read < lines.size(); ++read) {
                const QJsonObject& line = lines[read];
                if (line.value("event").toString() == "video_stats") {
                    delay = line.value("delay").toInt();
                } else if (line.value("event").toString() == "result") {
                    shown.try_emplace(line.value("game").toString(), clock.elapsed());
                    delayAtResult.try_emplace(line.value("game").toString(), delay);
                }
            }
            return client.state() == QProcess::NotRunning;
        },
        120s);
    ASSERT_TRUE(ended) << "the client never ended its games";
    EXPECT_EQ(client.exitCode(), 0);

    const std::vector<QJsonObject> lines = readObservation(observePath);
    std::vector<std::string> videoStatuses;
    std::map<QString, qint64> shownStreamMs;
    for (const QJsonObject& line : lines) {
        if (line.value("event").toString() == "video") {
            videoStatuses.push_back(line.value("status").toString().toStdString());
        } else if (line.value("event").toString() == "result" && line.contains("shown_ms")) {
            shownStreamMs.try_emplace(line.value("game").toString(), line.value("shown_ms").toInteger());
        }
    }
    EXPECT_TRUE(contains(videoStatuses, "NetConnection.Connect.Success"));
    EXPECT_TRUE(contains(videoStatuses, "VideoLoaded"));

    std::map<QString, qint64> restStreamMs;
    for (const auto& rest : studio.controlGet("/camera").object().value("rest_frames").toArray()) {
        const QJsonObject frame = rest.toObject();
        restStreamMs[frame.value("game_number").toString()] = frame.value("timestamp_ms").toInteger();
    }

    int games = 0;
    for (const auto& [game, at] : shown) {
        if (announced.count(game) == 0 || game == "N/A") {
            continue;  // a game under way before the client came
        }
        ++games;
        SCOPED_TRACE("game " + game.toStdString());
        ASSERT_GE(delayAtResult[game], 0) << "no video readings before the result";
        // Polling the studio and the file adds tens of milliseconds either way.
        EXPECT_NEAR(static_cast<double>(at - announced[game]), delayAtResult[game] * 1000.0, 400.0);
        ASSERT_EQ(shownStreamMs.count(game), 1u) << "no picture on screen at the result";
        ASSERT_EQ(restStreamMs.count(game), 1u) << "the studio filmed no ball at rest";
        const qint64 syncError = shownStreamMs[game] - restStreamMs[game];
        std::cout << "game " << game.toStdString() << ": delay " << delayAtResult[game] << " s, shown "
                  << at - announced[game] << " ms after the announcement, picture " << syncError
                  << " ms from the ball at rest" << std::endl;
        // A whole second off means the lag was applied in the wrong unit or not at all.
        EXPECT_LT(std::abs(syncError), 1000);
    }
    EXPECT_GE(games, 1);
    EXPECT_EQ(studio.stop(), 0);
}

}  // namespace
}  // namespace roulette::test
