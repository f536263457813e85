/*
 * Feeds server messages as XML text to a GameController over a fake socket and checks which events
 * it raises, when, and with what argument. The fixture opens the channel first and forgets the
 * events of doing so, and each delivery returns after the processing delay has passed. Game timers
 * depend on earlier ones still running, so the order and times of deliveries matter there. The
 * remaining tests check the outgoing winnings broadcast, both as sent on the socket and through
 * the static functions that build it.
 */
#include "games/GameController.h"

#include "platform/EventNames.h"
#include "unit/channel/ChannelFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace roulette {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing::SeenEvent;

class GameControllerTest : public testing::ChannelFixture<GameController> {
protected:
    // Opening raises events and may trace lines of its own; clearing both lets each test compare
    // whole lists.
    GameControllerTest() {
        open();
        events.clear();
        trace.lines.clear();
    }

    // The server's timer message arrives at `atMs` of virtual time; returns once processed.
    void timerAt(std::int64_t atMs, const std::string& seconds) {
        scheduler.advance(atMs - scheduler.nowMs());
        deliver("<timer>" + seconds + "</timer>");
    }
};

TEST_F(GameControllerTest, GameMessageSetsNumberAndIdThenAnnouncesThem) {
    std::string numberSeen;
    // Reads the number from inside the event, which proves that Config is updated before listeners
    // are told. Checking only after the delivery would not show the order.
    channel.addEventListener(events::kUpdateGameId,
                             [&numberSeen](const EventParams&) { numberSeen = Config::GAME_NUMBER; });
    deliver("<game id=\"g-881\">1001</game>");

    EXPECT_EQ(Config::GAME_NUMBER, "1001");
    EXPECT_EQ(Config::GAME_ID, "g-881");
    EXPECT_EQ(numberSeen, "1001");
    EXPECT_THAT(eventTypes(), ElementsAre("UpdateGameID"));
}

class GameWithoutId : public GameControllerTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(GameWithoutId, ChangesNothingAndRaisesNothing) {
    // Known earlier values make an unwanted overwrite visible.
    Config::GAME_NUMBER = "1000";
    Config::GAME_ID = "g-880";
    deliver(GetParam());

    EXPECT_EQ(Config::GAME_NUMBER, "1000");
    EXPECT_EQ(Config::GAME_ID, "g-880");
    EXPECT_THAT(events, IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Messages, GameWithoutId, ::testing::Values("<game>1001</game>", "<game id=\"\">1001</game>"));

// An error needs both the unknown state and an id that is not empty; the first four messages each
// lack one of them.
TEST_F(GameControllerTest, OnlyAnUnknownGameStateIsAnError) {
    deliver("<gamestate id=\"5\">BETS_OPEN</gamestate>");
    deliver("<gamestate id=\"5\">BETS_CLOSED</gamestate>");
    deliver("<gamestate>UNKNOWN_GAME_STATE</gamestate>");
    deliver("<gamestate id=\"\">UNKNOWN_GAME_STATE</gamestate>");
    EXPECT_THAT(events, IsEmpty());

    deliver("<gamestate id=\"5\">UNKNOWN_GAME_STATE</gamestate>");
    EXPECT_THAT(events, ElementsAre(SeenEvent{"ErrorState", scheduler.nowMs(), "gamestate:UNKNOWN_GAME_STATE"}));
}

// The server repeats its timer during betting; only the first opens a game, and betting
// ends in the client 3 s before the server's time.
TEST_F(GameControllerTest, RepeatedTimerOpensTheGameOnce) {
    const std::int64_t start = scheduler.nowMs();
    timerAt(start, "11");
    timerAt(start + 5000, "25");
    timerAt(start + 12000, "25");
    scheduler.advance(start + 40000 - scheduler.nowMs());

    EXPECT_THAT(events,
                ElementsAre(SeenEvent{"StartGame", start + 1, "8"}, SeenEvent{"EndBetting", start + 11001, "0"},
                            SeenEvent{"StartGame", start + 12001, "22"}, SeenEvent{"EndBetting", start + 37001, "0"}));
}

TEST_F(GameControllerTest, TimerIsAcceptedAgainOnceTheLocalTimerHasRunOut) {
    timerAt(scheduler.nowMs(), "20");
    scheduler.advance(20001);
    ASSERT_FALSE(channel.gameTimerRunning());

    timerAt(scheduler.nowMs(), "20");
    EXPECT_THAT(eventTypes(), ElementsAre("StartGame", "EndBetting", "StartGame"));
    EXPECT_TRUE(channel.gameTimerRunning());
}

// The running timer belongs to the client, not to the connection. The repeated timer after the
// reconnect must not open a second game, and EndBetting still arrives once.
TEST_F(GameControllerTest, LocalTimerKeepsRunningAcrossAReconnect) {
    timerAt(scheduler.nowMs(), "25");
    socket->peerClose();
    scheduler.runPending();
    scheduler.advance(SocketManager::kRetryPeriod);
    socket->acceptConnect();
    scheduler.runPending();
    // Drops the StartGame and anything raised by the reconnect, so the lists below hold only what
    // follows.
    events.clear();

    timerAt(scheduler.nowMs(), "25");
    EXPECT_THAT(eventTypes(), IsEmpty()) << "still betting in the client";
    scheduler.advance(25000);
    EXPECT_THAT(eventTypes(), ElementsAre("EndBetting"));
}

class IgnoredTimer : public GameControllerTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(IgnoredTimer, OpensNoGameAndStartsNoTimer) {
    timerAt(scheduler.nowMs(), GetParam());
    scheduler.advance(60000);

    EXPECT_THAT(events, IsEmpty());
    EXPECT_FALSE(channel.gameTimerRunning());
    timerAt(scheduler.nowMs(), "11");
    EXPECT_THAT(eventTypes(), ElementsAre("StartGame")) << "a later good timer is still accepted";
}

// "10" is ignored while "11" is accepted, so a game needs more than 10 seconds. "99999999999" does
// not fit a 32-bit integer, and in the last row the number belongs to a child element rather than
// to the timer itself.
INSTANTIATE_TEST_SUITE_P(Texts, IgnoredTimer,
                         ::testing::Values("10", "0", "-25", "", "abc", "25s", "2 5", "11.5", "99999999999",
                                           "<x>25</x>"));

// Only reads the number and does not judge it: -3 is returned as it is, although a timer of "-25"
// opens no game. Text that is not wholly a decimal number gives no value, which is distinct from
// 0.
TEST(GameControllerBettingSeconds, ReadsWholeNumbersWithSurroundingBlanks) {
    EXPECT_EQ(GameController::bettingSeconds("25"), 25);
    EXPECT_EQ(GameController::bettingSeconds(" 25\n"), 25);
    EXPECT_EQ(GameController::bettingSeconds("-3"), -3);
    EXPECT_EQ(GameController::bettingSeconds(""), std::nullopt);
    EXPECT_EQ(GameController::bettingSeconds("  "), std::nullopt);
    EXPECT_EQ(GameController::bettingSeconds("0x1A"), std::nullopt);
}

// "u4" is the beginning of this player's "u42", so the ids must be compared in full. A missing id
// is not taken as meant for everyone.
TEST_F(GameControllerTest, KickOutOnlyForThisPlayer) {
    deliver("<kickout id=\"u43\"/>");
    deliver("<kickout/>");
    deliver("<kickout id=\"u4\"/>");
    EXPECT_THAT(events, IsEmpty());

    deliver("<kickout id=\"u42\"/>");
    EXPECT_THAT(eventTypes(), ElementsAre("KickOutUser"));
}

// The first call finds the name as a fresh process leaves it, the second finds it set but empty;
// neither may send.
TEST_F(GameControllerTest, NoBroadcastWithoutAUserName) {
    const std::size_t sentBefore = socket->sent().size();
    channel.broadcastWinnings(250);
    GlobalConfig::USER_NAME = "";
    channel.broadcastWinnings(250);
    EXPECT_EQ(socket->sent().size(), sentBefore);
}

TEST_F(GameControllerTest, BroadcastCarriesEveryAttributeInOrder) {
    GlobalConfig::USER_NAME = "Giulia";
    Config::GAME_ID = "g-881";
    channel.broadcastWinnings(250);

    // Opening has already sent a subscribe, so the broadcast is looked for at the end of the list.
    // An empty value such as vtid keeps its attribute instead of dropping it.
    ASSERT_FALSE(socket->sent().empty());
    EXPECT_EQ(socket->sent().back(),
              "<command channel=\"table-7\">\n"
              "  <broadcastBet color=\"#FFAF32\" win=\"250\" user_name=\"Giulia\" user_id=\"u42\" game_id=\"g-881\" "
              "table_id=\"7\" vtid=\"\" casino_id=\"c1\" />\n"
              "</command>");
}

TEST_F(GameControllerTest, BroadcastNeedsAnAmountAboveZeroAndAnOpenChannel) {
    GlobalConfig::USER_NAME = "Giulia";
    const std::size_t sentBefore = socket->sent().size();
    channel.broadcastWinnings(0);
    channel.broadcastWinnings(-5);
    EXPECT_EQ(socket->sent().size(), sentBefore);

    socket->peerClose();
    scheduler.runPending();
    // Cleared after the drop, so the empty list below shows that a broadcast on a closed channel
    // is skipped without a trace line.
    trace.lines.clear();
    channel.broadcastWinnings(50);
    EXPECT_EQ(socket->sent().size(), sentBefore);
    EXPECT_THAT(trace.lines, IsEmpty());
}

struct Winnings {
    double amount;
    const char* color;
    const char* win;
};

class BroadcastAmount : public ::testing::TestWithParam<Winnings> {};

TEST_P(BroadcastAmount, ColourAndPlainDecimal) {
    const pugi::xml_document message = GameController::winningsBroadcast(GetParam().amount, "Giulia");
    const pugi::xml_node bet = message.document_element().child("broadcastBet");
    EXPECT_STREQ(bet.attribute("color").value(), GetParam().color);
    EXPECT_STREQ(bet.attribute("win").value(), GetParam().win);
}

// The colour changes at exactly 100 and 1000, with 99.99 and 999.99 still in the lower band. 0.1 +
// 0.2 is slightly more than 0.3 as a double but must be written "0.3", and 1e21 must be written
// out without an exponent.
INSTANTIATE_TEST_SUITE_P(Amounts, BroadcastAmount,
                         ::testing::Values(Winnings{0.5, "#FFFFFF", "0.5"}, Winnings{99.99, "#FFFFFF", "99.99"},
                                           Winnings{100, "#FFAF32", "100"}, Winnings{999.99, "#FFAF32", "999.99"},
                                           Winnings{1000, "#FF65FF", "1000"}, Winnings{0.1 + 0.2, "#FFFFFF", "0.3"},
                                           Winnings{1234567.125, "#FF65FF", "1234567.125"},
                                           Winnings{1e21, "#FF65FF", "1000000000000000000000"}));

// Ten characters stay whole, while eleven become ten and two dots. In "Zoë Ærøskøbing" the cut
// falls after the second "ø"; counting bytes would cut earlier, since each of its accented letters
// takes two.
TEST(BroadcastName, LongNamesAreCutToTenCharactersAndTwoDots) {
    EXPECT_EQ(GameController::shortName("Giulia"), "Giulia");
    EXPECT_EQ(GameController::shortName("0123456789"), "0123456789");
    EXPECT_EQ(GameController::shortName("0123456789A"), "0123456789..");
    EXPECT_EQ(GameController::shortName("Zoë Ærøskøbing"), "Zoë Ærøskø..") << "characters, not bytes";
    EXPECT_EQ(GameController::shortName(""), "");
}

}  // namespace
}  // namespace roulette
