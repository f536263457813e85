// A logout ends the site session and the game session together, whichever of the two names
// it, and the sessions that travel in URLs (the real-play launch's JSESSIONID, the deposit
// page's TRVSessionID) are worth little to whoever reads the URL later: the launch's is good
// for one launch, the deposit page's only while its player plays. The stranger here holds
// what leaked: the URLs and the game's cookie value.

#include "StudioProcess.h"

#include "wallet/SessionStore.h"
#include "wallet/Wallet.h"
#include "wallet/WalletDatabase.h"

#include <pugixml.hpp>

#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUrl>
#include <QVariant>

#include <gtest/gtest.h>

namespace roulette::test {
namespace {

const QString kName = QStringLiteral("ann");
const QString kPassword = QStringLiteral("ann's long pass");

QString encoded(const QString& value) {
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

std::string childText(const StudioProcess::Reply& reply, const char* path) {
    pugi::xml_document document;
    (void)document.load_buffer(reply.body.constData(), static_cast<std::size_t>(reply.body.size()));
    return document.document_element().first_element_by_path(path).text().get();
}

class StudioSessionEnd : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(studio.addUser(kName, kPassword), 0);
        studio.start();
        const auto login = player.post(QStringLiteral("/WebServices/Login.aspx"),
                                       {{QStringLiteral("userName"), kName}, {QStringLiteral("password"), kPassword}});
        siteSession = QString::fromStdString(childText(login, "MemberDetails/TRVSessionID"));
        const QString ticket = QString::fromStdString(childText(login, "MemberDetails/SessionID"));
        const QString memberId = QString::fromStdString(childText(login, "MemberDetails/MemberId"));
        ASSERT_FALSE(siteSession.isEmpty()) << login.body.toStdString();
        const auto game = player.get(
            QStringLiteral("/cgibin/TarvoAuthentication?req=1&tarvo_id=%1&tarvo_pass=%2&ext_id=%3&tid=%4&session_id=%5")
                .arg(encoded(studio.setting(QStringLiteral("client.ini"), QStringLiteral("OPERATOR_ID"))),
                     encoded(studio.setting(QStringLiteral("client.ini"), QStringLiteral("OPERATOR_PASSWORD"))),
                     encoded(memberId),
                     encoded(studio.setting(QStringLiteral("client.ini"), QStringLiteral("TERMINAL_ID"))), ticket));
        gameSession = QString::fromStdString(childText(game, "session"));
        ASSERT_FALSE(gameSession.isEmpty()) << game.body.toStdString();
        launchUrl = QStringLiteral("/player/mobileGameLauncher.jsp?game=real&JSESSIONID=") + encoded(gameSession);
        depositUrl = QStringLiteral("/Contents/Deposit/Options.aspx?TRVSessionID=") + encoded(siteSession);
        const auto launch = player.get(launchUrl);
        userId = QString::fromStdString(childText(launch, "user_id"));
        ASSERT_FALSE(userId.isEmpty()) << launch.body.toStdString();
        ASSERT_EQ(childText(balance(player), "balance"), "0");
    }

    StudioProcess::Reply balance(StudioProcess::Casino& casino) {
        return casino.get(QStringLiteral("/cgibin/balance.jsp?user_id=") + userId);
    }
    bool depositPageOpens(StudioProcess::Casino& casino) {
        return casino.get(depositUrl).body.contains("Balance: EUR");
    }

    StudioProcess studio{{QStringLiteral("--no-camera")}};
    StudioProcess::Casino player{studio};
    StudioProcess::Casino stranger{studio};
    QString siteSession;
    QString gameSession;
    QString launchUrl;
    QString depositUrl;
    QString userId;
};

TEST_F(StudioSessionEnd, ALaunchUrlThatLeakedOpensNothing) {
    const auto replayed = stranger.get(launchUrl);
    EXPECT_TRUE(childText(replayed, "user_id").empty()) << replayed.body.toStdString();
    EXPECT_TRUE(childText(balance(stranger), "balance").empty());
    // The player goes on with the session the launch gave.
    EXPECT_EQ(childText(balance(player), "balance"), "0");
}

// How the logout names the player: by the game's cookie (the client's logout) or by the site
// session (the casino site's own logout).
class StudioLogout : public StudioSessionEnd, public testing::WithParamInterface<bool> {};

TEST_P(StudioLogout, EndsTheSiteAndTheGameSessionTogether) {
    ASSERT_TRUE(depositPageOpens(stranger));
    if (GetParam()) {
        ASSERT_EQ(player.get(QStringLiteral("/Contents/Logout.aspx")).status, 200);
    } else {
        StudioProcess::Casino site(studio);
        ASSERT_EQ(site.get(QStringLiteral("/Contents/Logout.aspx?TRVSessionID=") + encoded(siteSession)).status, 200);
    }
    EXPECT_TRUE(childText(balance(player), "balance").empty());
    EXPECT_FALSE(depositPageOpens(stranger));
    EXPECT_FALSE(depositPageOpens(player));
}

INSTANTIATE_TEST_SUITE_P(NamedBy, StudioLogout, testing::Bool(), [](const testing::TestParamInfo<bool>& param) {
    return std::string(param.param ? "TheGameCookie" : "TheSiteSession");
});

// The deposit page's session in the store itself, with its times moved into the past.
class StudioSiteSessionLife : public testing::Test {
protected:
    void SetUp() override {
        QString error;
        ASSERT_TRUE(database.open(directory.filePath(QStringLiteral("wallet.sqlite")), &error));
        ASSERT_TRUE(wallet.addAccount(kName, kPassword, &error)) << error.toStdString();
        playerId = wallet.accountByName(kName)->id;
        site = sessions.open(playerId, studio::SessionStore::Kind::Site);
    }
    void age(qint64 seconds, const QString& kind) {
        QSqlQuery query(database.connection());
        query.prepare(QStringLiteral(
            "UPDATE sessions SET created = created - ?, last_used = last_used - ? WHERE player_id = ? AND kind = ?"));
        query.addBindValue(seconds);
        query.addBindValue(seconds);
        query.addBindValue(playerId);
        query.addBindValue(kind);
        ASSERT_TRUE(query.exec());
    }
    bool siteOpens() { return sessions.playerOf(site, studio::SessionStore::Kind::Site) == playerId; }

    QTemporaryDir directory;
    studio::WalletDatabase database;
    studio::Wallet wallet{database, studio::Money::whole(1000)};
    studio::SessionStore sessions{database};
    QString playerId;
    QString site;
};

TEST_F(StudioSiteSessionLife, LivesWhileItsPlayerPlaysAndNotByItsOwnUse) {
    const qint64 beyond = studio::SessionStore::kSiteSeconds + 60;
    const QString play = sessions.open(playerId, studio::SessionStore::Kind::Play);
    age(beyond, QStringLiteral("site"));
    EXPECT_TRUE(siteOpens());  // the player has just played
    age(beyond, QStringLiteral("play"));
    // Opened again and again, the URL keeps itself no longer once the player has left...
    EXPECT_FALSE(siteOpens());
    // ...while a game session lasts hours.
    EXPECT_TRUE(sessions.playerOf(play, studio::SessionStore::Kind::Play));
}

TEST_F(StudioSiteSessionLife, IsGoodRightAfterTheLoginBeforeAnyPlay) {
    EXPECT_TRUE(siteOpens());
    age(studio::SessionStore::kSiteSeconds + 60, QStringLiteral("site"));
    EXPECT_FALSE(siteOpens());
}

}  // namespace
}  // namespace roulette::test
