// Whole games on virtual time: the game server through the fake socket, the casino through
// the document table, the panels real.
#include "display/cycle/CycleFixture.h"

#include "games/BlinkMarker.h"
#include "games/GameStatus.h"
#include "games/MobileBettingOptions.h"
#include "games/MobileTaskBar.h"
#include "games/ResultBanner.h"
#include "platform/EventNames.h"
#include "platform/FrameTicker.h"
#include "tables/GameResult.h"
#include "tables/History.h"
#include "utilities/Utils.h"

#include <set>

namespace roulette::test {
namespace {

using Cycle = CycleFixture;

// Opening a game is one server message for the game and one for its timer. From these the shell
// sets the state, enables both tables, shows the options and the status panel, hides the last
// result and loads the balance again.
TEST_F(Cycle, BettingOpensWithTheCountdownTheZoomedPanelAndTheStatusPanelSlidingIn) {
    // The layout has loaded the balance before this point, so the tests take the count first and
    // compare the difference rather than a total.
    const std::size_t balanceLoads = requestsTo(kFreeBalance);
    openGame(7);
    EXPECT_EQ(GameState::state(), GameState::BETS_OPEN);
    EXPECT_EQ(shell->taskBarMC->GameID(), "7");
    EXPECT_TRUE(shell->betSpotsMC->bettingEnabled());
    EXPECT_TRUE(shell->betSpotsZoomInMC->bettingEnabled());
    EXPECT_TRUE(shell->panelShowing);
    EXPECT_TRUE(shell->bettingOptionsMC->isVisible());
    EXPECT_TRUE(shell->gameStatusMC->isVisible());
    EXPECT_FALSE(shell->gameResultMC->isVisible());
    EXPECT_EQ(requestsTo(kFreeBalance), balanceLoads + 1);
    test.scheduler.advance(300);  // the 0.5 s slide has ended
    // Together with the 300 ms inside openGame this makes at least 600 ms, past the end of the
    // slide, so the panel rests exactly at 0 and an exact comparison holds.
    EXPECT_DOUBLE_EQ(shell->gameStatusMC->y(), 0);
    EXPECT_EQ(observedOf("game_start").size(), 1u);
}

// One winning game from the bet to the end. The order matters: the answer marks the bets as taken,
// the result computes the winnings at once, and the payout, the second balance load and the end of
// the game follow 2500 ms later.
TEST_F(Cycle, AcceptedBetsAreSettledAndTheWinningsShownAfter2500Ms) {
    openGame(7);
    bet(kStraight17, 5);
    EXPECT_EQ(shell->taskBarMC->betText(), "5");
    // The readout takes the stake off before anything is sent: 100 in hand less 5 on the table is
    // 95.
    EXPECT_EQ(shell->taskBarMC->balanceText(), "95");
    EXPECT_TRUE(MobileBettingOptions::open(*shell->bettingOptionsMC->undoMC()));
    // For 11 s of betting the helper advances (11 - 3) * 1000 - 300 + 50 = 7750 ms. With the 300
    // ms of openGame that is 8050 ms, 50 ms past the 8 s countdown, which leaves time for the
    // place-bets answer to arrive.
    endCountdown();
    EXPECT_EQ(placeBetsRequests(), 1u);
    // A bet travels as spot index and stake, here 20=5, and noOfBets closes the batch. The game is
    // named by its id g7, while the task bar and the popup titles show its number 7.
    EXPECT_EQ(lastPlaceBetsUrl(),
              kServer + "/cgibin/roulette/placebets.jsp?table_id=t5&game_id=g7&user_id=u77&vt_id=&20=5&noOfBets=1");
    EXPECT_EQ(logged("SENDING BETS - " + lastPlaceBetsUrl()), 1u);
    EXPECT_EQ(GameState::state(), GameState::BETS_ACCEPTED);
    EXPECT_EQ(logged("BETS ACCEPTED"), 1u);
    EXPECT_TRUE(shell->betsAccepted);
    // The stored balance is the 90 of the answer document, not the 95 the readout worked out, so
    // the casino's figure wins over the local one.
    EXPECT_EQ(Balance::getInstance().getProperty("balance"), "90");
    EXPECT_FALSE(shell->panelShowing);
    EXPECT_TRUE(shell->gameStatusMC->messageShown());
    EXPECT_DOUBLE_EQ(shell->betSpotsMC->spot(kStraight17)->chipAmount(), 5);  // chips stay on the table

    test.scheduler.advance(5000);  // the panels go up 5000 ms after the answer
    // The slide out takes 1 s, and the panel is hidden at its end, so 1100 ms is enough to find it
    // gone and the progress marker up.
    test.scheduler.advance(1100);
    EXPECT_FALSE(shell->gameStatusMC->isVisible());
    EXPECT_TRUE(shell->betSpotsMC->gameProgressBlink()->isVisible());

    const std::size_t balanceLoads = requestsTo(kFreeBalance);
    // The key sent is res-g7, which is not the game's id. The result still settles game 7, since
    // it is matched by what the client has seen and not by its key.
    result("17");
    EXPECT_EQ(requestsTo(kFreeBalance), balanceLoads + 1);  // at once
    EXPECT_EQ(GameState::state(), GameState::RESULT);
    EXPECT_TRUE(shell->gameResultMC->isVisible());
    EXPECT_EQ(shell->gameResultMC->number(), 17);
    EXPECT_EQ(shell->historyMC->results().entries().size(), 1u);
    ASSERT_TRUE(shell->GAME_RESULT.has_value());
    EXPECT_EQ(shell->GAME_RESULT->text(), "17");
    // The payout of 36 is multiplied by the stake: 5 * 36 = 180. The figure is ready with the
    // result, though the observer hears of it 2500 ms later.
    EXPECT_DOUBLE_EQ(shell->betSpotsMC->winnings(), 180);
    // The mark that bets were taken is used up by the result, so a later result finds nothing left
    // to settle.
    EXPECT_FALSE(shell->betsAccepted);
    EXPECT_TRUE(shell->gameStatusMC->isVisible());
    EXPECT_FALSE(shell->betSpotsMC->gameProgressBlink()->isVisible());
    EXPECT_TRUE(observedOf("winnings").empty());

    test.scheduler.advance(2500);
    EXPECT_EQ(requestsTo(kFreeBalance), balanceLoads + 2);  // and again with the winnings
    // GAME_OVER is reached with the settlement, not with the result. A game whose bets were not
    // taken stays in RESULT instead, as the refused answers below show.
    EXPECT_EQ(GameState::state(), GameState::GAME_OVER);
    EXPECT_EQ(shell->taskBarMC->betText(), "0");
    ASSERT_EQ(observedOf("winnings").size(), 1u);
    EXPECT_NE(observedOf("winnings")[0].find("\"amount\":\"180\""), std::string::npos);
    ASSERT_EQ(observedOf("game_end").size(), 1u);
    EXPECT_NE(observedOf("game_end")[0].find("\"how\":\"settled\""), std::string::npos);
    EXPECT_FALSE(shell->popupMC->showing());
}

// A losing bet that was taken is still settled: the game ends in GAME_OVER and the balance is
// loaded at 2500 ms, but no winnings event goes out for an amount of 0.
TEST_F(Cycle, WinningsOfZeroShowNothingButTheBalanceIsReloaded) {
    openGame(7);
    bet(kStraight17, 5);
    endCountdown();
    result("5");
    // Counted after the result, so the load made when the result arrived is already in the
    // baseline and the single further load is the one at 2500 ms.
    const std::size_t balanceLoads = requestsTo(kFreeBalance);
    test.scheduler.advance(2500);
    EXPECT_EQ(requestsTo(kFreeBalance), balanceLoads + 1);
    EXPECT_TRUE(observedOf("winnings").empty());
    EXPECT_EQ(GameState::state(), GameState::GAME_OVER);
}

// The casino may add words after the number. The leading digits decide the bets, while the status
// panel keeps a text that begins with them.
TEST_F(Cycle, ResultTextStartingWithTheNumberSettlesForThatNumber) {
    openGame(7);
    bet(kRed, 5);
    endCountdown();
    result("17 BLACK");
    EXPECT_EQ(shell->gameResultMC->number(), 17);
    EXPECT_DOUBLE_EQ(shell->betSpotsMC->winnings(), 0);  // 17 is black
    // Searching backwards from position 0 can match nowhere but at the start, so a result of 0
    // means the text begins with 17.
    EXPECT_EQ(shell->gameStatusMC->messageText().rfind("17", 0), 0u);
}

TEST_F(Cycle, AResultNumberPastTheRangeOfAnIntSettlesNothing) {
    openGame(7);
    bet(kStraight17, 5);
    endCountdown();
    // Cut down to 32 bits this number would read as 17 and pay 5 * 36 = 180 on the straight bet.
    // The parse has to refuse it instead of wrapping round.
    result("4294967313 RED");  // 2^32 + 17
    EXPECT_DOUBLE_EQ(shell->betSpotsMC->winnings(), 0);
}

// What the end of betting does with the bets on the table.
struct ClosingCase {
    const char* name;
    // Spot index and chip value, tapped in this order. Two entries for one spot would add up on
    // it.
    std::vector<std::pair<int, double>> bets;
    // Place-bets requests expected once the countdown has run out; 0 means the client decided by
    // itself and asked nobody.
    std::size_t requests;
    int state;
    const char* sentBatch;  // the end of the URL; empty when nothing is sent
    // The limits line is expected when there were bets and none could be sent. A batch that is
    // merely shortened logs NOT ALL BETS ACCEPTED instead.
    std::size_t limitsLogLines;
};

class CycleClosing : public CycleFixture, public testing::WithParamInterface<ClosingCase> {};

// Each spot's total is held against its own minimum when betting ends. What falls short is
// dropped, the rest is sent, and the final state tells the three outcomes apart: no bet at all,
// nothing left to send, or a part sent.
TEST_P(CycleClosing, SendsOnlyWhatMeetsItsMinimum) {
    const ClosingCase& c = GetParam();
    openGame(7);
    for (const auto& [index, value] : c.bets) {
        bet(index, value);
    }
    endCountdown();
    EXPECT_EQ(placeBetsRequests(), c.requests);
    EXPECT_EQ(GameState::state(), c.state);
    if (c.requests > 0) {
        const std::string url = lastPlaceBetsUrl();
        // Only the tail of the URL is compared, as the table, game and user parameters before it
        // are the same in every case.
        EXPECT_EQ(url.substr(url.size() - std::string(c.sentBatch).size()), c.sentBatch);
    }
    EXPECT_EQ(logged("BETS REJECTED BEFORE SENDING TO SERVER (LIMITS NOT MET)"), c.limitsLogLines);
    EXPECT_EQ(logged("NOT ALL BETS ACCEPTED"), c.state == GameState::NOT_ALL_BETS_ACCEPTED ? 1u : 0u);
    // Betting is closed in every case.
    EXPECT_FALSE(shell->betSpotsMC->bettingEnabled());
    EXPECT_FALSE(shell->panelShowing);
    EXPECT_FALSE(shell->bettingOptionsMC->isVisible());
    // The buttons must be closed as well as hidden, because an Android tablet keeps the options
    // panel on screen after betting.
    EXPECT_FALSE(MobileBettingOptions::open(*shell->bettingOptionsMC->undoMC()));
}

// The table minimum is 5 for red and 1 for straights. So 1 on red falls short and 5 on straight 17
// passes: together they send the batch 20=5 with noOfBets=1, and the red chip is counted nowhere
// in it.
INSTANTIATE_TEST_SUITE_P(
    Branches, CycleClosing,
    testing::Values(ClosingCase{"NoBet", {}, 0, GameState::BETS_CLOSED, "", 0},
                    ClosingCase{"OnlyBelowMinimum", {{kRed, 1}}, 0, GameState::BETS_REJECTED, "", 1},
                    ClosingCase{"OneBelowOneAbove",
                                {{kRed, 1}, {kStraight17, 5}},
                                1,
                                GameState::NOT_ALL_BETS_ACCEPTED,
                                "&20=5&noOfBets=1",
                                0}),
    [](const testing::TestParamInfo<ClosingCase>& param) { return std::string(param.param.name); });

// Chips are placed on the zoomed table and mirrored on the main one, so both totals have to drop
// to 0; a chip left on either would be taken for a bet.
TEST_F(Cycle, BetsRejectedBeforeSendingClearBothTablesAndHideThePanels) {
    openGame(7);
    bet(kRed, 1);
    endCountdown();
    EXPECT_DOUBLE_EQ(shell->betSpotsMC->getTotalBet(), 0);
    EXPECT_DOUBLE_EQ(shell->betSpotsZoomInMC->getTotalBet(), 0);
    // The clearing is immediate, whereas the status panel needs its 1 s slide before it is hidden.
    test.scheduler.advance(1100);
    EXPECT_FALSE(shell->gameStatusMC->isVisible());
}

// What each kind of place-bets answer does.
struct AnswerCase {
    // The test suffix, so it has to be unique in the suite and made of letters, digits or
    // underscores.
    const char* name;
    const char* answer;
    int stateAfter;          // 2 s after the answer
    const char* popupTitle;  // empty: no popup
    const char* popupMessage;
    const char* logLine;  // empty: none expected
    // True when the answer leaves the stake of 5 on the table until the result. That holds for a
    // taken bet and also for an answer that is no clear refusal.
    bool chipsStay;
    // The balance property after the answer: the answer's own balance if the bets were taken,
    // otherwise the 100 loaded when the game opened.
    const char* storedBalance;
    // The word in the game_end event. It is settled when the bets were taken and refused
    // otherwise, even for the two answers that leave the state at SENDING_BETS.
    const char* endHow;  // at the result 17
};

class CycleAnswer : public CycleFixture, public testing::WithParamInterface<AnswerCase> {};

// Runs one game in two halves: first what the answer does by itself, then what the result 17 makes
// of it. The bet is on 17, so it would win in every case, and winnings may be reported for the
// taken one alone.
TEST_P(CycleAnswer, SetsStatePopupLogAndBalance) {
    const AnswerCase& c = GetParam();
    // Must be in place before the countdown ends, since the request goes out at that moment and is
    // answered from this table.
    documents[kPlaceBets] = c.answer;
    openGame(7);
    bet(kStraight17, 5);
    endCountdown();
    test.scheduler.advance(2000);
    EXPECT_EQ(GameState::state(), c.stateAfter);
    if (std::string(c.popupTitle).empty()) {
        EXPECT_FALSE(shell->popupMC->showing());
    } else {
        ASSERT_TRUE(shell->popupMC->showing());
        EXPECT_EQ(popupTitle(), c.popupTitle);
        EXPECT_EQ(popupMessage(), c.popupMessage);
    }
    if (!std::string(c.logLine).empty()) {
        EXPECT_EQ(logged(c.logLine), 1u);
    }
    EXPECT_DOUBLE_EQ(shell->betSpotsMC->getTotalBet(), c.chipsStay ? 5 : 0);
    EXPECT_EQ(Balance::getInstance().getProperty("balance"), c.storedBalance);

    // Closed in every case, shown or not, so that the second half does not start behind a popup of
    // the first.
    shell->popupMC->popupClose();
    result("17");
    test.scheduler.advance(2500);
    const bool settled = std::string(c.endHow) == "settled";
    if (!settled) {
        EXPECT_DOUBLE_EQ(shell->betSpotsMC->getTotalBet(), 0);  // bets not taken are cleared at the result
    }
    ASSERT_EQ(observedOf("game_end").size(), 1u);
    EXPECT_NE(observedOf("game_end")[0].find(std::string("\"how\":\"") + c.endHow + "\""), std::string::npos);
    EXPECT_EQ(observedOf("winnings").size(), settled ? 1u : 0u);
    // A refused game never reaches GAME_OVER: with nothing to settle, the state stays at RESULT
    // even after the 2500 ms.
    EXPECT_EQ(GameState::state(), settled ? GameState::GAME_OVER : GameState::RESULT);
}

// Titles read error id, then game number. A refusal without an id is reported under 7003 with the
// general text. An offline session gives 501 and, like an answer with no known child, neither
// clears the chips nor leaves SENDING_BETS.
INSTANTIATE_TEST_SUITE_P(
    Answers, CycleAnswer,
    testing::Values(
        AnswerCase{"Taken", "<placebets><balance>95</balance></placebets>", GameState::BETS_ACCEPTED, "", "",
                   "BETS ACCEPTED", true, "95", "settled"},
        // The balance is refreshed at the start of the game; the answer's balance is not taken.
        AnswerCase{"OfflineWithBalance", "<placebets><session>offline</session><balance>95</balance></placebets>",
                   GameState::SENDING_BETS, "Error (501: 7)", "Session expired", "", true, "100", "refused"},
        AnswerCase{"RefusedWithId", "<placebets><error id=\"2400\"/></placebets>", GameState::BETS_REJECTED,
                   "Error (2400: 7)", "Bets refused", "BETS REJECTED ERROR ID - 2400", false, "100", "refused"},
        AnswerCase{"RefusedWithoutId", "<placebets><error/></placebets>", GameState::BETS_REJECTED, "Error (7003: 7)",
                   "Bets failed", "BETS REJECTED ERROR ID - 7003", false, "100", "refused"},
        AnswerCase{"NoKnownChild", "<placebets><other/></placebets>", GameState::SENDING_BETS, "", "", "", true, "100",
                   "refused"}),
    [](const testing::TestParamInfo<AnswerCase>& param) { return std::string(param.param.name); });

// The language document has no error_9999 entry, so there is no text to put in a popup. Rejecting
// the bets and clearing the table must not depend on that text being found.
TEST_F(Cycle, RefusalWithATextlessIdShowsNoPopupButStillClearsTheTable) {
    documents[kPlaceBets] = "<placebets><error id=\"9999\"/></placebets>";
    openGame(7);
    bet(kStraight17, 5);
    endCountdown();
    EXPECT_FALSE(shell->popupMC->showing());
    EXPECT_EQ(GameState::state(), GameState::BETS_REJECTED);
    EXPECT_DOUBLE_EQ(shell->betSpotsMC->getTotalBet(), 0);
}

TEST_F(Cycle, FailedRequestRejectsTheBetsAndTheNextGameSendsANewRequest) {
    // Every request to this address fails until the set is cleared, the repeated attempts
    // included.
    failing.insert(kPlaceBets);
    openGame(7);
    bet(kStraight17, 5);
    endCountdown();
    // All attempts fit in the 50 ms that endCountdown runs past the countdown, so the rejection
    // below is already final here.
    EXPECT_EQ(placeBetsRequests(), 3u);  // three attempts
    EXPECT_EQ(GameState::state(), GameState::BETS_REJECTED);
    EXPECT_EQ(popupTitle(), "Error (7002: 7)");
    EXPECT_EQ(popupMessage(), "No connection");
    EXPECT_EQ(logged("BETS REJECTED ERROR ID - 7002 (NO CONNECTION)"), 1u);
    EXPECT_DOUBLE_EQ(shell->betSpotsMC->getTotalBet(), 0);
    shell->popupMC->popupClose();
    result("3");
    // Game 7 opened at least 8050 ms ago; 3000 more passes its 11 s timer. Before that the channel
    // would not take the next announcement as a new game.
    test.scheduler.advance(3000);

    failing.clear();
    openGame(8);
    bet(kStraight5, 1);
    endCountdown();
    // The three failed attempts and one new request: the failure leaves nothing behind that blocks
    // game 8 or sends the old bet again.
    EXPECT_EQ(placeBetsRequests(), 4u);
    EXPECT_NE(lastPlaceBetsUrl().find("game_id=g8&"), std::string::npos);
    EXPECT_NE(lastPlaceBetsUrl().find("&8=1&noOfBets=1"), std::string::npos);
    EXPECT_EQ(GameState::state(), GameState::BETS_ACCEPTED);
    EXPECT_FALSE(shell->popupMC->showing());
}

struct EarlyResultCase {
    const char* name;
    // Decides the warning. A player whose bet never went out has to be told, while one without a
    // bet lost nothing and sees no popup.
    bool withBet;
};

class CycleEarlyResult : public CycleFixture, public testing::WithParamInterface<EarlyResultCase> {};

// A result while betting is still open: the client missed the end of betting.
TEST_P(CycleEarlyResult, EndsTheGameWithoutSendingAndWarnsOnlyWhenABetWasOn) {
    openGame(7);
    if (GetParam().withBet) {
        bet(kStraight17, 5);
    }
    // No endCountdown comes before this, so the local countdown is still running and no request
    // has been made.
    result("17");
    // The game goes straight to GAME_OVER without the 2500 ms wait, as no bet was taken that could
    // be settled.
    EXPECT_EQ(GameState::state(), GameState::GAME_OVER);
    EXPECT_EQ(shell->popupMC->showing(), GetParam().withBet);
    if (GetParam().withBet) {
        EXPECT_EQ(popupTitle(), "Error (7002: 7)");
    }
    EXPECT_DOUBLE_EQ(shell->betSpotsMC->getTotalBet(), 0);
    EXPECT_FALSE(shell->betSpotsMC->bettingEnabled());
    EXPECT_EQ(placeBetsRequests(), 0u);
    // The 5 on 17 would have paid 180. It stays at 0 because the bet never reached the casino.
    EXPECT_DOUBLE_EQ(shell->betSpotsMC->winnings(), 0);
    ASSERT_EQ(observedOf("game_end").size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Bets, CycleEarlyResult,
                         testing::Values(EarlyResultCase{"WithBet", true}, EarlyResultCase{"WithoutBet", false}),
                         [](const testing::TestParamInfo<EarlyResultCase>& param) {
                             return std::string(param.param.name);
                         });

TEST_F(Cycle, CancellationDuringBettingStopsTheCountdownAndSendsNothing) {
    openGame(7);
    bet(kStraight17, 5);
    int timerEnded = 0;
    // Counts the ends of the countdown on the status panel. If the cancellation left the countdown
    // running, this would fire and the bets would be sent for a dead game.
    shell->gameStatusMC->addEventListener(events::kTimerEnded, [&timerEnded](const EventParams&) { ++timerEnded; });
    const std::size_t balanceLoads = requestsTo(kFreeBalance);
    cancel();
    EXPECT_EQ(GameState::state(), GameState::CANCELLED);
    EXPECT_EQ(popupTitle(), "Error (7005: 7)");
    EXPECT_EQ(popupMessage(), "Game cancelled");
    EXPECT_DOUBLE_EQ(shell->betSpotsMC->getTotalBet(), 0);
    // A cancelled game takes a place in the history just as a result does.
    EXPECT_EQ(shell->historyMC->results().entries().size(), 1u);
    // The balance is loaded exactly 2000 ms after the cancellation: 1999 ms must show no request,
    // and the next millisecond one.
    test.scheduler.advance(1999);
    EXPECT_EQ(requestsTo(kFreeBalance), balanceLoads);
    test.scheduler.advance(1);
    EXPECT_EQ(requestsTo(kFreeBalance), balanceLoads + 1);
    // Far longer than the 8 s countdown had left, so a timer that was still alive would have fired
    // by now.
    test.scheduler.advance(10000);
    EXPECT_EQ(timerEnded, 0);
    EXPECT_EQ(placeBetsRequests(), 0u);
    ASSERT_EQ(observedOf("game_end").size(), 1u);
    EXPECT_NE(observedOf("game_end")[0].find("\"how\":\"cancelled\""), std::string::npos);
}

// The zoomed table's "PLACE YOUR BETS" goes down with betting however betting ended, though
// the zoomed table may stay in front, and comes up again when the next game opens.
class PlaceBetsMarker : public CycleFixture {
public:
    // Public wrappers without arguments. The fixture's cancel and result are protected, and result
    // takes a text, so neither could be named as a member pointer in the parameter list below.
    void cancelGame() { cancel(); }
    void earlyResult() { result("17"); }

protected:
    // Whether the marker's text is drawn on any frame of the next `ms` milliseconds.
    bool drawnWithin(int ms) {
        const auto* marker = dynamic_cast<BlinkMarker*>(shell->betSpotsZoomInMC->placeBetsBlink());
        bool drawn = false;
        // The marker blinks, so one look could fall in its dark phase; each frame is looked at
        // instead. The loop goes on after a hit, so the clock moves by the full span whatever is
        // found.
        for (int elapsed = 0; elapsed < ms; elapsed += kFrameMs) {
            test.scheduler.advance(kFrameMs);
            drawn = drawn || (marker->isVisible() && marker->textShown());
        }
        return drawn;
    }
    // Integer division, so a step is never longer than one frame and no frame is jumped over.
    static constexpr int kFrameMs = 1000 / FrameTicker::kFramesPerSecond;
};

struct BettingEndCase {
    const char* name;
    // A pointer to the member that ends betting, called on the running test, so both endings share
    // one body.
    void (PlaceBetsMarker::*end)();
};

class PlaceBetsMarkerAfter : public PlaceBetsMarker, public testing::WithParamInterface<BettingEndCase> {};

TEST_P(PlaceBetsMarkerAfter, GoesDownAtOnceAndComesBackWithTheNextGame) {
    openGame(7);
    // Shows first that the marker can be seen while betting is open; without this the later check
    // that it is not drawn would prove nothing.
    ASSERT_TRUE(drawnWithin(1000));
    (this->*GetParam().end)();
    // Relies on the state numbers rising in the order of a game, with GAME_OVER and CANCELLED both
    // at or past BETS_CLOSED.
    ASSERT_GE(GameState::state(), GameState::BETS_CLOSED) << "betting has ended";
    EXPECT_FALSE(drawnWithin(3000));
    EXPECT_FALSE(shell->betSpotsZoomInMC->placeBetsBlink()->isPlaying());
    shell->popupMC->popupClose();
    test.scheduler.advance(11000);  // the channel's own timer of game 7 has run out
    openGame(8);
    EXPECT_TRUE(drawnWithin(1000));
}

INSTANTIATE_TEST_SUITE_P(
    Endings, PlaceBetsMarkerAfter,
    testing::Values(BettingEndCase{"Cancellation", &PlaceBetsMarker::cancelGame},
                    BettingEndCase{"ResultBeforeTheCountdownRanOut", &PlaceBetsMarker::earlyResult}),
    [](const testing::TestParamInfo<BettingEndCase>& param) { return std::string(param.param.name); });

// A cancellation empties the table but leaves betting on, so a player can still put chips down
// between games. Opening the next game has to remove them, or they would be sent as bets on it.
TEST_F(Cycle, ChipsPlacedAfterACancellationAreClearedByTheNextGame) {
    openGame(7);
    cancel();
    shell->popupMC->popupClose();
    bet(kStraight17, 5);  // the table stays open after a cancellation
    EXPECT_DOUBLE_EQ(shell->betSpotsMC->getTotalBet(), 5);
    test.scheduler.advance(11000);  // the channel's own timer of game 7 has run out
    openGame(8);
    EXPECT_DOUBLE_EQ(shell->betSpotsMC->getTotalBet(), 0);
    EXPECT_EQ(GameState::state(), GameState::BETS_OPEN);
}

TEST_F(Cycle, AGameJoinedAfterItsStartIsNotCountedAsEnded) {
    // Set by hand because openGame is not called; result builds its key from this field.
    gameId = "g6";
    // The client has seen no start for this result, so the state moves on but no game_end is
    // reported: an end without a start would upset any count of games.
    result("4");
    EXPECT_EQ(GameState::state(), GameState::GAME_OVER);
    EXPECT_TRUE(observedOf("game_end").empty());
}

// Which game a result settles follows from what the client saw between the bets and the
// result, never from the result's key: a casino may key its results in a space of their own.
// 5 on 17 and 10 on red, then "17 BLACK".
struct ResultOwnerCase {
    const char* name;
    const char* resultKey;  // "%" stands for the game's id
    // Whether the game channel goes down after the bets and comes back, and what it says
    // between the bets (or its return) and the result.
    bool dropped;
    std::vector<std::string> between;
    // What the table must report after the wait: 180 if the bets were settled, 0 if their result
    // was missed.
    double winnings;
    // The expected word in game_end, taken from the shell's own constants so that the test follows
    // them.
    const char* how;
};

class CycleResultOwner : public CycleFixture, public testing::WithParamInterface<ResultOwnerCase> {};

// Puts the same bets on game 7 each time and varies what the channel says before the result. A
// result settles the bets unless a later game was announced, or the channel came back without
// naming the game under way.
TEST_P(CycleResultOwner, SettlesTheGameUnderWayUnlessALaterGameWasAnnounced) {
    const ResultOwnerCase& c = GetParam();
    openGame(7);
    bet(kStraight17, 5);
    bet(kRed, 5);
    // A second chip on the same spot adds to the first, making 10 on red. 17 is not among red's
    // winners, so a settled game pays 5 * 36 = 180 from the straight bet and nothing from red.
    bet(kRed, 5);
    endCountdown();
    // Stops here if the bets were not taken, since no later check would then say anything about
    // whose result it is.
    ASSERT_TRUE(shell->betsAccepted);
    if (c.dropped) {
        test.lastSocket()->peerClose();
        test.scheduler.runPending();
        // The client tries again by itself after this period, and the socket is asked for afresh
        // afterwards so that the one now connecting is accepted.
        test.scheduler.advance(SocketManager::kRetryPeriod);
        test.lastSocket()->acceptConnect();
        settle();
    }
    for (const std::string& message : c.between) {
        receive(message);
    }
    // The fixture's id changes in openGame alone, so it is still g7 here even when a message in
    // between has announced g8.
    const std::string key = Utils::replace(c.resultKey, "%", gameId);
    receive("<gameresult id=\"" + key + "\">17 BLACK</gameresult>");
    test.scheduler.advance(2500);
    EXPECT_DOUBLE_EQ(shell->betSpotsMC->winnings(), c.winnings);
    // The number is shown even for a missed game: the result is real for the table, it just does
    // not belong to these bets.
    EXPECT_EQ(shell->gameResultMC->number(), 17);
    ASSERT_EQ(observedOf("game_end").size(), 1u);
    EXPECT_NE(observedOf("game_end")[0].find(std::string("\"how\":\"") + c.how + "\""), std::string::npos);
    const bool missed = std::string(c.how) == RouletteMobile::kEndMissed;
    // Either trace line will do, as the two ways to miss a result, a later game or a lost channel,
    // are told apart in the log.
    EXPECT_EQ(traced("RESULT OF ANOTHER GAME") + traced("RESULT AFTER THE CHANNEL CAME BACK") > 0, missed);
    if (missed) {
        // A missed game's chips leave the table without being paid, so they cannot pass into the
        // next game.
        EXPECT_DOUBLE_EQ(shell->betSpotsMC->spot(kStraight17)->chipAmount(), 0);
        EXPECT_TRUE(observedOf("winnings").empty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Keys, CycleResultOwner,
    testing::Values(
        ResultOwnerCase{"KeyOfItsOwn", "res-%", false, {}, 180, RouletteMobile::kEndSettled},
        ResultOwnerCase{"KeyEqualToTheGameId", "%", false, {}, 180, RouletteMobile::kEndSettled},
        ResultOwnerCase{"NoKey", "", false, {}, 180, RouletteMobile::kEndSettled},
        // A game server that names the game again (a resubscribe) names no other game.
        ResultOwnerCase{
            "GameNamedAgain", "res-%", false, {R"(<game id="g7">7</game>)"}, 180, RouletteMobile::kEndSettled},
        // The channel was down from after the bets of game 7 until game 8 had opened:
        // the next result is game 8's, whatever its key.
        ResultOwnerCase{
            "LaterGameOpened", "res-g8", false, {R"(<game id="g8">8</game>)"}, 0, RouletteMobile::kEndMissed},
        ResultOwnerCase{"LaterGameOpenedResultKeyedLikeTheOldGame",
                        "res-g7",
                        false,
                        {R"(<game id="g8">8</game>)"},
                        0,
                        RouletteMobile::kEndMissed},
        // Back after a drop, the channel names the game under way: its result is its own.
        ResultOwnerCase{
            "BackNamingTheSameGame", "res-%", true, {R"(<game id="g7">7</game>)"}, 180, RouletteMobile::kEndSettled},
        ResultOwnerCase{
            "BackNamingALaterGame", "res-g8", true, {R"(<game id="g8">8</game>)"}, 0, RouletteMobile::kEndMissed},
        // Back naming no game: the game's own result may have gone by while it was down.
        ResultOwnerCase{"BackNamingNoGame",
                        "res-g8",
                        true,
                        {R"(<gamestate id="g8">BETS_CLOSED</gamestate>)"},
                        0,
                        RouletteMobile::kEndMissed}),
    [](const testing::TestParamInfo<ResultOwnerCase>& param) { return std::string(param.param.name); });

// The balance loaded when the result arrives already holds the winnings: the readout shows it
// only after the number and the winnings, in that order on the screen, whether the game won or
// lost and however late the video shows the result.
struct HeldBalanceCase {
    const char* name;
    const char* result;
    // For the win this is the 90 stored from the place-bets answer plus 180 won, 270. For the loss
    // it is simply a figure other than 90, so that the change can be seen.
    const char* credited;  // the balance answer once the result is in
    bool won;
};

class CycleHeldBalance : public CycleFixture, public testing::WithParamInterface<HeldBalanceCase> {};

// The casino credits a win before the screen has told it. The readout therefore holds its old text
// from the result until the 2500 ms are over, for a loss too, since a balance that stayed still
// would give the outcome away.
TEST_P(CycleHeldBalance, TheReadoutChangesOnlyAfterTheNumberAndTheWinnings) {
    const HeldBalanceCase& c = GetParam();
    openGame(7);
    bet(kStraight17, 5);
    endCountdown();
    const std::string before = shell->taskBarMC->balanceText();
    documents[kFreeBalance] = std::string("<balance><balance>") + c.credited + "</balance></balance>";
    // Dropped so that the positions worked out below belong to this result and not to events of
    // the bets.
    observed.clear();
    result(c.result);
    EXPECT_EQ(shell->taskBarMC->balanceText(), before);
    // 100 ms before the settlement, late enough that the balance answer has long arrived and is
    // being held back.
    test.scheduler.advance(2400);
    EXPECT_EQ(shell->taskBarMC->balanceText(), before);
    test.scheduler.advance(100);
    EXPECT_EQ(shell->taskBarMC->balanceText(), c.credited);

    // Gives the position of the first event of that name. An event that never came yields the size
    // of the list, past every real position, and so fails the comparison.
    const auto firstOf = [this](const std::string& event) {
        return std::find_if(observed.begin(), observed.end(),
                            [&event](const std::string& line) {
                                return line.find("\"event\":\"" + event + "\"") != std::string::npos;
                            }) -
               observed.begin();
    };
    const auto credited =
        std::find_if(observed.begin(), observed.end(),
                     [&c](const std::string& line) {
                         // Readouts are also reported with the old balance, so the line has to
                         // carry the credited amount to count as the change.
                         return line.find("\"event\":\"readouts\"") != std::string::npos &&
                                line.find(std::string("\"balance\":\"") + c.credited + "\"") != std::string::npos;
                     }) -
        observed.begin();
    EXPECT_LT(firstOf("result"), credited);
    if (c.won) {
        EXPECT_LT(firstOf("winnings"), credited);
    }
}

INSTANTIATE_TEST_SUITE_P(Outcomes, CycleHeldBalance,
                         testing::Values(HeldBalanceCase{"Win", "17", "270", true},
                                         HeldBalanceCase{"Loss", "3", "85", false}),
                         [](const testing::TestParamInfo<HeldBalanceCase>& param) {
                             return std::string(param.param.name);
                         });

// With no stake there is nothing to tell after the number, so the balance is not held for 2500 ms;
// running what is due is enough to see it.
TEST_F(Cycle, AResultWithNoBetsTakenShowsTheBalanceRightAfterTheNumber) {
    openGame(7);
    endCountdown();
    documents[kFreeBalance] = "<balance><balance>77</balance></balance>";
    result("3");
    test.scheduler.runPending();
    EXPECT_EQ(shell->taskBarMC->balanceText(), "77");
    EXPECT_FALSE(shell->taskBarMC->balanceHeld());
}

// The result starts the hold and its settlement would end it. The cancellation takes the
// settlement's place, so it has to lift the hold itself or the readout would stay on the old
// figure.
TEST_F(Cycle, ACancellationAfterTheResultArrivedReleasesTheBalance) {
    openGame(7);
    bet(kStraight17, 5);
    endCountdown();
    documents[kFreeBalance] = "<balance><balance>95</balance></balance>";
    result("17");
    cancel();
    // Past the balance load that follows a cancellation after 2000 ms.
    test.scheduler.advance(2100);
    EXPECT_EQ(shell->taskBarMC->balanceText(), "95");
}

// What a game paid: more than its stake is a win, told in gold on the status panel and the
// banner; no more than its stake is a return, told plainly and steady, never as a win.
struct PayoutCase {
    const char* name;
    std::vector<std::pair<int, double>> bets;
    const char* result;
    const char* status;
    ResultBanner::Showing banner;
    // True if the game paid more than was staked on all spots together; an equal amount is not a
    // win.
    bool win;
};

class CyclePayout : public CycleFixture, public testing::WithParamInterface<PayoutCase> {
protected:
    void beforeLayout() override {
        // Runs after SetUp has filled the table and before the layout reads it, so this replaces
        // the whole language document, popup texts included. It has no entry for a return, so that
        // wording does not come from here.
        documents["/player/games/languages/en.xml"] =
            "<language><youwon>YOU WIN: #winnings#</youwon><red>red</red><black>black</black></language>";
        // Two different colours, so that a blink can be told from steady text by counting them.
        documents["/player/games/styles/generic.xml"] =
            "<style><gameMessagesTxt>FFFFFF</gameMessagesTxt><winningMessagesTxt>FFFF00</winningMessagesTxt></style>";
    }
};

TEST_P(CyclePayout, AWinIsCelebratedAndAReturnIsToldPlainly) {
    const PayoutCase& c = GetParam();
    openGame(7);
    for (const auto& [index, value] : c.bets) {
        bet(index, value);
    }
    endCountdown();
    // The status of the accepted bets blinks too; without this wait its colours could mix with
    // those of the payout.
    test.scheduler.advance(3000);  // the bets' status has stopped blinking
    result(c.result);
    ASSERT_NE(shell->resultBannerMC, nullptr);
    EXPECT_EQ(shell->resultBannerMC->showing(), ResultBanner::Showing::Number);
    test.scheduler.advance(2500);
    // The template has one space before the amount and the expected text two, so the amount is put
    // in with a leading space of its own.
    EXPECT_EQ(shell->gameStatusMC->messageText(), c.status);
    EXPECT_EQ(shell->resultBannerMC->showing(), c.banner);
    ASSERT_EQ(observedOf("winnings").size(), 1u);
    // The event carries a return flag for a return and lacks it for a win, so its absence has to
    // agree with the case.
    EXPECT_EQ(observedOf("winnings")[0].find("\"return\":true") == std::string::npos, c.win);
    // A win blinks in the win colour; a return keeps the message colour through the blink's ticks.
    std::set<std::uint32_t> colours;
    // Four samples 400 ms apart catch both phases of a blink: the set ends with two colours for a
    // win and one for a return.
    for (int tick = 0; tick < 4; ++tick) {
        colours.insert(shell->gameStatusMC->messageColor());
        test.scheduler.advance(400);
    }
    EXPECT_EQ(colours.size(), c.win ? 2u : 1u);
}

// 3 is a red number and red pays 2, so 5 on red returns 10. Against a stake of 15 that is a loss,
// against 10 it is even, and both are told as a return. 5 on 17 pays 180 against 5, a win.
INSTANTIATE_TEST_SUITE_P(
    Payouts, CyclePayout,
    testing::Values(PayoutCase{"Win", {{kStraight17, 5}}, "17", "YOU WIN:  180", ResultBanner::Showing::Win, true},
                    PayoutCase{"ReturnBelowTheStake",
                               {{kRed, 5}, {kStraight17, 5}, {kStraight5, 5}},
                               "3",
                               "RETURN:  10",
                               ResultBanner::Showing::Return,
                               false},
                    PayoutCase{"ReturnOfTheWholeStake",
                               {{kRed, 5}, {kStraight17, 5}},
                               "3",
                               "RETURN:  10",
                               ResultBanner::Showing::Return,
                               false}),
    [](const testing::TestParamInfo<PayoutCase>& param) { return std::string(param.param.name); });

TEST_F(Cycle, TheBannerShowsTheNumberThenGoesAndANewGameOrACancellationTakesItAway) {
    ASSERT_NE(shell->resultBannerMC, nullptr);
    openGame(7);
    endCountdown();
    result("32");
    EXPECT_EQ(shell->resultBannerMC->showing(), ResultBanner::Showing::Number);
    EXPECT_EQ(shell->resultBannerMC->text().rfind("32", 0), 0u);
    // No bet was placed, so no winnings follow and the banner goes away when the number's time is
    // over.
    test.scheduler.advance(ResultBanner::kNumberTime.count());
    EXPECT_EQ(shell->resultBannerMC->showing(), ResultBanner::Showing::Nothing);
    EXPECT_FALSE(shell->resultBannerMC->isVisible());

    test.scheduler.advance(5000);
    openGame(8);
    endCountdown();
    result("5");
    // Sent while the number is still showing, so the banner has to be removed by the cancellation
    // and not by its own time.
    cancel();
    EXPECT_FALSE(shell->resultBannerMC->isVisible());
}

// After a game that missed its result the next one plays and settles as usual, and after a
// settled game repeat rebuilds its bets.
TEST_F(Cycle, AfterAMissedResultTheNextGameSettlesAndRepeatRebuildsASettledGame) {
    openGame(7);
    bet(kStraight17, 5);
    endCountdown();
    // Announces game 8 without a timer and without openGame. The fixture's id stays g7, so the
    // result below is keyed res-g7 and must still not settle the bets of game 7.
    receive(R"(<game id="g8">8</game>)");
    result("17");
    test.scheduler.advance(2500);
    EXPECT_DOUBLE_EQ(shell->betSpotsMC->winnings(), 0);
    EXPECT_EQ(shell->historyMC->results().entries().size(), 1u);

    test.scheduler.advance(5000);  // past the last game's timer
    openGame(9);
    bet(kStraight17, 5);
    endCountdown();
    result("17");
    test.scheduler.advance(2500);
    EXPECT_DOUBLE_EQ(shell->betSpotsMC->winnings(), 180);
    // Game 7 missed and game 9 settled. Game 8 was announced but is not reported with an end of
    // its own.
    ASSERT_EQ(observedOf("game_end").size(), 2u);
    EXPECT_NE(observedOf("game_end")[1].find("\"how\":\"settled\""), std::string::npos);

    test.scheduler.advance(5000);
    openGame(10);
    EXPECT_TRUE(MobileBettingOptions::open(*shell->bettingOptionsMC->repeatMC()));
}

// The studio at its shortest timings: 11 s of betting, 1 s of spin and 1 s of pause, so the
// next game opens 1 s after a result, before the winnings of the last one (2.5 s after its
// result) and 5 s after its bet answer, when the status panel would slide out.
class CycleShortestTimings : public CycleFixture {
protected:
    // Measured from the opening: 11 s of betting and 1 s of spin.
    static constexpr int kResultAfterOpen = 12000;
    static constexpr int kPause = 1000;

    // Game `number` from its opening to its result, with 5 on straight 17; returns with the
    // virtual clock at the next game's opening.
    void playGame(int number, const std::string& resultText) {
        // Taken before openGame, because that call itself moves the clock by its slide and the
        // message delays. The later waits are worked out from this point, so such delays do not
        // add up over the games.
        const std::int64_t opened = test.scheduler.nowMs();
        openGame(number);
        bet(kStraight17, 5);
        endCountdown();
        EXPECT_EQ(GameState::state(), GameState::BETS_ACCEPTED) << "game " << number;
        // Advances by what is left until 12 s after the opening, whatever the calls above have
        // used.
        test.scheduler.advance(opened + kResultAfterOpen - test.scheduler.nowMs());
        result(resultText);
        // Ends 1 s after the result, so the next game opens with this one's settlement, due at 2.5
        // s, still to come.
        test.scheduler.advance(opened + kResultAfterOpen + kPause - test.scheduler.nowMs());
    }
    [[nodiscard]] static bool names(const std::string& line, const std::string& game) {
        // The quotes are part of the search, so game 7 is not found in a line about game 17.
        return line.find("\"game\":\"" + game + "\"") != std::string::npos;
    }
};

// Delayed work of one game falls into the next here. The settlement has to report under the game
// it belongs to, and must not change the state, the tables or the panel of the game now open.
TEST_F(CycleShortestTimings, EveryGameSendsItsBetAndEndsAsItself) {
    playGame(7, "17");
    playGame(8, "3");
    openGame(9);
    test.scheduler.advance(1500);  // past game 8's winnings and its slide-out
    EXPECT_EQ(GameState::state(), GameState::BETS_OPEN);
    EXPECT_TRUE(shell->betSpotsMC->bettingEnabled());
    EXPECT_TRUE(shell->gameStatusMC->isVisible());
    EXPECT_DOUBLE_EQ(shell->gameStatusMC->y(), 0);
    // The progress marker belongs to a game whose betting has closed; a late slide-out from game 8
    // would bring it up over open betting.
    EXPECT_FALSE(shell->betSpotsMC->gameProgressBlink()->isVisible());
    bet(kStraight17, 5);
    endCountdown();
    EXPECT_EQ(GameState::state(), GameState::BETS_ACCEPTED);
    EXPECT_EQ(placeBetsRequests(), 3u);
    EXPECT_NE(lastPlaceBetsUrl().find("game_id=g9&"), std::string::npos);

    const std::vector<std::string> ends = observedOf("game_end");
    // Game 9 has no result yet, so two ends are right. Game 8 lost, but it counts as settled
    // because its bet was taken.
    ASSERT_EQ(ends.size(), 2u);
    EXPECT_TRUE(names(ends[0], "7")) << ends[0];
    EXPECT_TRUE(names(ends[1], "8")) << ends[1];
    for (const std::string& end : ends) {
        EXPECT_NE(end.find("\"how\":\"settled\""), std::string::npos) << end;
    }
    const std::vector<std::string> won = observedOf("winnings");
    ASSERT_EQ(won.size(), 1u);  // 180 on 17 in game 7; game 8's 3 wins nothing
    EXPECT_TRUE(names(won[0], "7")) << won[0];
    const std::vector<std::string> results = observedOf("result");
    ASSERT_EQ(results.size(), 2u);
    EXPECT_TRUE(names(results[0], "7")) << results[0];
    EXPECT_TRUE(names(results[1], "8")) << results[1];
}

// A place-bets answer that comes only after the next game opened belongs to the game that
// ended: it must neither set the new game's state nor answer for its bets.
TEST_F(CycleShortestTimings, APlaceBetsAnswerThatComesAfterTheNextGameOpenedLeavesThatGameAlone) {
    // Requests to this address stay unanswered while it is in the set, which keeps game 7 at
    // SENDING_BETS until the test answers by hand.
    held.insert(kPlaceBets);
    const std::int64_t opened = test.scheduler.nowMs();
    openGame(7);
    bet(kStraight17, 5);
    endCountdown();
    EXPECT_EQ(GameState::state(), GameState::SENDING_BETS);
    test.scheduler.advance(opened + kResultAfterOpen - test.scheduler.nowMs());
    // The result comes while it is still unknown whether the bet was taken, and the next game
    // opens with that question open.
    result("17");
    test.scheduler.advance(opened + kResultAfterOpen + kPause - test.scheduler.nowMs());
    openGame(8);
    ASSERT_EQ(GameState::state(), GameState::BETS_OPEN);

    // Game 7's request, answered late; if it is still pending, the answer must go nowhere.
    for (std::size_t i = 0; i < test.http.requests().size(); ++i) {
        // The fake transport answers by position in its list of requests, so the place-bets
        // entries are picked out by their address.
        if (test.http.requests()[i].request.url.find(kPlaceBets) != std::string::npos) {
            (void)test.http.respond(i, FakeHttpTransport::ok("<placebets><balance>90</balance></placebets>"));
        }
    }
    test.scheduler.advance(100);
    EXPECT_EQ(GameState::state(), GameState::BETS_OPEN);
    EXPECT_TRUE(shell->betSpotsMC->bettingEnabled());

    // Lets game 8's own request be answered as usual, which shows that the late answer did not use
    // up or block it.
    held.clear();
    bet(kStraight17, 5);
    endCountdown();
    EXPECT_EQ(GameState::state(), GameState::BETS_ACCEPTED);
    EXPECT_NE(lastPlaceBetsUrl().find("game_id=g8&"), std::string::npos);
}

// The options mirror the table: repeat is open while the new game has no chip and the last bet can
// be paid, undo is open once there is a chip to take back, and the first chip swaps the two.
TEST_F(Cycle, RepeatAndDoubleFollowTheLastBet) {
    openGame(7);
    bet(kStraight17, 5);
    endCountdown();
    result("3");
    test.scheduler.advance(3000);
    openGame(8);
    // The last game's 5 can be repeated with 100 in hand.
    EXPECT_TRUE(MobileBettingOptions::open(*shell->bettingOptionsMC->repeatMC()));
    EXPECT_FALSE(MobileBettingOptions::open(*shell->bettingOptionsMC->undoMC()));
    bet(kStraight5, 1);
    EXPECT_TRUE(MobileBettingOptions::open(*shell->bettingOptionsMC->undoMC()));
    EXPECT_FALSE(MobileBettingOptions::open(*shell->bettingOptionsMC->repeatMC()));
    // Passes if the double button is hidden or closed; it must not be both in view and ready to
    // press.
    EXPECT_FALSE(shell->bettingOptionsMC->doubleBetMC()->isVisible() &&
                 MobileBettingOptions::open(*shell->bettingOptionsMC->doubleBetMC()));
}

class CycleLowBalance : public CycleFixture {
protected:
    // Half of the lowest table minimum of 1, so not even the smallest bet can be paid.
    void beforeLayout() override { documents[kFreeBalance] = "<balance><balance>0.5</balance></balance>"; }
};

TEST_F(CycleLowBalance, BeforeSendingDisablesBettingAndShowsTheNotice) {
    ASSERT_TRUE(shell->popupMC->showing());  // the first balance already
    // The title has an id but no game number, unlike the errors of a game. The notice also comes
    // before any game has opened.
    EXPECT_EQ(popupTitle(), "Info (200)");
    EXPECT_EQ(popupMessage(), "Low balance");
    shell->popupMC->popupClose();
    openGame(7);
    EXPECT_FALSE(shell->betSpotsMC->bettingEnabled());  // below the table minimum of 1
    EXPECT_TRUE(shell->popupMC->showing());             // the balance loaded at betting open
}

TEST_F(Cycle, LowBalanceAfterTheBetsWereSentShowsNothing) {
    openGame(7);
    bet(kStraight17, 5);
    // Set after betting opened with 100, so the load at the result is the first to read it.
    documents[kFreeBalance] = "<balance><balance>0</balance></balance>";
    endCountdown();
    result("3");  // reloads the balance while the state is past SENDING_BETS
    // Proves that the 0 really arrived, so the missing popup is due to the state and not to a load
    // that never happened.
    EXPECT_EQ(Balance::getInstance().getProperty("balance"), "0");
    EXPECT_FALSE(shell->popupMC->showing());
}

TEST_F(Cycle, LowBalanceDuringBettingDisablesItAndClearsTheTable) {
    // The screen was laid out with enough money, so it is the load at the opening of the game that
    // finds 0.2 and shuts betting again.
    documents[kFreeBalance] = "<balance><balance>0.2</balance></balance>";
    openGame(7);
    EXPECT_EQ(popupMessage(), "Low balance");
    EXPECT_FALSE(shell->betSpotsMC->bettingEnabled());
    EXPECT_FALSE(MobileBettingOptions::open(*shell->bettingOptionsMC->repeatMC()));
}

class CycleNoBalanceYet : public CycleFixture {
protected:
    // Fails the first load during the layout, so the shell starts with no balance at all rather
    // than with a low one.
    void beforeLayout() override { failing.insert(kFreeBalance); }
};

// A balance that comes only after betting opened does not open betting for that game.
TEST_F(CycleNoBalanceYet, GameBeforeTheFirstBalanceStaysClosed) {
    shell->popupMC->popupClose();
    failing.clear();
    // Betting is decided before the balance asked for at the opening has come. The 100 is stored
    // but does not open this game, and the player waits for the next one.
    openGame(7);
    EXPECT_EQ(Balance::getInstance().getProperty("balance"), "100");  // arrived during the game
    EXPECT_FALSE(shell->betSpotsMC->bettingEnabled());
    openGame(8, 11);
    EXPECT_FALSE(shell->betSpotsMC->bettingEnabled());  // the local game timer still runs: no new game
    test.scheduler.advance(11000);
    openGame(9);
    // Now the balance is known beforehand and the old timer has run out, the two things the games
    // before lacked.
    EXPECT_TRUE(shell->betSpotsMC->bettingEnabled());
}

TEST_F(CycleNoBalanceYet, FailedBalanceShowsTheCommunicationErrorAndLogsIt) {
    // No game has been announced yet, so the place of its number is filled with N/A.
    EXPECT_EQ(popupTitle(), "Error (7002: N/A)");
    EXPECT_EQ(logged("GENERIC COMMUNICATION ERROR ID - 7002 (NO CONNECTION)"), 1u);
}

TEST_F(Cycle, BalanceDocumentErrorShowsItsIdAlone) {
    documents[kFreeBalance] = "<balance><balance>100</balance><error id=\"1004\"/></balance>";
    openGame(7);
    // An error inside a balance document is shown without the game number, although game 7 is
    // open; compare the failed request, which keeps a place for it.
    EXPECT_EQ(popupTitle(), "Error (1004)");
}

// An answer without a balance must not be read as a balance of 0, which would close betting and
// show the low balance notice. The last known figure stays in use.
TEST_F(Cycle, ABalanceAnswerOfAnErrorAloneKeepsTheLastBalanceAndAsksForNoTopUp) {
    openGame(7);
    const std::string before = Balance::getInstance().getProperty("balance");
    ASSERT_FALSE(before.empty());
    documents[kFreeBalance] = "<balance><error id=\"1004\"/></balance>";
    endCountdown();
    result("1");
    test.scheduler.advance(4000);
    openGame(8);
    EXPECT_EQ(popupTitle(), "Error (1004)");
    EXPECT_EQ(Balance::getInstance().getProperty("balance"), before);
    // The kept balance still covers the table minimum of 1, so betting opens in spite of the error
    // popup.
    EXPECT_TRUE(shell->betSpotsMC->bettingEnabled());
}

// The settings document sets IDLE_LIMIT 3.
TEST_F(Cycle, IdlePauseAfterTheIdleLimitOfGamesWithoutABetAndAgainAfterItsClose) {
    const auto idleGame = [this](int number) {
        openGame(number);
        endCountdown();
        result("1");
        // Brings the game to over 12 s, past its 11 s timer, so that the next opening counts as a
        // new game.
        test.scheduler.advance(4000);
    };
    idleGame(1);
    idleGame(2);
    // Two games are below the limit; the third reaches it and brings the pause.
    EXPECT_FALSE(shell->popupMC->showing());
    idleGame(3);
    ASSERT_TRUE(shell->popupMC->showing());
    EXPECT_EQ(popupTitle(), "Info (500)");
    EXPECT_EQ(popupMessage(), "Still there?");
    shell->popupMC->popupClose();
    // Closing the popup sets the count back to 0, so it takes three more idle games, 4 to 6, and
    // not one, to bring it up again.
    EXPECT_EQ(shell->gamesIdle, 0);
    idleGame(4);
    idleGame(5);
    EXPECT_FALSE(shell->popupMC->showing());
    idleGame(6);
    EXPECT_TRUE(shell->popupMC->showing());
}

TEST_F(Cycle, AGameWithBetsStartsTheIdleCountAgain) {
    for (int number = 1; number <= 2; ++number) {
        openGame(number);
        endCountdown();
        test.scheduler.advance(4000);
    }
    openGame(3);
    bet(kStraight17, 1);
    endCountdown();
    // The count drops as soon as betting ends with a bet on the table, before any result.
    EXPECT_EQ(shell->gamesIdle, 0);
    result("1");
    test.scheduler.advance(4000);
    openGame(4);
    endCountdown();
    EXPECT_FALSE(shell->popupMC->showing());
    // Games 1, 2 and 4 were idle, but the bet in game 3 came between, so the count is 1 and stays
    // below the limit of 3.
    EXPECT_EQ(shell->gamesIdle, 1);
}

TEST_F(Cycle, NoIdleLaunchParameterTurnsThePauseOff) {
    GlobalConfig::applyLaunchParameters({{"no_idle", "1"}});
    // Four games without a bet, one more than the limit, so a running count would have brought the
    // pause.
    for (int number = 1; number <= 4; ++number) {
        openGame(number);
        endCountdown();
        test.scheduler.advance(4000);
    }
    EXPECT_FALSE(shell->popupMC->showing());
    // The count holds no value, which is different from 0: it is switched off and not merely
    // started again.
    EXPECT_FALSE(shell->gamesIdle.has_value());
}

// In this mode the session has a balance of its own beside the account's. It is taken from the
// place-bets answer and checked by itself against the table minimum.
TEST_F(Cycle, AamsTakesTheSessionBalanceOfTheAnswerAndWarnsOfALowSession) {
    GlobalConfig::applyLaunchParameters({{"AAMS", "1"}});
    documents[kFreeBalance] = "<balance><balance>100</balance><session_balance>50</session_balance></balance>";
    documents[kPlaceBets] = "<placebets><balance>95</balance><session_balance>45</session_balance></placebets>";
    openGame(7);
    EXPECT_TRUE(GlobalConfig::AAMS);
    bet(kStraight17, 5);
    endCountdown();
    // 45 comes from the answer; the balance document says 50, so the later source has replaced the
    // earlier one.
    EXPECT_EQ(Balance::getInstance().getProperty("session_balance"), "45");
    EXPECT_FALSE(test.messenger.calls().empty());

    // The account keeps 100 and the session has 0.5, below the minimum of 1, so the warning can
    // come from the session alone.
    documents[kFreeBalance] = "<balance><balance>100</balance><session_balance>0.5</session_balance></balance>";
    result("3");
    test.scheduler.advance(3000);
    openGame(8);
    // Looked for after the next game has opened, since a balance loaded after the bets were sent
    // raises no notice.
    EXPECT_EQ(popupMessage(), "Low session balance");
    EXPECT_EQ(popupTitle(), "Info (200)");
}

TEST_F(Cycle, ObserverFollowsStatesStatusReadoutsAndResultInOrder) {
    openGame(7);
    bet(kStraight17, 5);
    endCountdown();
    result("17");
    test.scheduler.advance(2500);
    std::vector<std::string> states;
    for (const auto& line : observedOf("state")) {
        const auto at = line.find("\"name\":\"");
        // The search text is 8 characters long, so at + 8 is where the name starts, and the length
        // runs from there to the next quote.
        states.push_back(line.substr(at + 8, line.find('"', at + 8) - at - 8));
    }
    // The last six entries are this game's; states reported during the layout come before them and
    // are left out.
    const std::vector<std::string> game(states.end() - 6, states.end());
    EXPECT_EQ(game, (std::vector<std::string>{"BETS_OPEN", "BETS_CLOSING", "SENDING_BETS", "BETS_ACCEPTED", "RESULT",
                                              "GAME_OVER"}));
    EXPECT_FALSE(observedOf("readouts").empty());
    EXPECT_NE(observedOf("readouts").back().find("\"game\":\"7\""), std::string::npos);
    ASSERT_EQ(observedOf("result").size(), 1u);
    EXPECT_NE(observedOf("result")[0].find("\"number\":17"), std::string::npos);
    EXPECT_FALSE(observedOf("status").empty());
}

}  // namespace
}  // namespace roulette::test

namespace roulette::test {
namespace {

// A game cancelled after its bets were taken leaves nothing to settle in the next game.
TEST_F(Cycle, BetsTakenInACancelledGameAreNotSettledInTheNext) {
    openGame(7);
    bet(kStraight17, 5);
    endCountdown();
    // Without bets that were really taken, the cancellation would have nothing to forget and the
    // test would pass for no reason.
    ASSERT_TRUE(shell->betsAccepted);
    cancel();
    shell->popupMC->popupClose();
    test.scheduler.advance(11000);
    openGame(8);
    // Game 8 needs a bet that is refused locally, so that nothing of its own can be settled and
    // any settlement must come from game 7.
    bet(kRed, 1);  // below the minimum: nothing is sent
    endCountdown();
    EXPECT_EQ(GameState::state(), GameState::BETS_REJECTED);
    int endGames = 0;
    // The table announces a settlement with this event, so counting it catches one that leaves no
    // other trace.
    shell->betSpotsMC->addEventListener("EndGame", [&endGames](const EventParams&) { ++endGames; });
    // 17 is the number game 7 had its 5 on: if the mark of taken bets had survived the
    // cancellation, this would pay out.
    result("17");
    test.scheduler.advance(3000);
    EXPECT_EQ(endGames, 0);
    EXPECT_EQ(GameState::state(), GameState::RESULT);
    // The first end is the cancelled game 7 and the second is game 8, whose bet was refused.
    ASSERT_EQ(observedOf("game_end").size(), 2u);
    EXPECT_NE(observedOf("game_end")[1].find("\"how\":\"refused\""), std::string::npos);
}

}  // namespace
}  // namespace roulette::test

namespace roulette::test {
namespace {

TEST_F(Cycle, ClosedBettingSlidesTheStatusPanelAboveTheStageInOneSecond) {
    openGame(7);
    endCountdown();  // no bet: the panels go at once, 50 ms ago
    EXPECT_EQ(GameState::state(), GameState::BETS_CLOSED);
    // The panel parks its own height plus 50 above the top of the stage, so that no edge of it
    // stays in view.
    const double hiddenY = -shell->gameStatusMC->height() - 50;
    EXPECT_TRUE(shell->betSpotsMC->gameProgressBlink()->isVisible());
    EXPECT_TRUE(shell->betSpotsMC->gameProgressBlink()->isPlaying());
    test.scheduler.advance(400);
    EXPECT_TRUE(shell->gameStatusMC->isVisible());
    EXPECT_LT(shell->gameStatusMC->y(), 0);  // on its way (the curve overshoots the end a little)
    // 50 + 400 + 600 = 1050 ms since betting closed, just past the 1 s slide, so the panel is at
    // its end position and hidden.
    test.scheduler.advance(600);
    EXPECT_DOUBLE_EQ(shell->gameStatusMC->y(), hiddenY);
    EXPECT_FALSE(shell->gameStatusMC->isVisible());

    result("0");  // slides back in with the result
    EXPECT_TRUE(shell->gameStatusMC->isVisible());
    EXPECT_FALSE(shell->betSpotsMC->gameProgressBlink()->isVisible());
    // The way in takes 0.5 s, half the time of the way out.
    test.scheduler.advance(550);
    EXPECT_DOUBLE_EQ(shell->gameStatusMC->y(), 0);
    // No bet was taken, so the result leaves the game in RESULT.
    EXPECT_EQ(GameState::state(), GameState::RESULT);
}

}  // namespace
}  // namespace roulette::test

namespace roulette::test {
namespace {

// What can still be staked is the balance less the chips on the table. Each bet or undo has to
// work out again which chips that rest can pay for.
TEST_F(Cycle, EachChangeOfTheBetGreysTheChipsTheRestCannotCover) {
    openGame(7);
    bet(kStraight17, 25);
    bet(kStraight17, 25);
    bet(kStraight17, 25);
    EXPECT_TRUE(shell->chipsMC->chip(3)->mouseEnabled());  // 25 left
    // The fourth 25 brings the bet to 100, which uses up the balance and is still within the
    // straight maximum of 100.
    bet(kStraight17, 25);
    EXPECT_FALSE(shell->chipsMC->chip(1)->mouseEnabled());  // nothing left
    EXPECT_EQ(shell->taskBarMC->betText(), "100");
    EXPECT_EQ(shell->taskBarMC->balanceText(), "0");
    EXPECT_NE(std::find(trace.begin(), trace.end(), "[DISABLING UNDO]: 100"), trace.end());
    // Called on the main table though the bets were tapped on the zoomed one, since both share one
    // bet. It gives back the last 25, enough for the third chip again.
    shell->betSpotsMC->undo();
    EXPECT_TRUE(shell->chipsMC->chip(3)->mouseEnabled());
}

TEST_F(Cycle, OnAnAndroidTabletTheBettingOptionsStayWhenBettingCloses) {
    // Set before the game opens, as the platform decides whether the options panel is hidden when
    // betting closes. Elsewhere the panel goes away; here it stays with its buttons closed.
    GlobalConfig::MOBILE_PLATFORM = "android_tab";
    openGame(7);
    endCountdown();
    EXPECT_TRUE(shell->bettingOptionsMC->isVisible());
    EXPECT_FALSE(MobileBettingOptions::open(*shell->bettingOptionsMC->undoMC()));
}

}  // namespace
}  // namespace roulette::test
