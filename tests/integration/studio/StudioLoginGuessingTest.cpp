// Password and ticket guessing by a stranger who switches loopback source addresses: wrong
// logins for one account wait longer the more fail, so a crowd of them from many address
// prefixes tries few passwords, while the account's player still gets in with the right
// password after the delay; game authentications have a budget per address prefix.

#include "HttpsFromAddress.h"
#include "StudioProcess.h"
#include "support/WaitUntil.h"

#include "web/AccountLoginDelay.h"

#include <pugixml.hpp>

#include <QUrl>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

namespace roulette::test {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// The one account of these tests. The crowd's guesses and the player's own login both name it, so
// both fall under the same account's delay.
const QString kName = QStringLiteral("ann");
const QString kPassword = QStringLiteral("ann's long pass");
const QString kLoginPage = QStringLiteral("/WebServices/Login.aspx");

// Fills the form for the one account and varies only the password, so each wrong guess adds to
// that account's failures instead of starting a new count.
QList<QPair<QString, QString>> loginForm(const QString& password) {
    return {{QStringLiteral("userName"), kName}, {QStringLiteral("password"), password}};
}

// Measured on the steady clock, so a change of the system time cannot stretch or shrink the limits
// computed from it.
double secondsSince(Clock::time_point from) {
    return std::chrono::duration<double>(Clock::now() - from).count();
}

class StudioLoginGuessing : public testing::Test {
protected:
    // The account is added before the studio starts. If adding it fails, the fatal assertion ends
    // the setup and the test body does not run.
    void SetUp() override {
        ASSERT_EQ(studio.addUser(kName, kPassword), 0);
        studio.start();
    }
    StudioProcess studio{{QStringLiteral("--no-camera")}};
};

TEST_F(StudioLoginGuessing, ACrowdOfWrongPasswordsTriesFewAndThePlayerStillGetsIn) {
    constexpr int kGuesses = 30;
    // Holds every request open at the same time; sent one after another, the guesses would queue
    // behind each other's delays and show nothing about a crowd. Each comes from its own prefix,
    // so the budget per prefix is not what slows them.
    std::vector<std::unique_ptr<HttpsFromAddress>> guesses;
    const auto began = Clock::now();
    for (int i = 0; i < kGuesses; ++i) {
        guesses.push_back(std::make_unique<HttpsFromAddress>(studio, HttpsFromAddress::prefixAddress(i), "POST",
                                                             kLoginPage, loginForm(QStringLiteral("guess %1").arg(i))));
    }
    // The requests progress only while the event loop runs. The length of this window decides how
    // many delayed guesses can finish, so the upper bound below depends on it.
    runEventLoopFor(3s);
    int answered = 0;
    for (const auto& guess : guesses)
        answered += guess->done() ? 1 : 0;
    std::printf("stranger: %d of %d wrong logins from %d prefixes answered within %.1f s\n", answered, kGuesses,
                kGuesses, secondsSince(began));
    // Three at once, then after 1 and 2 s; the next waits 4 s.
    EXPECT_GE(answered, studio::AccountLoginDelay::kFreeAttempts);
    // With three free attempts this allows 5 of the 30 guesses. The lower bound counts only the
    // free ones, as a delayed answer may fall just outside the window.
    EXPECT_LE(answered, studio::AccountLoginDelay::kFreeAttempts + 2);

    // The player, while the stranger's guesses still wait: in, at most the longest delay late.
    const auto tried = Clock::now();
    // The guesses vector is still in scope, so the unanswered guesses compete with this login for
    // the same account.
    HttpsFromAddress login(studio, QStringLiteral("127.250.0.1"), "POST", kLoginPage, loginForm(kPassword));
    const HttpsFromAddress::Answer answer = login.answer();
    const double waited = secondsSince(tried);
    std::printf("the player got in after %.1f s\n", waited);
    EXPECT_EQ(answer.status, 200);
    EXPECT_TRUE(answer.body.contains("<result>OK</result>")) << answer.body.toStdString();
    // The constant is in milliseconds; dividing by 1000.0 keeps the fraction. The extra three
    // seconds cover the request itself.
    EXPECT_LT(waited, studio::AccountLoginDelay::kLongestDelayMs / 1000.0 + 3);
}

TEST_F(StudioLoginGuessing, AddressesOfOnePrefixShareOneBudget) {
    constexpr int kAddresses = 60;
    int checked = 0;
    const auto began = Clock::now();
    for (int i = 0; i < kAddresses; ++i) {
        // Names of their own, so no account's delay slows them.
        HttpsFromAddress login(studio, QStringLiteral("127.77.0.%1").arg(i + 2), "POST", kLoginPage,
                               {{QStringLiteral("userName"), QStringLiteral("guess %1").arg(i)},
                                {QStringLiteral("password"), QStringLiteral("wrong")}});
        // Only a login whose password was really compared reports FAILED; an answer with any other
        // body is left out of the count.
        checked += login.answer().body.contains("<result>FAILED</result>") ? 1 : 0;
    }
    const double seconds = secondsSince(began);
    std::printf("stranger: %d of %d wrong logins from %d addresses of one /24 checked in %.1f s\n", checked, kAddresses,
                kAddresses, seconds);
    // Ten at once, one more for rounding, then one per full second: after 4.7 s at most 10 + 1 + 4
    // = 15.
    EXPECT_LE(checked, 10 + 1 + static_cast<int>(seconds));
}

TEST_F(StudioLoginGuessing, TicketGuessesHaveABudgetPerAddressPrefix) {
    StudioProcess::Casino stranger(studio);
    // Uses the studio's real operator credentials, so only the ticket is wrong. The three values
    // go into one arg() call because chained calls could take a percent escape inside an encoded
    // value for a place marker. The text ends at session_id= so that a ticket can be appended.
    const QString operatorPart =
        QStringLiteral("/cgibin/TarvoAuthentication?req=1&tarvo_id=%1&tarvo_pass=%2&tid=%3&ext_id=m1&session_id=")
            .arg(QString::fromLatin1(QUrl::toPercentEncoding(
                     studio.setting(QStringLiteral("client.ini"), QStringLiteral("OPERATOR_ID")))),
                 QString::fromLatin1(QUrl::toPercentEncoding(
                     studio.setting(QStringLiteral("client.ini"), QStringLiteral("OPERATOR_PASSWORD")))),
                 QString::fromLatin1(QUrl::toPercentEncoding(
                     studio.setting(QStringLiteral("client.ini"), QStringLiteral("TERMINAL_ID")))));
    int checked = 0;
    int limited = 0;
    const auto began = Clock::now();
    for (int i = 0; i < 300; ++i) {
        // Pads on the left to 64 characters: guess 7 is 63 times the letter a and then 7, so no
        // two guesses are alike.
        const int status = stranger.get(operatorPart + QString::number(i).rightJustified(64, QLatin1Char('a'))).status;
        // A 200 counts as checked whatever the body says of the ticket; a 429 means the budget
        // refused the request.
        checked += status == 200 ? 1 : 0;
        limited += status == 429 ? 1 : 0;
    }
    const double seconds = secondsSince(began);
    std::printf("stranger: %d of 300 ticket guesses checked in %.1f s\n", checked, seconds);
    EXPECT_LE(checked, 10 + 1 + static_cast<int>(seconds));
    EXPECT_EQ(checked + limited, 300);

    // The player logs in and authenticates from their own address prefix.
    StudioProcess::Casino player(studio);
    const StudioProcess::Reply site = player.post(kLoginPage, loginForm(kPassword));
    pugi::xml_document document;
    ASSERT_TRUE(document.load_buffer(site.body.constData(), static_cast<std::size_t>(site.body.size())));
    const pugi::xml_node member = document.document_element().child("MemberDetails");
    // Works on a copy, putting the real member in place of m1 because a ticket is good only for
    // its own member. The ticket is appended after the replacement, which therefore cannot alter
    // it.
    const QString path = QString(operatorPart)
                             .replace(QStringLiteral("ext_id=m1"),
                                      QStringLiteral("ext_id=") + QString::fromUtf8(member.child_value("MemberId"))) +
                         QString::fromUtf8(member.child_value("SessionID"));
    // Sent from a prefix the stranger did not use; from the stranger's own, the spent budget could
    // answer 429 to a valid ticket.
    const HttpsFromAddress::Answer game = HttpsFromAddress::get(studio, QStringLiteral("127.251.0.1"), path);
    EXPECT_EQ(game.status, 200);
    EXPECT_TRUE(game.body.contains("<session>")) << game.body.toStdString();
}

}  // namespace
}  // namespace roulette::test
