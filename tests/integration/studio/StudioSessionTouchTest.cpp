// A play session's idle time is kept to the minute: a use within a minute of the last one
// writes nothing, a later use moves it to now (without waiting for the disk, and leaving the
// other commits waiting for it), and an expired session is gone. Runs the
// studio's session store on a real SQLite file; age is made by moving the stored time back.

#include "app/FreshProcess.h"
#include "wallet/SessionStore.h"
#include "wallet/Wallet.h"
#include "wallet/WalletDatabase.h"

#include <QDateTime>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QVariant>

#include <gtest/gtest.h>

namespace roulette::test {
namespace {

using namespace roulette::studio;

struct TouchCase {
    const char* name;
    qint64 idleSeconds;  // since the session's last recorded use
    bool live;
    bool movedToNow;
};

class StudioSessionTouch : public testing::TestWithParam<TouchCase> {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        QString error;
        ASSERT_TRUE(database.open(folder.filePath(QStringLiteral("wallet.sqlite")), &error)) << error.toStdString();
    }

    qint64 lastUsed() {
        QSqlQuery query(database.connection());
        if (!query.exec(QStringLiteral("SELECT last_used FROM sessions")) || !query.next())
            return -1;
        return query.value(0).toLongLong();
    }

    FreshProcess fresh;
    QTemporaryDir folder;
    WalletDatabase database;
    Wallet wallet{database, Money::whole(1000)};
    SessionStore sessions{database};
};

TEST_P(StudioSessionTouch, IdleTimeIsKeptToTheMinute) {
    const QString player = wallet.createFreePlayer({});
    const QString token = sessions.open(player, SessionStore::Kind::Play);
    QSqlQuery age(database.connection());
    age.prepare(QStringLiteral("UPDATE sessions SET last_used = last_used - ?"));
    age.addBindValue(GetParam().idleSeconds);
    ASSERT_TRUE(age.exec());
    const qint64 before = lastUsed();

    EXPECT_EQ(sessions.playerOf(token, SessionStore::Kind::Play).has_value(), GetParam().live);
    if (!GetParam().live) {
        EXPECT_EQ(lastUsed(), -1);  // the expired session is gone
    } else if (GetParam().movedToNow) {
        EXPECT_GE(lastUsed(), QDateTime::currentSecsSinceEpoch() - 1);
    } else {
        EXPECT_EQ(lastUsed(), before);
    }
    // The time is written without waiting for the disk; every other commit still waits.
    QSqlQuery synchronous(database.connection());
    ASSERT_TRUE(synchronous.exec(QStringLiteral("PRAGMA synchronous")) && synchronous.next());
    EXPECT_EQ(synchronous.value(0).toInt(), 2);  // FULL
}

INSTANTIATE_TEST_SUITE_P(Cases, StudioSessionTouch,
                         testing::Values(TouchCase{"UsedJustNow", 0, true, false},
                                         TouchCase{"UsedWithinTheMinute", 50, true, false},
                                         TouchCase{"UsedMinutesAgo", 5 * 60, true, true},
                                         TouchCase{"UsedHoursAgo", 11 * 3600, true, true},
                                         TouchCase{"Expired", 13 * 3600, false, false}),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace roulette::test
