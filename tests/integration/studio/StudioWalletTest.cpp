// The wallet behind the casino web server: free-play launch, balance by cookie, place bets
// with its refusals and its idempotence, settlement of a scripted result, and a restart.

#include "StudioProcess.h"

#include <pugixml.hpp>

#include <QJsonArray>

#include <gtest/gtest.h>

#include <string>

namespace roulette::test {
namespace {

// One parsed answer: the text of a direct child of the root, and the common error id.
struct Answer {
    int status = 0;
    // The raw text is kept beside the parsed document for failure messages and plain text
    // searches.
    std::string body;
    // An xml_document cannot be copied and its nodes point into it, so read() hands out the Answer
    // by unique_ptr, and it must outlive any node taken from it.
    pugi::xml_document document;

    // Gives "" when the child is missing, which the refusal tests use to check that no balance was
    // sent.
    [[nodiscard]] std::string child(const char* name) const {
        return document.document_element().child(name).text().get();
    }
    [[nodiscard]] std::string errorId() const {
        return document.document_element().child("error").attribute("id").value();
    }
};

// Each test gets its own studio with one free-play player already launched. Bets go through the
// casino's web requests as a client would send them, while results, cancels, balances and the
// ledger are reached through the studio's control requests.
class StudioWallet : public ::testing::Test {
protected:
    // The launch is a request to the studio, so the studio has to be running first.
    void SetUp() override {
        studio.start();
        launch(player);
    }

    // A free-play launch on `casino`; keeps the player id and the table id.
    void launch(StudioProcess::Casino& casino, const QString& userId = {}) {
        // An empty userId asks for a new player; a given one asks to come back as that player.
        QString path = QStringLiteral("/cgibin/mobile_launcher.jsp?client=generic&version=social&aid=studio");
        if (!userId.isEmpty())
            path += QStringLiteral("&user_id=") + userId;
        path += QStringLiteral("&email=");
        const auto answer = read(casino.get(path));
        ASSERT_EQ(answer->status, 200);
        lastUserId = QString::fromStdString(answer->child("user_id"));
        tableId = QString::fromStdString(answer->child("table_id"));
        ASSERT_FALSE(lastUserId.isEmpty());
        // Only a launch on the fixture's own client sets userId_, recognised by its address. A
        // launch on any other client changes lastUserId and leaves the main player's id alone.
        if (&casino == &player)
            userId_ = lastUserId;
    }

    // A body that does not parse is recorded as a failure, but the Answer is still returned, so
    // the caller's checks run as well.
    static std::unique_ptr<Answer> read(const StudioProcess::Reply& reply) {
        auto answer = std::make_unique<Answer>();
        answer->status = reply.status;
        answer->body = reply.body.toStdString();
        EXPECT_TRUE(answer->document.load_buffer(reply.body.constData(), static_cast<std::size_t>(reply.body.size())))
            << answer->body;
        return answer;
    }

    // Sends no id: whose balance comes back depends on the session held by the given client.
    std::unique_ptr<Answer> balance(StudioProcess::Casino& casino) {
        return read(casino.get(QStringLiteral("/cgibin/balance_free.jsp")));
    }

    // The batch must begin with &, because it is joined directly to the empty vt_id parameter.
    // Without it, the first stake would become the value of vt_id.
    std::unique_ptr<Answer> placeBets(StudioProcess::Casino& casino, const QString& gameId, const QString& userId,
                                      const QString& batch) {
        return read(
            casino.get(QStringLiteral("/cgibin/roulette/placebets.jsp?table_id=%1&game_id=%2&user_id=%3&vt_id=%4")
                           .arg(tableId, gameId, userId, batch)));
    }

    // The amount travels as text, so a figure such as 14.99999 is sent exactly and not as a
    // rounded floating-point number.
    void setBalance(const QString& userId, const QString& amount) {
        (void)studio.controlPost(QStringLiteral("/balance"),
                                 {{QStringLiteral("user_id"), userId}, {QStringLiteral("balance"), amount}});
    }

    // Ledger entries of one kind for the player.
    int ledgerCount(const QString& userId, const QString& kind) {
        // Counts entries, not money: a player with no entry of this kind gives 0.
        int count = 0;
        for (const auto& entry : studio.controlGet(QStringLiteral("/ledger?user_id=") + userId).array()) {
            if (entry.toObject().value(QStringLiteral("kind")).toString() == kind)
                ++count;
        }
        return count;
    }

    // The studio is declared before the client that is made from it, so it is built first and
    // destroyed last.
    StudioProcess studio;
    StudioProcess::Casino player{studio};
    QString userId_;
    // Overwritten by each launch, so a test that launches a second player must copy it before
    // launching again.
    QString lastUserId;
    QString tableId;
};

TEST_F(StudioWallet, FreePlayLaunchThenBalanceByCookie) {
    const auto answer = balance(player);
    // A new free player starts with 1000, the figure from which the later tests calculate.
    EXPECT_EQ(answer->child("balance"), "1000");
    EXPECT_EQ(answer->child("userid"), userId_.toStdString());
    EXPECT_EQ(answer->errorId(), "");

    // This client has made no launch, so it has no session to be recognised by, and the answer is
    // 2400.
    StudioProcess::Casino stranger(studio);
    EXPECT_EQ(balance(stranger)->errorId(), "2400");
}

TEST_F(StudioWallet, ReturningFreePlayerKeepsIdAndBalance) {
    // Any amount other than the starting 1000 will do: a newly made account would be noticed by
    // its balance.
    setBalance(userId_, QStringLiteral("321.5"));
    // A second client shares nothing with the first, so the user_id sent with the launch is the
    // only link to the old account.
    StudioProcess::Casino again(studio);
    launch(again, userId_);
    EXPECT_EQ(lastUserId, userId_);
    EXPECT_EQ(balance(again)->child("balance"), "321.5");
}

// The worked example: 5 on 17 (spot 20) and 10 on red (spot 48); the split 17/20 below its
// minimum never reaches the server. 17 is black: the straight-up pays 5 × 36 = 180.
TEST_F(StudioWallet, BatchIsDebitedThenSettledForAScriptedResult) {
    (void)studio.controlPost(QStringLiteral("/results"), {{QStringLiteral("results"), QJsonArray{17}}});
    // The result was queued before this wait, so that it is in place for the game the bet goes
    // into.
    const QString gameId = studio.waitForBettingOpen();
    ASSERT_FALSE(gameId.isEmpty());
    const auto accepted = placeBets(player, gameId, userId_, QStringLiteral("&20=5&48=10&noOfBets=19"));
    ASSERT_EQ(accepted->errorId(), "") << accepted->body;
    // 1000 - 5 - 10 = 985. The balance is then read again by a separate request, to show that the
    // figure was stored and not just reported.
    EXPECT_EQ(accepted->child("balance"), "985");
    EXPECT_EQ(balance(player)->child("balance"), "985");

    ASSERT_TRUE(studio.waitForGameRecorded(gameId));
    // 985 + 180 = 1165: the payoff of 180 already includes the winning stake, and the 10 on red is
    // lost.
    EXPECT_EQ(balance(player)->child("balance"), "1165");

    const auto history = read(player.get(QStringLiteral("/player/audit/mobileXML.jsp?user_id=") + userId_));
    // The history totals the whole batch in one item: 15 staked over two spots, 180 paid.
    const auto item = history->document.document_element().child("item");
    EXPECT_STREQ(item.attribute("amount").value(), "15");
    EXPECT_STREQ(item.attribute("payoff").value(), "180");
    // The moment of the game cannot be known in advance, so only the length of the text is
    // checked.
    EXPECT_EQ(std::string(item.attribute("time").value()).size(), 21u);
    EXPECT_STREQ(history->document.document_element().attribute("currency").value(), "EUR");

    const auto recent = read(player.get(QStringLiteral("/cgibin/roulette/history.jsp?count=15&table_id=") + tableId));
    // The newest result comes first, and it is identified by the result key instead of the game
    // id.
    const auto first = recent->document.document_element().child("recentresults").child("result");
    EXPECT_EQ(first.attribute("id").value(), studio.resultKeyOf(gameId).toStdString());
    EXPECT_STREQ(first.text().get(), "17");
}

TEST_F(StudioWallet, SameBatchThreeTimesIsDebitedOnce) {
    const QString gameId = studio.waitForBettingOpen();
    ASSERT_FALSE(gameId.isEmpty());
    // A repeat must be answered like the first request, with no error and the same 985. A second
    // debit would show 970.
    for (int attempt = 0; attempt < 3; ++attempt) {
        const auto answer = placeBets(player, gameId, userId_, QStringLiteral("&20=5&48=10&noOfBets=19"));
        EXPECT_EQ(answer->errorId(), "") << "attempt " << attempt << ": " << answer->body;
        EXPECT_EQ(answer->child("balance"), "985") << "attempt " << attempt;
    }
    // Once the bets are taken, the same batch still answers as the first time after betting
    // closed, and another batch for the game is refused.
    ASSERT_TRUE(studio.waitForBettingClosed(gameId));
    EXPECT_EQ(placeBets(player, gameId, userId_, QStringLiteral("&20=5&48=10&noOfBets=19"))->child("balance"), "985");
    EXPECT_EQ(placeBets(player, gameId, userId_, QStringLiteral("&20=6&noOfBets=1"))->errorId(), "10006");
    // One entry stands for the whole batch, though it covers two spots, so a count of 1 after four
    // identical requests and one refused batch proves a single debit.
    EXPECT_EQ(ledgerCount(userId_, QStringLiteral("bet")), 1);
}

// Holds bare pointers, so the texts it refers to must live as long as the tests do.
struct Refusal {
    const char* name;
    const char* batch;
    const char* errorId;
};

class StudioWalletRefusal : public StudioWallet, public ::testing::WithParamInterface<Refusal> {};

// A refusal is checked from four sides: the error id, no balance in the answer, an unchanged 1000,
// and no bet in the ledger. The last would catch a debit that was made and then taken back.
TEST_P(StudioWalletRefusal, IsAnsweredWithItsErrorAndDebitsNothing) {
    const QString gameId = studio.waitForBettingOpen();
    ASSERT_FALSE(gameId.isEmpty());
    const auto answer = placeBets(player, gameId, userId_, QString::fromLatin1(GetParam().batch));
    EXPECT_EQ(answer->errorId(), GetParam().errorId) << answer->body;
    EXPECT_EQ(answer->child("balance"), "");
    EXPECT_EQ(balance(player)->child("balance"), "1000");
    EXPECT_EQ(ledgerCount(userId_, QStringLiteral("bet")), 0);
}

// Every straight-up at its maximum of 100 (3700) and red at 2000 stay within each spot's
// limit but pass the table maximum of 5000.
QString overTableMaximum() {
    // Spots 4 to 39 are 36 stakes of 100, and spot 2 is the 37th, which makes 3700. With 2000 on
    // red the batch comes to 5700.
    QString batch;
    for (int spot = 4; spot <= 39; ++spot)
        batch += QStringLiteral("&%1=100").arg(spot);
    return batch + QStringLiteral("&2=100&48=2000&noOfBets=37");
}

// Refusal keeps only the pointer from c_str(), so the string needs static lifetime.
const std::string kOverTable = overTableMaximum().toStdString();

// Several batches break more than one rule, which fixes the order of the answers: 2001 on red and
// the 5700 batch also exceed the balance of 1000, yet the limit is what gets reported. OverBalance
// is the reverse case, with eleven stakes of 100, each within its spot's limit, adding up to 1100.
INSTANTIATE_TEST_SUITE_P(
    StudioLimits, StudioWalletRefusal,
    ::testing::Values(
        Refusal{"StraightOverMaximum", "&20=101&noOfBets=1", "1009"},
        Refusal{"RedOverMaximum", "&48=2001&noOfBets=18", "1010"},
        Refusal{"SplitBelowMinimum", "&20=5&92=1&noOfBets=2", "1013"},
        Refusal{"OverTableMaximum", kOverTable.c_str(), "1012"},
        Refusal{"OverBalance",
                "&20=100&21=100&22=100&23=100&24=100&25=100&26=100&27=100&28=100&29=100&30=100&noOfBets=11", "10104"},
        Refusal{"NotASpot", "&3=5&noOfBets=1", "1005"}, Refusal{"NegativeAmount", "&20=-5&noOfBets=1", "1005"},
        Refusal{"TooManyDecimals", "&20=5.000001&noOfBets=1", "1005"},
        Refusal{"SpotTwice", "&20=5&20=5&noOfBets=1", "1005"}, Refusal{"NoStake", "&noOfBets=0", "1005"}),
    [](const ::testing::TestParamInfo<Refusal>& item) { return std::string(item.param.name); });

TEST_F(StudioWallet, LateBatchIsRefused) {
    const QString gameId = studio.waitForBettingOpen();
    ASSERT_FALSE(gameId.isEmpty());
    // The game exists and was open a moment ago, so the refusal below can come only from its
    // betting having closed.
    ASSERT_TRUE(studio.waitForBettingClosed(gameId));
    EXPECT_EQ(placeBets(player, gameId, userId_, QStringLiteral("&20=5&noOfBets=1"))->errorId(), "1007");
    // A game id the studio does not know gets the same error as a closed game.
    EXPECT_EQ(placeBets(player, QStringLiteral("no-such-game"), userId_, QStringLiteral("&20=5&noOfBets=1"))->errorId(),
              "1007");
    EXPECT_EQ(balance(player)->child("balance"), "1000");
}

TEST_F(StudioWallet, BatchOverTheBalanceIsRefused) {
    // The batch costs 15, just 0.00001 more than this. A balance rounded to cents before the
    // comparison would be 15.00 and let the bet through.
    setBalance(userId_, QStringLiteral("14.99999"));
    const QString gameId = studio.waitForBettingOpen();
    ASSERT_FALSE(gameId.isEmpty());
    EXPECT_EQ(placeBets(player, gameId, userId_, QStringLiteral("&20=5&48=10&noOfBets=19"))->errorId(), "10104");
    EXPECT_EQ(balance(player)->child("balance"), "14.99999");
}

TEST_F(StudioWallet, NobodyBetsOrReadsForAnotherPlayer) {
    StudioProcess::Casino other(studio);
    launch(other);
    // Taken right after the launch; userId_ still names the first player, because other is not the
    // fixture's client.
    const QString otherId = lastUserId;
    ASSERT_NE(otherId, userId_);

    const auto history = read(player.get(QStringLiteral("/player/audit/mobileXML.jsp?user_id=") + otherId));
    EXPECT_NE(history->errorId(), "");
    // Besides the error, no item may be present, so nothing of the other player's games is
    // revealed.
    EXPECT_FALSE(history->document.document_element().child("item"));
    EXPECT_NE(read(player.get(QStringLiteral("/cgibin/balance.jsp?user_id=") + otherId))->errorId(), "");

    const QString gameId = studio.waitForBettingOpen();
    ASSERT_FALSE(gameId.isEmpty());
    // Here the sender has a valid session but names someone else. The stranger below names an
    // existing player but has no session, and is told so with 2400.
    EXPECT_NE(placeBets(player, gameId, otherId, QStringLiteral("&20=5&noOfBets=1"))->errorId(), "");
    StudioProcess::Casino stranger(studio);
    EXPECT_EQ(placeBets(stranger, gameId, otherId, QStringLiteral("&20=5&noOfBets=1"))->errorId(), "2400");
    // The named player's balance is read through their own client, to show that neither attempt
    // took the 5.
    EXPECT_EQ(balance(other)->child("balance"), "1000");
}

TEST_F(StudioWallet, CancelledGameIsRefunded) {
    const QString gameId = studio.waitForBettingOpen();
    ASSERT_FALSE(gameId.isEmpty());
    // 1000 - 5 = 995, which also confirms that a bet is in place for the cancel to refund.
    ASSERT_EQ(placeBets(player, gameId, userId_, QStringLiteral("&20=5&noOfBets=1"))->child("balance"), "995");
    (void)studio.controlPost(QStringLiteral("/cancel"), {{QStringLiteral("game_id"), gameId}});
    ASSERT_TRUE(studio.waitForGameRecorded(gameId));
    EXPECT_EQ(balance(player)->child("balance"), "1000");
    // The balance alone could not tell one refund from an unplaced bet; the ledger shows that
    // exactly one was entered.
    EXPECT_EQ(ledgerCount(userId_, QStringLiteral("refund")), 1);

    // A cancel naming the ended game leaves the next one alone: its bet is settled.
    const QString next = studio.waitForBettingOpen();
    ASSERT_FALSE(next.isEmpty());
    // The wait must have moved on to another game, or the second cancel would name the game being
    // played.
    ASSERT_NE(next, gameId);
    ASSERT_EQ(placeBets(player, next, userId_, QStringLiteral("&20=5&noOfBets=1"))->child("balance"), "995");
    (void)studio.controlPost(QStringLiteral("/cancel"), {{QStringLiteral("game_id"), gameId}});
    ASSERT_TRUE(studio.waitForGameRecorded(next));
    // Still the single refund of the first game. The ledger is used because the final balance
    // depends on a result that is not scripted here.
    EXPECT_EQ(ledgerCount(userId_, QStringLiteral("refund")), 1);
}

TEST_F(StudioWallet, BalanceAndSettledGamesSurviveARestart) {
    (void)studio.controlPost(QStringLiteral("/results"), {{QStringLiteral("results"), QJsonArray{17}}});
    const QString gameId = studio.waitForBettingOpen();
    ASSERT_FALSE(gameId.isEmpty());
    ASSERT_EQ(placeBets(player, gameId, userId_, QStringLiteral("&20=5&48=10&noOfBets=19"))->errorId(), "");
    ASSERT_TRUE(studio.waitForGameRecorded(gameId));
    // 1000 - 15 + 180 = 1165 is confirmed before the stop, so a different figure afterwards can
    // only come from the restart.
    ASSERT_EQ(balance(player)->child("balance"), "1165");

    // The exit code is checked because a studio that ended with an error would make the following
    // checks mean something else.
    EXPECT_EQ(studio.stop(), 0);
    studio.start();
    // The session cookie, the balance, the game history and the recent results all remain.
    EXPECT_EQ(balance(player)->child("balance"), "1165");
    // No user_id is sent this time, so the answer also shows that the old session is still tied to
    // the same player.
    const auto history = read(player.get(QStringLiteral("/player/audit/mobileXML.jsp")));
    EXPECT_STREQ(history->document.document_element().child("item").attribute("payoff").value(), "180");
    const auto recent = read(player.get(QStringLiteral("/cgibin/roulette/history.jsp?count=15&table_id=") + tableId));
    // The key is searched for anywhere in the text, since the restarted studio may already have
    // added newer results.
    EXPECT_TRUE(recent->body.find(studio.resultKeyOf(gameId).toStdString()) != std::string::npos);
}

// A game runs for seconds here, so it is surely still open when the studio stops.
TEST(StudioRestart, BetsOpenWhenTheStudioStoppedAreRefundedAtStart) {
    // A longer second than the fixture's tests need, so this test builds its own studio and
    // client.
    StudioProcess studio({QStringLiteral("--second-ms"), QStringLiteral("1000")});
    studio.start();
    StudioProcess::Casino casino(studio);
    ASSERT_EQ(
        casino.get(QStringLiteral("/cgibin/mobile_launcher.jsp?client=generic&version=social&aid=a&email=")).status,
        200);
    const QString gameId = studio.waitForBettingOpen();
    ASSERT_FALSE(gameId.isEmpty());
    // The request carries no user_id: the session from the launch decides whose bet it is.
    const auto placed = casino.get(
        QStringLiteral("/cgibin/roulette/placebets.jsp?table_id=1&game_id=%1&vt_id=&20=5&noOfBets=1").arg(gameId));
    ASSERT_TRUE(placed.body.contains("<balance>995</balance>")) << placed.body.toStdString();
    // The stop comes while the game has no result, leaving the 5 debited and the bet unsettled.
    EXPECT_EQ(studio.stop(), 0);
    studio.start();
    // 995 + 5 = 1000: the stake is back by the time the restarted studio answers, and the same
    // client still reaches its account.
    EXPECT_TRUE(casino.get(QStringLiteral("/cgibin/balance_free.jsp")).body.contains("<balance>1000</balance>"));
}

}  // namespace
}  // namespace roulette::test
