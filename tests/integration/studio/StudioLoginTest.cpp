// Real play: an account added from the command line, the site login, the game
// authentication with the operator's credentials, the real-play launch, and what the
// request log keeps of it all.

#include "StudioProcess.h"

#include <pugixml.hpp>

#include <QJsonArray>
#include <QUrl>

#include <gtest/gtest.h>

#include <string>

namespace roulette::test {
namespace {

const QString kName = QStringLiteral("alice");
// Holds both a plus sign and a space, which form encoding can confuse: a plus sent unescaped is
// decoded as a space, and the login would fail.
const QString kPassword = QStringLiteral("s3cret+pass word");

// Gives each test its own studio with one account, and the helpers for the two stages of a login:
// siteLogin() yields a member id and a ticket, which authentication() turns into the request for a
// game session.
class StudioLogin : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(studio.addUser(kName, kPassword), 0);
        studio.start();
    }

    // The returned node points into the caller's document, so that document must outlive it and
    // must not be loaded again while the node is in use; hence the tests keep one document per
    // reply. A body that is not XML records a failure but does not stop the test, and lookups on
    // the resulting empty node give empty text.
    static pugi::xml_node parse(pugi::xml_document& document, const StudioProcess::Reply& reply) {
        EXPECT_TRUE(document.load_buffer(reply.body.constData(), static_cast<std::size_t>(reply.body.size())))
            << reply.body.toStdString();
        return document.document_element();
    }

    // The name is sent with a space on either side, so every login here also needs the studio to
    // trim it.
    StudioProcess::Reply siteLogin(StudioProcess::Casino& casino, const QString& password) {
        return casino.post(QStringLiteral("/WebServices/Login.aspx"),
                           {{QStringLiteral("userName"), QStringLiteral(" alice ")},
                            {QStringLiteral("password"), password},
                            {QStringLiteral("IPAddress"), QStringLiteral("127.0.0.1")}});
    }

    // The query of the game authentication, in the client's order.
    QString authentication(const QString& memberId, const QString& ticket, const QString& operatorPassword) {
        // The operator and terminal ids are always the valid ones from client.ini; a test provokes
        // a refusal through the member, the ticket or the operator password.
        const QList<QPair<QString, QString>> pairs = {
            {QStringLiteral("req"), QStringLiteral("1")},
            {QStringLiteral("tarvo_id"), studio.setting(QStringLiteral("client.ini"), QStringLiteral("OPERATOR_ID"))},
            {QStringLiteral("tarvo_pass"), operatorPassword},
            {QStringLiteral("ext_id"), memberId},
            {QStringLiteral("page"), QStringLiteral("003")},
            {QStringLiteral("firstname"), QStringLiteral("Al & Ice")},
            {QStringLiteral("lastname"), QStringLiteral("Player")},
            {QStringLiteral("password"), QStringLiteral("na")},
            {QStringLiteral("lang"), QStringLiteral("en")},
            {QStringLiteral("brand"), QString()},
            {QStringLiteral("currency"), QStringLiteral("EUR")},
            {QStringLiteral("country"), QStringLiteral("GB")},
            {QStringLiteral("remote_ip"), QStringLiteral("127.0.0.1")},
            {QStringLiteral("output"), QStringLiteral("1")},
            {QStringLiteral("nickname"), kName},
            {QStringLiteral("affiliate_id"), QString()},
            {QStringLiteral("utype"), QStringLiteral("0")},
            {QStringLiteral("gameType"), QStringLiteral("mini_roulette")},
            {QStringLiteral("tid"), studio.setting(QStringLiteral("client.ini"), QStringLiteral("TERMINAL_ID"))},
            {QStringLiteral("session_id"), ticket},
        };
        QString query;
        for (const auto& [key, value] : pairs) {
            // The first pair is led by a question mark, the rest by an ampersand. Values are
            // escaped because one holds an ampersand itself: "Al & Ice" becomes Al%20%26%20Ice,
            // where the bare character would end the value early.
            query += (query.isEmpty() ? QStringLiteral("?") : QStringLiteral("&")) + key + QLatin1Char('=') +
                     QString::fromLatin1(QUrl::toPercentEncoding(value));
        }
        return QStringLiteral("/cgibin/TarvoAuthentication") + query;
    }

    QString operatorPassword() {
        return studio.setting(QStringLiteral("client.ini"), QStringLiteral("OPERATOR_PASSWORD"));
    }

    StudioProcess studio;
};

// Follows one account through the whole chain: the site login gives a ticket, the ticket a game
// session, the session a launch, and the launch a cookie that the balance page relies on.
TEST_F(StudioLogin, TwoStagesThenRealPlayLaunchAndBalance) {
    StudioProcess::Casino casino(studio);
    pugi::xml_document first;
    const auto login = parse(first, siteLogin(casino, kPassword));
    ASSERT_STREQ(login.child("result").text().get(), "OK");
    const auto member = login.child("MemberDetails");
    // Every one of these fields must carry text; the loop names the missing one and goes on to the
    // others.
    for (const char* key : {"GEOCountry", "TRVSessionID", "MemberId", "Firstname", "Lastname", "Currency", "Country",
                            "Username", "SessionID"}) {
        EXPECT_STRNE(member.child(key).text().get(), "") << key;
    }
    EXPECT_STREQ(member.child("Username").text().get(), "alice");
    const QString memberId = QString::fromUtf8(member.child("MemberId").text().get());
    // SessionID is the ticket for the game authentication, while TRVSessionID, used further down,
    // is the site session. The two are not interchangeable.
    const QString ticket = QString::fromUtf8(member.child("SessionID").text().get());

    // A second document, because member still points into the first and is read again for the
    // deposit.
    pugi::xml_document second;
    const auto auth = parse(second, casino.get(authentication(memberId, ticket, operatorPassword())));
    const QString session = QString::fromUtf8(auth.child("session").text().get());
    ASSERT_FALSE(session.isEmpty());

    StudioProcess::Casino game(studio);  // a fresh cookie jar: the launcher sets the cookie
    pugi::xml_document launch;
    // The game session travels in the address, as this client has no cookie yet. The reply must
    // name the same member as the site login did.
    const auto launched =
        parse(launch, game.get(QStringLiteral("/player/mobileGameLauncher.jsp?game=social&JSESSIONID=") + session));
    EXPECT_EQ(memberId.toStdString(), launched.child("user_id").text().get());
    EXPECT_STRNE(launched.child("table_id").text().get(), "");

    pugi::xml_document balance;
    // The request carries no id or session of its own; the account is known by the cookie the
    // launch left in this client's jar.
    const auto money = parse(balance, game.get(QStringLiteral("/cgibin/balance.jsp")));
    EXPECT_STREQ(money.child("balance").text().get(), "0");
    EXPECT_EQ(memberId.toStdString(), money.child("userid").text().get());

    // The deposit page credits the account of the site session.
    const QString site = QString::fromUtf8(member.child("TRVSessionID").text().get());
    // Posted by the site client, whereas the balance is read by the game client, so the check
    // after it shows that both reach the same account.
    const auto deposit = casino.post(QStringLiteral("/Contents/Deposit/Options.aspx?TRVSessionID=") + site,
                                     {{QStringLiteral("amount"), QStringLiteral("250.50")}});
    EXPECT_EQ(deposit.status, 200);
    pugi::xml_document after;
    // The running game session sees the deposit without a new launch. The amount is written
    // without its trailing zero, so 250.50 comes back as 250.5.
    EXPECT_STREQ(parse(after, game.get(QStringLiteral("/cgibin/balance.jsp"))).child("balance").text().get(), "250.5");
}

// An account made with an opening balance starts with it, so its player's first sight is not
// "balance too low".
class StudioFundedLogin : public StudioLogin {
protected:
    // Replaces the base setup and must not call it: that would add the same name first, without
    // the opening balance.
    void SetUp() override {
        ASSERT_EQ(studio.addUser(kName, kPassword, {QStringLiteral("--opening-balance"), QStringLiteral("1500")}), 0);
        studio.start();
    }
};

// Goes through both login stages without a deposit, so the 1500 can come only from the opening
// balance.
TEST_F(StudioFundedLogin, TheAccountStartsWithItsOpeningBalance) {
    StudioProcess::Casino casino(studio);
    pugi::xml_document first;
    const auto member = parse(first, siteLogin(casino, kPassword)).child("MemberDetails");
    pugi::xml_document second;
    const auto auth = parse(second, casino.get(authentication(QString::fromUtf8(member.child("MemberId").text().get()),
                                                              QString::fromUtf8(member.child("SessionID").text().get()),
                                                              operatorPassword())));
    // The launch reply itself is not examined; the request is needed for its cookie, without which
    // the balance page could not tell whose balance to show.
    StudioProcess::Casino game(studio);
    pugi::xml_document launch;
    (void)parse(launch, game.get(QStringLiteral("/player/mobileGameLauncher.jsp?game=social&JSESSIONID=") +
                                 QString::fromUtf8(auth.child("session").text().get())));
    pugi::xml_document balance;
    EXPECT_STREQ(parse(balance, game.get(QStringLiteral("/cgibin/balance.jsp"))).child("balance").text().get(), "1500");
}

// An unusable opening balance adds nothing: the name stays free for a second try.
class StudioOpeningBalanceRefused : public testing::TestWithParam<const char*> {};

// The first call must report failure and the second, with the same name and no opening balance,
// must succeed. A refusal that had already stored the account would make the second one fail. The
// studio is not started for this.
TEST_P(StudioOpeningBalanceRefused, AddsNoAccount) {
    StudioProcess studio;
    EXPECT_NE(studio.addUser(kName, kPassword, {QStringLiteral("--opening-balance"), QString::fromLatin1(GetParam())}),
              0);
    EXPECT_EQ(studio.addUser(kName, kPassword), 0);
}

// Zero and negative amounts are refused as well as text that is no number. 1e3 is in the list
// because a general number parser would accept it as 1000.
INSTANTIATE_TEST_SUITE_P(Amounts, StudioOpeningBalanceRefused, testing::Values("0", "-5", "ten", "1e3", ""));

TEST_F(StudioLogin, WrongPasswordIsRefused) {
    StudioProcess::Casino casino(studio);
    pugi::xml_document document;
    // Differs from the real password only in a space where the plus stands, which is what a form
    // decoded wrongly would produce.
    const auto login = parse(document, siteLogin(casino, QStringLiteral("s3cret pass word")));
    EXPECT_STRNE(login.child("result").text().get(), "OK");
    // A refused login must not hand out a member id or a ticket either.
    EXPECT_FALSE(login.child("MemberDetails"));
}

// The order of the requests matters: the refused attempt comes before the successful one with the
// same ticket, since success uses the ticket up.
TEST_F(StudioLogin, AuthenticationChecksOperatorAndTicket) {
    StudioProcess::Casino casino(studio);
    pugi::xml_document first;
    const auto member = parse(first, siteLogin(casino, kPassword)).child("MemberDetails");
    const QString memberId = QString::fromUtf8(member.child("MemberId").text().get());
    const QString ticket = QString::fromUtf8(member.child("SessionID").text().get());

    QString wrongPassword = operatorPassword();
    // Changes only the first character, to 1 if it is 0 and otherwise to 0, so the result has the
    // right length yet can never equal the real password.
    wrongPassword[0] = wrongPassword[0] == QLatin1Char('0') ? QLatin1Char('1') : QLatin1Char('0');
    pugi::xml_document refused;
    EXPECT_FALSE(parse(refused, casino.get(authentication(memberId, ticket, wrongPassword))).child("session"));
    // A wrong operator password does not use up the ticket; a success does.
    pugi::xml_document accepted;
    EXPECT_TRUE(parse(accepted, casino.get(authentication(memberId, ticket, operatorPassword()))).child("session"));
    pugi::xml_document again;
    // Repeats the accepted request unchanged, so the used ticket is the only reason left for a
    // refusal.
    EXPECT_FALSE(parse(again, casino.get(authentication(memberId, ticket, operatorPassword()))).child("session"));

    // A ticket is good only for the member it was made for.
    pugi::xml_document second;
    // Needs a new login: with the ticket already used, the refusal below would say nothing about
    // the member check.
    const QString fresh = QString::fromUtf8(
        parse(second, siteLogin(casino, kPassword)).child("MemberDetails").child("SessionID").text().get());
    pugi::xml_document otherMember;
    EXPECT_FALSE(parse(otherMember, casino.get(authentication(QStringLiteral("r0"), fresh, operatorPassword())))
                     .child("session"));
}

// Sends each kind of secret through the studio first, in form fields and in addresses, and then
// searches both the request log and the studio's output for them.
TEST_F(StudioLogin, RequestLogNeverShowsAPasswordOrOperatorCredential) {
    StudioProcess::Casino casino(studio);
    pugi::xml_document first;
    const auto member = parse(first, siteLogin(casino, kPassword)).child("MemberDetails");
    const QString ticket = QString::fromUtf8(member.child("SessionID").text().get());
    const QString site = QString::fromUtf8(member.child("TRVSessionID").text().get());
    pugi::xml_document second;
    const QString session = QString::fromUtf8(
        parse(second, casino.get(authentication(QString::fromUtf8(member.child("MemberId").text().get()), ticket,
                                                operatorPassword())))
            .child("session")
            .text()
            .get());
    ASSERT_FALSE(session.isEmpty());
    (void)casino.get(QStringLiteral("/player/mobileGameLauncher.jsp?game=social&JSESSIONID=") + session);
    (void)casino.get(QStringLiteral("/Contents/Deposit/Options.aspx?TRVSessionID=") + site);

    const QJsonArray requests = studio.controlGet(QStringLiteral("/requests")).array();
    // The whole log is turned into one text, so a secret is found in whichever field it was
    // recorded.
    const QString log = QString::fromUtf8(QJsonDocument(requests).toJson());
    // Without these two checks an empty log would pass, since it holds no secrets either.
    ASSERT_TRUE(log.contains(QStringLiteral("/cgibin/TarvoAuthentication")));
    ASSERT_TRUE(log.contains(QStringLiteral("/WebServices/Login.aspx")));
    // The password is searched for as typed and in its escaped form, s3cret%2Bpass%20word, because
    // a log of raw requests would hold the latter. The ticket and the two sessions count as
    // secrets too, as each of them gives access to the account.
    const QStringList secrets = {kPassword,
                                 QString::fromLatin1(QUrl::toPercentEncoding(kPassword)),
                                 operatorPassword(),
                                 studio.setting(QStringLiteral("client.ini"), QStringLiteral("OPERATOR_ID")),
                                 studio.setting(QStringLiteral("client.ini"), QStringLiteral("TERMINAL_ID")),
                                 ticket,
                                 site,
                                 session};
    for (const QString& secret : secrets) {
        // An empty entry would be found in any text and look like a leak; stopping here shows the
        // real cause, a value that was not obtained.
        ASSERT_FALSE(secret.isEmpty());
        // The failure texts leave out the value, so a failing run does not itself print the
        // secret.
        EXPECT_FALSE(log.contains(secret)) << "a secret reached the request log";
        EXPECT_FALSE(studio.output().contains(secret.toUtf8())) << "a secret reached the studio's output";
    }
}

TEST(StudioDataFolder, SecretsAreOwnerOnlyAndKeptAcrossStarts) {
    StudioProcess studio;
    studio.start();
    const QString id = studio.setting(QStringLiteral("operator.ini"), QStringLiteral("OPERATOR_ID"));
    EXPECT_EQ(id.size(), 32);
    EXPECT_EQ(studio.setting(QStringLiteral("operator.ini"), QStringLiteral("OPERATOR_PASSWORD")).size(), 6);
    EXPECT_EQ(studio.setting(QStringLiteral("operator.ini"), QStringLiteral("TERMINAL_ID")).size(), 16);
    for (const char* file : {"operator.ini", "client.ini", "ca.key", "server.key"}) {
        // Keeps only the group and other bits for reading and writing and wants none set: mode
        // 0600 passes, 0640 fails on the group's read bit. The owner's own rights are not checked.
        const auto permissions = QFile::permissions(studio.dataDir() + QLatin1Char('/') + QLatin1String(file));
        EXPECT_EQ(permissions & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup |
                                 QFileDevice::WriteOther),
                  0)
            << file;
    }
    // The ports are asked from the running studio, so client.ini has to name the ones really in
    // use.
    const QString server = QStringLiteral("127.0.0.1:%1").arg(studio.httpsPort());
    EXPECT_EQ(studio.setting(QStringLiteral("client.ini"), QStringLiteral("FREE_PLAY_HOST")), server);
    EXPECT_EQ(studio.setting(QStringLiteral("client.ini"), QStringLiteral("REAL_PLAY_HOST")), server);
    EXPECT_EQ(studio.setting(QStringLiteral("client.ini"), QStringLiteral("SOCKET_PORT")),
              QString::number(studio.socketPort()));
    EXPECT_EQ(studio.setting(QStringLiteral("client.ini"), QStringLiteral("CA_FILE")), studio.caFile());
    studio.restart();
    // The operator id must survive the restart: a new one would no longer match what clients were
    // given.
    EXPECT_EQ(studio.setting(QStringLiteral("operator.ini"), QStringLiteral("OPERATOR_ID")), id);
    // Asks for the port again after the restart, as it may differ from the first; client.ini must
    // then have been rewritten to match.
    EXPECT_EQ(studio.setting(QStringLiteral("client.ini"), QStringLiteral("FREE_PLAY_HOST")),
              QStringLiteral("127.0.0.1:%1").arg(studio.httpsPort()));
}

}  // namespace
}  // namespace roulette::test
