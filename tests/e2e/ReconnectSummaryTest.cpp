// roulette-mobile, headless with a bet plan, against a real roulette-studio: the game channel
// drops while a game with the player's bets taken spins, the game settles while the studio
// refuses the client, then the client reconnects. The summary the client shows names that game
// with its result and payout, and its balance is the studio ledger's.
#include "e2e/HeadlessClient.h"
#include "e2e/ObservationFile.h"
#include "integration/studio/StudioProcess.h"

#include "support/WaitUntil.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace roulette::test {
namespace {

using namespace std::chrono_literals;

// A long spin (4.8 s) leaves time to drop the channel after the bets were taken and before
// the result; no camera, so the client settles without a video delay.
const QStringList kTimings = {"--second-ms",     "800", "--betting-seconds", "11", "--spin-seconds", "6",
                              "--pause-seconds", "4",   "--no-camera"};

// The first line of the observation with `event` whose members hold `holds`.
QJsonObject observed(
    const QString& path, const QString& event,
    const std::function<bool(const QJsonObject&)>& holds = [](const QJsonObject&) { return true; }) {
    for (const QJsonObject& line : readObservation(path)) {
        if (line.value("event").toString() == event && holds(line)) {
            return line;
        }
    }
    return {};
}

double amount(const QString& text) {
    QString plain = text;
    plain.remove(',');
    return plain.toDouble();
}

TEST(ReconnectSummary, TheGameSettledWhileDisconnectedIsSummarisedWithTheLedgersBalance) {
    StudioProcess studio(kTimings);
    studio.start();
    const QString beforeClient = studio.controlGet("/phase").object().value("game_id").toString();

    HeadlessClient run;
    run.start(studio, "1: chip 5\n1: tap bs20\n", 20);
    if (HasFatalFailure()) {
        return;
    }
    const QString& path = run.observePath;
    ASSERT_TRUE(waitUntil([&] { return !observed(path, "laid_out").isEmpty(); }, 15s));
    (void)studio.controlPost("/cancel", QJsonObject{{"game_id", beforeClient}});
    ASSERT_TRUE(waitUntil([&] { return !observed(path, "game_start").isEmpty(); }, 30s)) << "no game started";
    const QString game = observed(path, "game_start").value("id").toString();
    const QString number = observed(path, "game_start").value("game").toString();
    (void)studio.controlPost("/results", QJsonObject{{"results", QJsonArray{17}}});

    // 5 on straight 17 is taken; then the studio drops the channel and refuses it back.
    ASSERT_TRUE(waitUntil(
        [&] {
            return !observed(path, "state", [](const QJsonObject& l) {
                        return l.value("name") == "BETS_ACCEPTED";
                    }).isEmpty();
        },
        20s))
        << "the bets were not taken";
    (void)studio.controlPost("/connections", QJsonObject{{"accept", false}});
    (void)studio.controlPost("/connections/drop");
    ASSERT_TRUE(studio.waitForGameRecorded(game));
    (void)studio.controlPost("/connections", QJsonObject{{"accept", true}});

    // The client's next retry (every 5 s) gets through.
    ASSERT_TRUE(waitUntil([&] { return !observed(path, "summary").isEmpty(); }, 20s)) << "no summary";
    const QJsonObject summary = observed(path, "summary");
    run.process.kill();
    (void)run.process.waitForFinished(5000);
    SCOPED_TRACE(QJsonDocument(summary).toJson(QJsonDocument::Compact).toStdString());

    // The client never saw the result itself.
    EXPECT_TRUE(
        observed(path, "result", [&number](const QJsonObject& l) { return l.value("game") == number; }).isEmpty());
    EXPECT_TRUE(summary.value("results").toString().split(',').contains("17"));
    const QStringList games = summary.value("games").toString().split(',');
    ASSERT_EQ(games.size(), 1);
    const QStringList parts = games[0].split(':');
    ASSERT_EQ(parts.size(), 4);
    EXPECT_EQ(parts[0], game);
    EXPECT_EQ(parts[1], "17");
    EXPECT_DOUBLE_EQ(amount(parts[2]), 5);
    EXPECT_DOUBLE_EQ(amount(parts[3]), 180);

    // Before: the balance after the debit; after: the ledger's last balance, after the win.
    const QJsonArray ledger = studio.controlGet("/ledger?limit=10").array();
    ASSERT_FALSE(ledger.isEmpty());
    double afterBet = -1;
    double afterWin = -1;
    for (const auto& entry : ledger) {
        const QJsonObject row = entry.toObject();
        if (row.value("game_id").toString() == game && row.value("kind").toString() == "bet") {
            afterBet = amount(row.value("balance").toString());
        }
        if (row.value("game_id").toString() == game && row.value("kind").toString() == "win") {
            afterWin = amount(row.value("balance").toString());
        }
    }
    EXPECT_DOUBLE_EQ(amount(summary.value("balance_before").toString()), afterBet);
    EXPECT_DOUBLE_EQ(amount(summary.value("balance_after").toString()), afterWin);
    EXPECT_DOUBLE_EQ(amount(summary.value("balance_after").toString()),
                     amount(ledger.first().toObject().value("balance").toString()));
    EXPECT_DOUBLE_EQ(afterWin - afterBet, 180);
    EXPECT_EQ(studio.stop(), 0);
}

}  // namespace
}  // namespace roulette::test
