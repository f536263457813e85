// The wallet keeps a bounded number of free-play players: launches past the cap remove the
// free-play players idle longest, whole, and never one that is active, has a bet waiting for
// its result, or plays for real money; without room the launcher answers 503. Runs the
// studio's wallet and casino classes on a real SQLite file; "idle" is made by moving a
// player's session and ledger times into the past.

#include "platform/testing/VirtualScheduler.h"
#include "security/PlayerIds.h"
#include "wallet/BetBatch.h"
#include "wallet/BetBook.h"
#include "wallet/BetQueue.h"
#include "wallet/SessionStore.h"
#include "wallet/TableRules.h"
#include "wallet/Wallet.h"
#include "wallet/WalletDatabase.h"
#include "wallet/WalletPlayerDirectory.h"
#include "web/CasinoRoutes.h"
#include "web/RemoteLog.h"

#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <QVariant>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>

namespace roulette::test {
namespace {

using namespace roulette::studio;

// In seconds, the unit idle() takes. The tests count a player aged by this much as removable.
constexpr qint64 kHour = 3600;

class StudioFreePlayerCap : public testing::Test {
protected:
    // Every free player starts with 1000, the figure the balance checks below count from. An
    // ASSERT here ends only this function, not the test that called it.
    void open(int cap) {
        QString error;
        ASSERT_TRUE(database.open(directory.filePath(QStringLiteral("wallet.sqlite")), &error)) << error.toStdString();
        wallet = std::make_unique<Wallet>(database, Money::whole(1000), cap);
        bets = std::make_unique<BetBook>(database, *wallet, TableRules::standard());
    }

    // A free-play launch as the casino makes it: a new player and its play session.
    QString launch() {
        const QString id = wallet->createFreePlayer(QStringLiteral("guest@studio.test"));
        // An empty id means the wallet refused the launch. No session is opened then, and the
        // empty id goes back to the test as the sign of refusal.
        if (!id.isEmpty())
            tokens[id] = sessions.open(id, SessionStore::Kind::Play);
        return id;
    }

    // Moves the player's last activity `seconds` into the past.
    void idle(const QString& playerId, qint64 seconds) {
        // Sessions and ledger are both shifted, because the later of the two counts as the last
        // activity; moving only one would leave the player active. The shift is relative, so
        // repeated calls add up and the player's rows keep their order.
        QSqlQuery query(database.connection());
        query.prepare(QStringLiteral("UPDATE sessions SET last_used = last_used - ? WHERE player_id = ?"));
        query.addBindValue(seconds);
        query.addBindValue(playerId);
        ASSERT_TRUE(query.exec());
        // Ledger times are text, so the shift goes through SQLite's date modifiers: 3600 becomes
        // "-3600 seconds". The %f keeps the fraction of a second in the rewritten time.
        query.prepare(
            QStringLiteral("UPDATE ledger SET time = strftime('%Y-%m-%d %H:%M:%f', time, ?) WHERE player_id = ?"));
        query.addBindValue(QStringLiteral("-%1 seconds").arg(seconds));
        query.addBindValue(playerId);
        ASSERT_TRUE(query.exec());
    }

    // Moves the player's creation `seconds` into the past, as if launched that long ago.
    void madeAgo(const QString& playerId, qint64 seconds) {
        QSqlQuery query(database.connection());
        query.prepare(
            QStringLiteral("UPDATE players SET created = strftime('%Y-%m-%d %H:%M:%f', created, ?) WHERE id = ?"));
        query.addBindValue(QStringLiteral("-%1 seconds").arg(seconds));
        query.addBindValue(playerId);
        ASSERT_TRUE(query.exec());
    }

    int count(const QString& sql) {
        QSqlQuery query(database.connection());
        // EXPECT rather than ASSERT, since gtest's fatal assertions need a function returning
        // void. After a failure the value read below is 0.
        EXPECT_TRUE(query.exec(sql) && query.next()) << sql.toStdString();
        return query.value(0).toInt();
    }
    int freePlayers() { return count(QStringLiteral("SELECT COUNT(*) FROM players WHERE kind = 'free'")); }

    // Every player's balance is the sum of its ledger and the balance after its last entry;
    // no row names a player that is gone.
    void expectEveryLedgerBalances() {
        // The LEFT JOIN keeps players without any ledger row, and COALESCE turns their missing sum
        // and missing last balance into 0, so they must hold a balance of 0. A player set from
        // 1000 to 50 passes only if the ledger amounts add up to 50 and the last entry also says
        // 50.
        QSqlQuery query(database.connection());
        ASSERT_TRUE(query.exec(
            QStringLiteral("SELECT p.id, p.balance, COALESCE(SUM(l.amount), 0),"
                           " COALESCE((SELECT balance FROM ledger WHERE player_id = p.id ORDER BY seq DESC LIMIT 1), 0)"
                           " FROM players p LEFT JOIN ledger l ON l.player_id = p.id GROUP BY p.id")));
        while (query.next()) {
            EXPECT_EQ(query.value(1).toLongLong(), query.value(2).toLongLong())
                << query.value(0).toString().toStdString();
            EXPECT_EQ(query.value(1).toLongLong(), query.value(3).toLongLong())
                << query.value(0).toString().toStdString();
        }
        // A table name cannot be bound as a query value, so it is put into the text. Any row
        // counted here was left behind by a removal that did not take the whole player.
        for (const char* table : {"ledger", "sessions", "bets"}) {
            EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE player_id NOT IN (SELECT id FROM players)")
                                .arg(QLatin1String(table))),
                      0)
                << table;
        }
    }

    // Members are destroyed from last to first: the bet book goes before the wallet it refers to,
    // both go before the database, and the folder with the SQLite file goes last. Keep this order
    // when adding members.
    QTemporaryDir directory;
    WalletDatabase database;
    std::unique_ptr<Wallet> wallet;
    SessionStore sessions{database};
    std::unique_ptr<BetBook> bets;
    std::map<QString, QString> tokens;  // play session of each launched player
};

// With a cap of 300 the idlest leave three at a time.
class StudioFreePlayerCapSize : public StudioFreePlayerCap, public testing::WithParamInterface<int> {};

TEST_P(StudioFreePlayerCapSize, ManyLaunchesKeepTheCountAtTheCap) {
    const int cap = GetParam();
    // The number removed at a time: a cap of 10 gives max(1, 0) = 1, a cap of 300 gives 3. Once
    // full, the count must therefore stay at exactly 10, or between 298 and 300.
    const int batch = std::max(1, cap / 100);
    open(cap);
    // The first third of the launches fills the cap; the rest succeed only by removing somebody.
    for (int i = 0; i < 3 * cap; ++i) {
        const QString id = launch();
        ASSERT_FALSE(id.isEmpty()) << "launch " << i;
        const int kept = freePlayers();
        EXPECT_LE(kept, cap);
        if (i >= cap) {
            EXPECT_GT(kept, cap - batch);
        }
        // Done after the count, so the newcomer is active during its own launch and removable for
        // later ones. Without it every launch past the cap would be refused.
        idle(id, kHour);  // the player leaves
    }
    expectEveryLedgerBalances();
}

INSTANTIATE_TEST_SUITE_P(Caps, StudioFreePlayerCapSize, testing::Values(10, 300));

TEST_F(StudioFreePlayerCap, TheLongestIdleGoFirstByTheirLatestSessionOrLedgerEntry) {
    open(4);
    const QString idlest = launch();
    const QString paidRecently = launch();
    const QString second = launch();
    const QString newest = launch();
    idle(idlest, 5 * kHour);
    // The oldest session of all: judged by sessions alone, this player would be the first to go.
    // The balance change below leaves the session 6 hours old and makes only the ledger recent.
    idle(paidRecently, 6 * kHour);
    idle(second, 4 * kHour);
    idle(newest, 3 * kHour);
    ASSERT_TRUE(wallet->setBalance(paidRecently, Money::whole(50)));  // a ledger entry now: active again

    // A cap of 4 gives up one player per launch. The first removal takes the one idle 5 hours, the
    // next the one idle 4 hours.
    ASSERT_FALSE(launch().isEmpty());
    EXPECT_FALSE(wallet->player(idlest));
    EXPECT_TRUE(wallet->player(second));
    ASSERT_FALSE(launch().isEmpty());
    EXPECT_FALSE(wallet->player(second));
    EXPECT_TRUE(wallet->player(newest));
    EXPECT_TRUE(wallet->player(paidRecently));
    expectEveryLedgerBalances();
}

TEST_F(StudioFreePlayerCap, ActivePlayersBetsWaitingAndRealAccountsAreNeverRemoved) {
    open(5);
    QString error;
    ASSERT_TRUE(wallet->addAccount(QStringLiteral("real player"), QStringLiteral("long enough"), &error));
    const QString real = wallet->accountByName(QStringLiteral("real player"))->id;
    ASSERT_TRUE(wallet->deposit(real, Money::whole(300)));
    (void)sessions.open(real, SessionStore::Kind::Play);
    // Idle far longer than any guest launched in the loop, so only the account's kind can keep it
    // from being chosen.
    idle(real, 100 * kHour);
    const auto realLedger = wallet->ledger(10, real);

    const QString betting = launch();
    const auto batch = BetBatch::parse({{"2", "5"}, {"48", "25"}});
    ASSERT_TRUE(batch);
    // An empty errorId means the bet was taken. Game g1 gets no result in this test, so the bet
    // keeps waiting while its player looks idle for 100 hours.
    ASSERT_TRUE(bets->place(betting, QStringLiteral("g1"), *batch, {QStringLiteral("g1"), true}).errorId.isEmpty());
    idle(betting, 100 * kHour);
    const QString atTheTable = launch();
    // One minute short of the idle limit, which also leaves the test a minute to run before this
    // player would become removable.
    idle(atTheTable, FreePlayerCap::kIdleSeconds - 60);

    // The betting player and the one at the table hold two of the five places, so these launches
    // share three. From the fourth on, each one needs a removal, and the only permitted choice is
    // an earlier guest of this loop.
    for (int i = 0; i < 60; ++i) {
        const QString id = launch();
        ASSERT_FALSE(id.isEmpty()) << "launch " << i;
        idle(id, kHour);
    }
    EXPECT_EQ(freePlayers(), 5);
    EXPECT_TRUE(wallet->player(atTheTable));
    ASSERT_TRUE(wallet->player(real));
    EXPECT_EQ(wallet->player(real)->balance, Money::whole(300));
    const auto realAfter = wallet->ledger(10, real);
    ASSERT_EQ(realAfter.size(), realLedger.size());
    EXPECT_EQ(realAfter.front().seq, realLedger.front().seq);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM sessions WHERE player_id = '%1'").arg(real)), 1);

    // The waiting bet is still there to be closed: a cancelled game refunds it.
    ASSERT_TRUE(wallet->player(betting));
    // The two stakes, 5 and 25, are already taken from the 1000.
    EXPECT_EQ(wallet->player(betting)->balance, Money::whole(1000 - 30));
    bets->cancel(QStringLiteral("g1"));
    EXPECT_EQ(wallet->player(betting)->balance, Money::whole(1000));
    expectEveryLedgerBalances();
}

TEST_F(StudioFreePlayerCap, NoRoomWhileEveryFreePlayerIsActive) {
    open(3);
    const QString first = launch();
    ASSERT_FALSE(launch().isEmpty());
    ASSERT_FALSE(launch().isEmpty());
    EXPECT_TRUE(launch().isEmpty());
    EXPECT_EQ(freePlayers(), 3);
    // Now removable by a minute, yet the launch that follows is still refused, because the refusal
    // above started the pause.
    idle(first, FreePlayerCap::kIdleSeconds + 60);
    // Only time makes room, so the next search waits a pause; until then launches are refused.
    EXPECT_TRUE(launch().isEmpty());
    // Sleeping the whole pause after the last refusal is enough whichever of the two refusals it
    // is counted from.
    QThread::msleep(FreePlayerCap::kNoRoomPauseMs + 50);
    EXPECT_FALSE(launch().isEmpty());
    EXPECT_FALSE(wallet->player(first));
    EXPECT_EQ(freePlayers(), 3);
}

TEST_F(StudioFreePlayerCap, ARemovedPlayerIsUnknownAfterwards) {
    open(1);
    const QString gone = launch();
    // Copied before the removal, to show later that the old token no longer leads to a player.
    const QString token = tokens[gone];
    idle(gone, kHour);
    ASSERT_FALSE(launch().isEmpty());

    const PlayerIds ids("a key for the test");
    const WalletPlayerDirectory players(*wallet, sessions, ids);
    EXPECT_FALSE(wallet->player(gone));
    EXPECT_FALSE(sessions.playerOf(token, SessionStore::Kind::Play));
    // Asked without a token and then with the old one, so neither the public id alone nor the id
    // with its former session brings the player back.
    EXPECT_FALSE(players.knowsPlayer(ids.publicId(gone), {}));
    EXPECT_FALSE(players.knowsPlayer(ids.publicId(gone), token));
    EXPECT_FALSE(wallet->setBalance(gone, Money::whole(5)));
    const auto batch = BetBatch::parse({{"2", "5"}});
    ASSERT_TRUE(batch);
    EXPECT_FALSE(bets->place(gone, QStringLiteral("g1"), *batch, {QStringLiteral("g1"), true}).errorId.isEmpty());
    EXPECT_TRUE(wallet->ledger(10, gone).empty());
}

// A flood of launches nobody plays holds no room for kIdleSeconds: players whose client never
// reached the game channel and who never bet leave first, once kNewPlayerSeconds old, while
// players at the table stay however briefly idle.
TEST_F(StudioFreePlayerCap, LaunchesNobodyPlaysLeaveFirstOnceTheyAreMinutesOld) {
    open(4);
    const PlayerIds ids("a key for the test");
    const WalletPlayerDirectory players(*wallet, sessions, ids);
    const QString atTable = launch();
    const QString bettor = launch();
    const QString unplayed = launch();
    const QString unplayedLater = launch();
    ASSERT_TRUE(players.knowsPlayer(ids.publicId(atTable), {}));  // its client's session subscribe
    const auto batch = BetBatch::parse({{"2", "5"}});
    ASSERT_TRUE(batch);
    ASSERT_TRUE(bets->place(bettor, QStringLiteral("g1"), *batch, {QStringLiteral("g1"), true}).errorId.isEmpty());
    bets->cancel(QStringLiteral("g1"));
    for (const QString& id : {atTable, bettor, unplayed, unplayedLater}) {
        madeAgo(id, FreePlayerCap::kNewPlayerSeconds + 60);
        idle(id, FreePlayerCap::kNewPlayerSeconds + 60);
    }

    const QString next = launch();
    ASSERT_FALSE(next.isEmpty());
    EXPECT_FALSE(wallet->player(unplayed));
    EXPECT_TRUE(wallet->player(unplayedLater));
    ASSERT_FALSE(launch().isEmpty());
    EXPECT_FALSE(wallet->player(unplayedLater));
    EXPECT_TRUE(wallet->player(atTable));
    EXPECT_TRUE(wallet->player(bettor));
    // The two new ones are not minutes old yet, the others were at the table: no room.
    EXPECT_TRUE(launch().isEmpty());
    EXPECT_TRUE(wallet->player(next));
    expectEveryLedgerBalances();
}

TEST_F(StudioFreePlayerCap, TheLauncherAnswers503WithoutRoomButLetsAReturningPlayerIn) {
    open(2);
    const PlayerIds ids("a key for the test");
    RemoteLog remoteLog;
    VirtualScheduler clock;
    BetQueue queue(database, *bets, clock);
    CasinoRoutes routes({*wallet, sessions, *bets, queue, remoteLog, ids, [] { return GameWindow{}; },
                         QStringLiteral("1"), QString(), QStringLiteral("127.0.0.1")});
    // Sends a launcher request as the casino's routes receive it. An empty user_id asks for a new
    // guest, while a public id asks to come back as that player.
    const auto launchAs = [&routes](const QString& userId) {
        HttpRequest request;
        request.method = QStringLiteral("GET");
        request.path = QStringLiteral("/cgibin/mobile_launcher.jsp");
        request.query = {{QStringLiteral("user_id"), userId}};
        request.peer = QStringLiteral("127.0.0.1");
        HttpReply reply;
        EXPECT_TRUE(routes.handle(request, &reply));
        return reply;
    };
    ASSERT_EQ(launchAs({}).status, 200);
    ASSERT_EQ(launchAs({}).status, 200);
    const HttpReply full = launchAs({});
    EXPECT_EQ(full.status, 503);
    EXPECT_TRUE(full.headers.isEmpty());  // no session cookie
    EXPECT_EQ(freePlayers(), 2);

    QSqlQuery first(database.connection());
    // The wallet was filled through the launcher, so the test never saw an id. It reads the first
    // player's internal id from the table and turns it into the public one that the launcher
    // accepts.
    ASSERT_TRUE(first.exec(QStringLiteral("SELECT id FROM players ORDER BY rowid LIMIT 1")) && first.next());
    const QString returning = ids.publicId(first.value(0).toString());
    const HttpReply back = launchAs(returning);
    // A known player needs no new place, so the full cap does not matter. The public id in the
    // page shows that the same player was let in.
    EXPECT_EQ(back.status, 200);
    EXPECT_TRUE(back.body.contains(returning.toUtf8()));
}

}  // namespace
}  // namespace roulette::test
