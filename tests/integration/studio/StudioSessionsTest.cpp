// Two real-play players logged in at once: whatever one of them sends with the other's ids
// is refused or answered for the sender only, a session of one kind never opens the other,
// and the same batch from both in one game is debited from each.

#include "StudioProcess.h"

#include <pugixml.hpp>

#include <QUrl>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace roulette::test {
namespace {

// A player goes from a name and password to full use in logIn: the Casino is created first, then
// the site session, the game session and the public id are filled in that order. Until then casino
// is null and the three strings are empty, so the request helpers may be called only after logIn.
struct Player {
    QString name;
    QString password;
    std::unique_ptr<StudioProcess::Casino> casino;
    QString siteSession;  // TRVSessionID: the deposit page's
    QString gameSession;  // JSESSIONID: the real-play launch's
    QString userId;       // the public id the launch gave
};

// Each test starts with ann at 100 and bob at 200, both logged in through their own Casino.
// Helpers take the calling player and the id to send as separate arguments, which is how a test
// sends one player's id over the other's connection.
class StudioSessions : public ::testing::Test {
protected:
    // The users are added before the studio starts, and the deposits need the site sessions that
    // logIn obtains. The check for different ids also stops the setup when both logins failed,
    // since both ids would then be empty.
    void SetUp() override {
        for (Player* player : {&ann, &bob}) {
            ASSERT_EQ(studio.addUser(player->name, player->password), 0);
        }
        studio.start();
        for (Player* player : {&ann, &bob}) {
            logIn(*player);
        }
        ASSERT_NE(ann.userId, bob.userId);
        // The amounts differ on purpose: an answer that took the wrong player's account would show
        // 200 instead of 100, or the reverse.
        deposit(ann, QStringLiteral("100"));
        deposit(bob, QStringLiteral("200"));
    }

    // Parses into the caller's document because pugixml nodes are only handles into it, so it must
    // outlive any node read from it. A parse failure is recorded with the body but does not end
    // the test.
    static std::string root(pugi::xml_document& document, const StudioProcess::Reply& reply) {
        EXPECT_TRUE(document.load_buffer(reply.body.constData(), static_cast<std::size_t>(reply.body.size())))
            << reply.body.toStdString();
        return document.document_element().name();
    }
    // pugixml answers a lookup on a missing node with another empty node, so the chain is valid
    // for any answer. An empty string therefore means that no error id was found, and tests
    // compare with "" both to expect success and to expect a refusal.
    static std::string errorId(const StudioProcess::Reply& reply) {
        pugi::xml_document document;
        (void)root(document, reply);
        return document.document_element().child("error").attribute("id").value();
    }
    // A missing child and an empty one both read as "".
    static std::string childText(const StudioProcess::Reply& reply, const char* name) {
        pugi::xml_document document;
        (void)root(document, reply);
        return document.document_element().child(name).text().get();
    }

    // The site login, the game authentication and the real-play launch, as the client makes them.
    void logIn(Player& player) {
        // A Casino per player keeps the two logins apart: balance() may send no id at all, so the
        // sender is then known only by what this object carries from its earlier requests.
        player.casino = std::make_unique<StudioProcess::Casino>(studio);
        pugi::xml_document login;
        (void)root(login, player.casino->post(QStringLiteral("/WebServices/Login.aspx"),
                                              {{QStringLiteral("userName"), player.name},
                                               {QStringLiteral("password"), player.password},
                                               {QStringLiteral("IPAddress"), QStringLiteral("127.0.0.1")}}));
        // The node points into login, which has to stay alive until MemberId and SessionID are
        // read further down.
        const pugi::xml_node member = login.document_element().child("MemberDetails");
        player.siteSession = QString::fromUtf8(member.child("TRVSessionID").text().get());
        ASSERT_FALSE(player.siteSession.isEmpty());
        // Values are encoded before they enter the query, as a raw & would end the parameter and a
        // raw + or space could be read differently. For example, "a&b" becomes "a%26b".
        const auto encoded = [](const QString& value) { return QString::fromLatin1(QUrl::toPercentEncoding(value)); };
        // All six values go into one arg call, which replaces the placeholders in a single pass.
        // With chained calls, an encoded value holding %26 or %20 would itself look like a
        // placeholder to the next call.
        const QString authentication =
            QStringLiteral(
                "/cgibin/TarvoAuthentication?req=1&tarvo_id=%1&tarvo_pass=%2&ext_id=%3&nickname=%4&tid=%5"
                "&session_id=%6")
                .arg(encoded(studio.setting(QStringLiteral("client.ini"), QStringLiteral("OPERATOR_ID"))),
                     encoded(studio.setting(QStringLiteral("client.ini"), QStringLiteral("OPERATOR_PASSWORD"))),
                     encoded(QString::fromUtf8(member.child("MemberId").text().get())), encoded(player.name),
                     encoded(studio.setting(QStringLiteral("client.ini"), QStringLiteral("TERMINAL_ID"))),
                     encoded(QString::fromUtf8(member.child("SessionID").text().get())));
        // The authentication answer yields the game session, a different value from the site
        // session read above; the launch accepts this one.
        player.gameSession = QString::fromStdString(childText(player.casino->get(authentication), "session"));
        ASSERT_FALSE(player.gameSession.isEmpty());
        const auto launch = launchWith(*player.casino, player.gameSession);
        player.userId = QString::fromStdString(childText(launch, "user_id"));
        // Both players share this field, so the second login overwrites the first one's table id.
        tableId = QString::fromStdString(childText(launch, "table_id"));
        ASSERT_FALSE(player.userId.isEmpty()) << launch.body.toStdString();
    }

    // The session is an argument of its own, not taken from a Player, so a test can present it
    // through a client that never logged in.
    static StudioProcess::Reply launchWith(StudioProcess::Casino& casino, const QString& session) {
        return casino.get(QStringLiteral("/player/mobileGameLauncher.jsp?game=social&JSESSIONID=") +
                          QString::fromLatin1(QUrl::toPercentEncoding(session)));
    }
    // An empty amount fetches the page with GET; a given amount is posted as a deposit to the same
    // path.
    static StudioProcess::Reply depositPage(StudioProcess::Casino& casino, const QString& session,
                                            const QString& amount = {}) {
        const QString path = QStringLiteral("/Contents/Deposit/Options.aspx?TRVSessionID=") +
                             QString::fromLatin1(QUrl::toPercentEncoding(session));
        return amount.isEmpty() ? casino.get(path) : casino.post(path, {{QStringLiteral("amount"), amount}});
    }
    // The answer's text is checked at once, so a refused deposit is reported here and not later as
    // a wrong balance.
    void deposit(Player& player, const QString& amount) {
        ASSERT_TRUE(depositPage(*player.casino, player.siteSession, amount).body.contains("Deposited"));
    }

    // Without an id the request has no user_id parameter, and the answer is for the sender's
    // session. The parentheses are needed, as + binds tighter than ?:.
    StudioProcess::Reply balance(Player& caller, const QString& userId = {}) {
        return caller.casino->get(QStringLiteral("/cgibin/balance.jsp") +
                                  (userId.isEmpty() ? QString() : QStringLiteral("?user_id=") + userId));
    }
    StudioProcess::Reply history(Player& caller, const QString& userId) {
        return caller.casino->get(QStringLiteral("/player/audit/mobileXML.jsp?user_id=") + userId);
    }
    // The batch is fixed at one stake of 5 on spot 20, so two calls for the same game differ only
    // in the user id and the sender.
    StudioProcess::Reply placeBets(Player& caller, const QString& gameId, const QString& userId) {
        return caller.casino->get(
            QStringLiteral("/cgibin/roulette/placebets.jsp?table_id=%1&game_id=%2&user_id=%3&vt_id=&20=5&noOfBets=1")
                .arg(tableId, gameId, userId));
    }

    // Seconds of 200 ms: the betting window (2.2 s) holds the four place-bets requests of a test
    // even when the studio runs slowly, under the sanitizers say.
    StudioProcess studio{{QStringLiteral("--second-ms"), QStringLiteral("200")}};
    // The quotes, angle brackets, ampersand and plus in the passwords make each login depend on
    // correct escaping. Both players are declared after studio, so their Casino objects are
    // destroyed before it.
    Player ann{QStringLiteral("ann"), QStringLiteral("ann's pass<&>"), {}, {}, {}, {}};
    Player bob{QStringLiteral("bob"), QStringLiteral("bob's pass\"+"), {}, {}, {}, {}};
    QString tableId;
};

TEST_F(StudioSessions, EachPlayerReadsOnlyTheirOwnBalanceAndDepositPage) {
    EXPECT_EQ(childText(balance(ann), "balance"), "100");
    EXPECT_EQ(childText(balance(bob), "balance"), "200");
    EXPECT_EQ(childText(balance(ann), "userid"), ann.userId.toStdString());
    // Runs the check in both directions, so neither the first nor the second login has a special
    // position.
    for (Player* caller : {&ann, &bob}) {
        Player& other = caller == &ann ? bob : ann;
        const auto refused = balance(*caller, other.userId);
        EXPECT_NE(errorId(refused), "") << refused.body.toStdString();
        // An error id alone would not rule out that the other player's balance was sent along with
        // it.
        EXPECT_TRUE(childText(refused, "balance").empty());
        const auto theirs = history(*caller, other.userId);
        EXPECT_NE(errorId(theirs), "") << theirs.body.toStdString();
    }
    // The deposit page shows the balance of its own site session.
    EXPECT_TRUE(depositPage(*ann.casino, ann.siteSession).body.contains("Balance: EUR 100.00"));
    EXPECT_TRUE(depositPage(*bob.casino, bob.siteSession).body.contains("Balance: EUR 200.00"));
}

// A site session is no game session and a game session no site session, whoever sends it.
TEST_F(StudioSessions, ASessionOfOneKindNeverOpensTheOther) {
    // This client has made no login, so the session in the URL is all that could identify a
    // player.
    StudioProcess::Casino stranger(studio);
    for (Player* player : {&ann, &bob}) {
        EXPECT_NE(errorId(launchWith(stranger, player->siteSession)), "");
        // A real amount is posted: if the game session were accepted here, 50 would be added and
        // the balance checks below would fail.
        const auto page = depositPage(stranger, player->gameSession, QStringLiteral("50"));
        EXPECT_TRUE(page.body.contains("Please log in again")) << page.body.toStdString();
    }
    EXPECT_EQ(childText(balance(ann), "balance"), "100");
    EXPECT_EQ(childText(balance(bob), "balance"), "200");
}

TEST_F(StudioSessions, BetsForTheOtherAreRefusedAndTheSameBatchIsEachPlayersOwn) {
    // An empty id means no open game was obtained, and the bets below would then name no game.
    const QString gameId = studio.waitForBettingOpen();
    ASSERT_FALSE(gameId.isEmpty());
    // Both crossed bets come before the valid ones, while the balances are still 100 and 200, so a
    // debit to either the sender or the named player would be seen.
    EXPECT_NE(errorId(placeBets(ann, gameId, bob.userId)), "");
    EXPECT_NE(errorId(placeBets(bob, gameId, ann.userId)), "");
    EXPECT_EQ(childText(balance(ann), "balance"), "100");
    EXPECT_EQ(childText(balance(bob), "balance"), "200");

    // The same batch from both: each one debited once, neither taken for the other's repeat.
    const auto annBets = placeBets(ann, gameId, ann.userId);
    ASSERT_EQ(errorId(annBets), "") << annBets.body.toStdString();
    // 100 - 5 = 95, and below 200 - 5 = 195. Had bob's batch been taken for a repeat of ann's, his
    // would still be 200.
    EXPECT_EQ(childText(annBets, "balance"), "95");
    const auto bobBets = placeBets(bob, gameId, bob.userId);
    ASSERT_EQ(errorId(bobBets), "") << bobBets.body.toStdString();
    EXPECT_EQ(childText(bobBets, "balance"), "195");

    // The history is read only once the game is recorded, as its item also needs the result key.
    ASSERT_TRUE(studio.waitForGameRecorded(gameId));
    const std::string resultKey = studio.resultKeyOf(gameId).toStdString();
    for (Player* player : {&ann, &bob}) {
        pugi::xml_document document;
        ASSERT_EQ(root(document, history(*player, player->userId)), "gamehistory");
        // Exactly one item is expected: none would mean a lost bet, and a second would mean that a
        // refused bet or the other player's had been entered too.
        int items = 0;
        for (const pugi::xml_node item : document.document_element().children("item")) {
            ++items;
            EXPECT_STREQ(item.attribute("game_id").value(), gameId.toStdString().c_str());
            EXPECT_EQ(item.attribute("result_id").value(), resultKey);
            EXPECT_STREQ(item.attribute("amount").value(), "5");
        }
        EXPECT_EQ(items, 1) << player->name.toStdString();
    }
}

}  // namespace
}  // namespace roulette::test
