// The place-bets answer lost on the way back: a proxy of ours in front of the studio's HTTPS
// port keeps back what the studio sends once the bets are on the table, lets the studio take
// the bets and answer, then resets every connection before the client has the answer. The
// client asks again; the studio must answer from the bet it took and debit once. With one
// answer lost the player is shown the bet as accepted and settled; with every answer lost
// the client gives up as without a connection. Either way, from the balance the result loads
// on, the player is shown the ledger's balance.
#include "e2e/GameLedger.h"
#include "e2e/HeadlessClient.h"
#include "e2e/ObservationFile.h"
#include "integration/studio/StudioProcess.h"

#include "support/FaultyProxy.h"
#include "support/WaitUntil.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>

#include <gtest/gtest.h>

#include <cstdint>

namespace roulette::test {
namespace {

using namespace std::chrono_literals;

// Game 1: 5 on straight 17 and 5 on red, result 17 (black): the straight wins 180. Game 2 has
// no bet; its opening reloads the balance.
const char* const kPlan =
    "1: chip 5\n"
    "1: tap bs20\n"
    "1: tap bs48\n";

int placeBetsRequests(StudioProcess& studio, const QString& gameId) {
    int count = 0;
    for (const QJsonValue& entry : studio.controlGet("/requests").array()) {
        const QJsonObject request = entry.toObject();
        if (request.value("path").toString().endsWith("placebets.jsp") &&
            request.value("query").toString().contains("game_id=" + gameId)) {
            ++count;
        }
    }
    return count;
}

struct LostAnswers {
    const char* name;
    int answersLost;  // of the place-bets requests in a row, each after the studio answered it
};

class LostBetAnswer : public ::testing::TestWithParam<LostAnswers> {};

TEST_P(LostBetAnswer, TheStudioDebitsOnceAndThePlayerSeesTheLedger) {
    const int answersLost = GetParam().answersLost;
    StudioProcess studio(kBotGameTimings);
    studio.start();
    const QString beforeClient = studio.controlGet("/phase").object().value("game_id").toString();
    FaultyProxy proxy(studio.httpsPort());

    HeadlessClient run;
    run.start(studio, kPlan, 2, {"--set", "FREE_PLAY_HOST=127.0.0.1:" + QString::number(proxy.port())});
    if (HasFatalFailure()) {
        return;
    }
    QProcess& client = run.process;
    const auto lines = [&run] { return readObservation(run.observePath); };
    const auto seen = [&lines](const QString& event, const QString& key = {}, const QString& value = {}) {
        for (const QJsonObject& line : lines()) {
            if (line.value("event").toString() == event && (key.isEmpty() || line.value(key).toString() == value)) {
                return true;
            }
        }
        return false;
    };
    ASSERT_TRUE(waitUntil([&] { return seen("laid_out"); }, 15s));
    (void)studio.controlPost("/cancel", QJsonObject{{"game_id", beforeClient}});
    ASSERT_TRUE(waitUntil([&] { return seen("game_start"); }, 30s)) << "game 1 never started";
    (void)studio.controlPost("/results", QJsonObject{{"results", QJsonArray{17, 3}}});
    QString first;
    for (const QJsonObject& line : lines()) {
        if (line.value("event").toString() == "game_start") {
            first = line.value("id").toString();
            break;
        }
    }

    // The bets are on the table and not yet sent: from now on the studio's answers stay here.
    const auto betOnTable = [&lines] {
        for (const QJsonObject& line : lines()) {
            if (line.value("event").toString() == "readouts" && number(line.value("bet").toString()) == 10) {
                return true;
            }
        }
        return false;
    };
    ASSERT_TRUE(waitUntil(betOnTable, 10s));
    ASSERT_FALSE(seen("state", "name", "SENDING_BETS")) << "the bets went out before the proxy held the answers";
    proxy.holdAnswers();
    ASSERT_TRUE(waitUntil([&] { return ledgerOf(studio).debits[first.toStdString()] == 1; }, 20s))
        << "the studio never took the bets";
    // Each lost answer: the studio has answered one more request, and its answer is cut off.
    const auto betStateShown = [&] {
        return seen("state", "name", "BETS_ACCEPTED") || seen("state", "name", "BETS_REJECTED");
    };
    int lost = 0;
    int asked = 0;
    std::int64_t held = 0;
    while (lost < answersLost && !betStateShown()) {
        const bool answered = waitUntil(
            [&] { return betStateShown() || (placeBetsRequests(studio, first) > asked && proxy.heldBytes() > held); },
            10s);
        if (!answered || betStateShown()) {
            break;  // the client asks no more
        }
        asked = placeBetsRequests(studio, first);
        EXPECT_FALSE(seen("state", "name", "BETS_ACCEPTED")) << "an answer got through";
        proxy.cutAll();
        ++lost;
        if (lost < answersLost) {
            proxy.holdAnswers();
            held = proxy.heldBytes();
        }
    }
    ASSERT_GE(lost, 1);
    proxy.cutAll();

    ASSERT_TRUE(waitUntil([&client] { return client.state() == QProcess::NotRunning; }, 60s));
    EXPECT_EQ(client.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(client.exitCode(), 0);

    const std::vector<ObservedGame> games = gamesOf(lines());
    ASSERT_EQ(games.size(), 2u);
    const ObservedGame& game = games[0];
    ASSERT_EQ(game.id, first.toStdString());
    const Ledger ledger = ledgerOf(studio);
    EXPECT_EQ(Ledger::of(ledger.betTotal, game.id), 10);
    EXPECT_EQ(ledger.debits.count(game.id) != 0 ? ledger.debits.at(game.id) : 0, 1);
    EXPECT_DOUBLE_EQ(Ledger::of(ledger.winTotal, game.id), 180);
    // From the balance the result loads on, the player sees the ledger's balance.
    EXPECT_DOUBLE_EQ(game.balanceAfter, ledger.balanceAfter.at(game.id));
    EXPECT_DOUBLE_EQ(games[1].balanceAfter, ledger.balanceAfter.at(game.id)) << "game 2 had no bet";
    if (answersLost == 1) {
        EXPECT_GE(placeBetsRequests(studio, first), 2) << "the client never asked again";
        EXPECT_TRUE(contains(game.states, "BETS_ACCEPTED"));
        EXPECT_FALSE(contains(game.states, "BETS_REJECTED"));
        EXPECT_EQ(game.how, "settled");
        EXPECT_DOUBLE_EQ(game.winnings, 180);
    } else {
        // Every attempt lost its answer: the client gives up after its attempts, as with no
        // connection at all, and settles nothing; each attempt was answered from the one bet.
        EXPECT_GE(placeBetsRequests(studio, first), 3);
        EXPECT_EQ(lost, placeBetsRequests(studio, first));
        EXPECT_TRUE(contains(game.states, "BETS_REJECTED"));
    }
    EXPECT_EQ(studio.stop(), 0);
}

INSTANTIATE_TEST_SUITE_P(Answers, LostBetAnswer,
                         ::testing::Values(LostAnswers{"OneLost", 1}, LostAnswers{"EveryOneLost", 100}),
                         [](const ::testing::TestParamInfo<LostAnswers>& param) { return param.param.name; });

}  // namespace
}  // namespace roulette::test
