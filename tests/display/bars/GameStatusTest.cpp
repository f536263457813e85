/*
 * Drives a GameStatus panel through betting rounds and checks its countdown, its message and the
 * plate behind the message. A test sets GameState, calls the panel, moves the clock with advance()
 * and then reads what the panel shows or counts the two events recorded in SetUp. GameState is
 * shared between test and panel: the panel reads it on a refresh and moves it to BETS_CLOSING
 * itself when five seconds are left, so a test has to set it before the call that depends on it.
 * The parameterised suites build on the same fixture and feed it rows of stop states, result
 * numbers and currencies.
 */
#include "games/GameStatus.h"

#include "display/ShapeClip.h"
#include "display/TextField.h"
#include "games/CountdownTimer.h"

#include "BarsFixture.h"
#include "platform/EventNames.h"

namespace roulette::test {
namespace {

// Plain RGB without alpha, as format().color holds it. Green, yellow and red are the phases of the
// countdown digits; yellow has the same value as the gold of the message, but the two are read
// from different text fields.
constexpr std::uint32_t kGreen = 0x00FF00;
constexpr std::uint32_t kYellow = 0xFFFF00;
constexpr std::uint32_t kRed = 0xFF0000;
constexpr std::uint32_t kMessageWhite = 0xFFFFFF;  // built-in "gameMessagesTxt"
constexpr std::uint32_t kMessageGold = 0xFFFF00;   // built-in "winningMessagesTxt"

// The status panel as the shell lays it out: initialised, set for mobile, on the stage.
class GameStatusTest : public BarsFixture {
protected:
    // Recording starts last, so the counts in the tests begin at zero with a panel that is already
    // laid out.
    void SetUp() override {
        BarsFixture::SetUp();
        status = new GameStatus(services);
        scene.addItem(status);
        status->initialize();
        status->setForMobile();
        record(*status, {events::kTimerEnded, events::kWarnEndBetting});
    }

    // Opens betting as the game cycle does: countdown first, then the state and a refresh.
    void openBetting(int seconds) {
        // The countdown starts while the previous state is still set, so startTimer must cope with
        // any state left over from the last round. updateStatus comes last because it picks the
        // message from the state.
        status->startTimer(seconds);
        GameState::state(GameState::BETS_OPEN);
        status->updateStatus();
    }

    // These three read the live text fields rather than values kept by the panel, so they show
    // what a player would see.
    [[nodiscard]] std::string countdownText() const { return status->timerMC()->time()->text().toStdString(); }
    [[nodiscard]] std::uint32_t countdownColour() const { return status->timerMC()->time()->format().color; }
    [[nodiscard]] double messageSize() const { return status->statusMsg()->format().size; }

    // The scene owns the panel once addItem has taken it; nothing here may delete it.
    GameStatus* status = nullptr;
};

TEST_F(GameStatusTest, InitialisedPanelWaitsWithAGreenZeroAndAHiddenMessage) {
    EXPECT_EQ(countdownText(), "00");
    EXPECT_EQ(countdownColour(), kGreen);
    EXPECT_EQ(status->messageText(), "PLEASE WAIT");
    EXPECT_FALSE(status->messageShown());
    EXPECT_FALSE(status->messagePlate()->isVisible());
    EXPECT_EQ(messageSize(), GameStatus::kMessageSize);
    EXPECT_EQ(status->statusMsg()->format().face, kTypeface);
    EXPECT_FALSE(status->statusMsg()->format().bold);
    // Message 24 px below the panel, the plate overlapping the panel by 1 px.
    const QRectF panel(status->bg()->pos(), QSizeF(GameStatus::kPanelWidth, GameStatus::kPanelHeight));
    // The hidden message already rests at its final place, the same y that the reveal in the bet
    // status test ends at.
    EXPECT_DOUBLE_EQ(status->statusMsg()->y(), panel.bottom() + 24);
    EXPECT_DOUBLE_EQ(status->messagePlate()->y(), panel.bottom() - 1);
}

// Both pieces of art are checked: the panel's background and the plate behind the message. Losing
// the cache mode changes no text or position, so no other test here would notice it.
TEST_F(GameStatusTest, StaticBackgroundIsCachedAsABitmap) {
    auto* art = status->bg()->child<ShapeClip>(QStringLiteral("MGameStatusBG"));
    ASSERT_NE(art, nullptr);
    EXPECT_EQ(art->cacheMode(), QGraphicsItem::DeviceCoordinateCache);
    EXPECT_EQ(status->messagePlate()->cacheMode(), QGraphicsItem::DeviceCoordinateCache);
}

TEST_F(GameStatusTest, EightSecondCountdownClosesBettingAfterEightSeconds) {
    openBetting(8);
    EXPECT_EQ(countdownText(), "08");
    EXPECT_EQ(status->messageText(), "PLACE YOUR BETS");
    EXPECT_FALSE(status->messageShown());
    // Digits after each full second of a countdown from 8: after second 1 the field shows 8 - 1 =
    // 7, stored at index 0.
    const char* texts[] = {"07", "06", "05", "04", "03", "02", "01"};
    for (int second = 1; second <= 7; ++second) {
        advance(1000);
        SCOPED_TRACE(second);
        EXPECT_EQ(countdownText(), texts[second - 1]);
        // At second 3 five seconds are left (8 - 3 = 5). On that tick the digits turn yellow, the
        // state moves to BETS_CLOSING and the warning goes out; the count then stays at 1, so it
        // is sent once and not on each yellow tick.
        EXPECT_EQ(countdownColour(), second < 3 ? kGreen : kYellow);
        EXPECT_EQ(GameState::state(), second < 3 ? GameState::BETS_OPEN : GameState::BETS_CLOSING);
        EXPECT_EQ(count(events::kWarnEndBetting), second < 3 ? 0 : 1);
    }
    EXPECT_EQ(status->messageText(), "CLOSING BETS SOON");
    EXPECT_EQ(count(events::kTimerEnded), 0);
    // Splitting the last second into 999 ms and 1 ms pins the end to exactly 8000 ms after the
    // start, neither a tick early nor late.
    advance(999);
    EXPECT_EQ(count(events::kTimerEnded), 0);
    advance(1);
    EXPECT_EQ(countdownText(), "00");
    EXPECT_EQ(countdownColour(), kRed);
    EXPECT_EQ(count(events::kTimerEnded), 1);
    EXPECT_TRUE(status->countdownBlinking());
}

TEST_F(GameStatusTest, RedZeroBlinksUntilTheNextCountdown) {
    // Two seconds are the quickest way to a red zero here: the end event has come and the blink
    // has begun.
    openBetting(2);
    advance(2000);
    ASSERT_EQ(count(events::kTimerEnded), 1);
    std::vector<bool> shown;
    for (int tick = 0; tick < 4; ++tick) {
        // One sample per blink period. The first flip hides the digits, so an even number of flips
        // leaves them visible.
        advance(GameStatus::kBlinkMs);
        shown.push_back(status->timerMC()->isVisible());
    }
    EXPECT_EQ(shown, (std::vector<bool>{false, true, false, true}));
    // A fifth flip hides the digits again, so the next countdown starts in the hidden phase and
    // has to bring them back itself.
    advance(GameStatus::kBlinkMs);
    ASSERT_FALSE(status->timerMC()->isVisible());
    openBetting(10);
    EXPECT_TRUE(status->timerMC()->isVisible());
    EXPECT_FALSE(status->countdownBlinking());
    EXPECT_EQ(countdownColour(), kGreen);
    advance(5000);
    EXPECT_TRUE(status->timerMC()->isVisible());
    // Only half of the ten seconds have passed, so the one end event is still that of the first
    // countdown.
    EXPECT_EQ(count(events::kTimerEnded), 1);
}

// The warning belongs to the tick that brings the count down to five. A countdown that starts at 5
// goes straight on to 4 and never makes that tick, so the state stays BETS_OPEN up to the end.
TEST_F(GameStatusTest, ShortCountdownNeverWarnsButStillEnds) {
    for (int seconds : {5, 3, 1}) {
        // Counts add up over the whole test; without clearing, the second round would find two end
        // events.
        events.clear();
        openBetting(seconds);
        advance(seconds * 1000);
        EXPECT_EQ(count(events::kWarnEndBetting), 0) << seconds;
        EXPECT_EQ(count(events::kTimerEnded), 1) << seconds;
        EXPECT_EQ(GameState::state(), GameState::BETS_OPEN) << seconds;
    }
}

// A refresh in the CANCELLED state stops a running countdown, as the CountdownStop suite shows.
// Here the countdown starts with that state still set, and it must survive until the state becomes
// BETS_OPEN and then run its full 8 seconds.
TEST_F(GameStatusTest, CountdownAfterACancelledGameRunsToItsEnd) {
    GameState::state(GameState::CANCELLED);
    status->updateStatus();
    status->startTimer(8);  // the state is still CANCELLED while the countdown starts
    EXPECT_EQ(countdownText(), "08");
    GameState::state(GameState::BETS_OPEN);
    status->updateStatus();
    advance(8000);
    EXPECT_EQ(count(events::kTimerEnded), 1);
}

// The warning is tied to the change from BETS_OPEN to BETS_CLOSING. If that change has already
// been made from outside, passing five seconds sends nothing, while the end of the countdown is
// still announced.
TEST_F(GameStatusTest, NoWarningWhenTheStateIsAlreadyClosing) {
    openBetting(8);
    GameState::state(GameState::BETS_CLOSING);
    advance(8000);
    EXPECT_EQ(count(events::kWarnEndBetting), 0);
    EXPECT_EQ(count(events::kTimerEnded), 1);
}

// A state that stops the countdown, the message it brings up, and the suffix of the test's name.
struct StopCase {
    const char* name;
    int state;
    const char* message;
};

class CountdownStop : public GameStatusTest, public testing::WithParamInterface<StopCase> {};

TEST_P(CountdownStop, InTheYellowPhaseLeavesAYellowZeroAndNeverEndsBetting) {
    openBetting(8);
    // Four of the eight seconds are gone, so the digits are one second into the yellow phase.
    advance(4000);
    ASSERT_EQ(countdownColour(), kYellow);
    GameState::state(GetParam().state);
    status->updateStatus();
    EXPECT_EQ(countdownText(), "00");
    // The colour tells the two zeros apart: a countdown that ran out is red and blinks, one that
    // was stopped keeps its yellow and stands still.
    EXPECT_EQ(countdownColour(), kYellow);
    EXPECT_EQ(status->messageText(), GetParam().message);
    // Far beyond the four seconds that were left, so a timer that was still running would have
    // sent its end event by now.
    advance(30'000);
    EXPECT_EQ(count(events::kTimerEnded), 0);
    EXPECT_FALSE(status->countdownBlinking());
    EXPECT_EQ(countdownText(), "00");
}

INSTANTIATE_TEST_SUITE_P(States, CountdownStop,
                         testing::Values(StopCase{"Cancelled", GameState::CANCELLED, "GAME CANCELLED"},
                                         StopCase{"Rejected", GameState::BETS_REJECTED, "BETS REJECTED"}),
                         [](const testing::TestParamInfo<StopCase>& entry) { return std::string(entry.param.name); });

// RESULT brings no text of its own on a refresh. The number is put up by showGameResult, and until
// then the last message has to stay.
TEST_F(GameStatusTest, ResultStateKeepsTheMessageAsItWas) {
    GameState::state(GameState::BETS_ACCEPTED);
    status->updateStatus();
    GameState::state(GameState::RESULT);
    status->updateStatus();
    EXPECT_EQ(status->messageText(), "BETS ACCEPTED");
}

TEST_F(GameStatusTest, BetStatusSlidesInUnderThePanelAndBlinksUntilTheNextRefresh) {
    // Lets a countdown run out first, so that the red zero is blinking when the bets' fate arrives
    // and the test can see that blink stop.
    openBetting(1);
    advance(1000);
    GameState::state(GameState::SENDING_BETS);
    status->updateStatus();
    GameState::state(GameState::BETS_ACCEPTED);
    status->showBetStatus();

    const QRectF panel(status->bg()->pos(), QSizeF(GameStatus::kPanelWidth, GameStatus::kPanelHeight));
    EXPECT_EQ(status->messageText(), "BETS ACCEPTED");
    EXPECT_TRUE(status->messageShown());
    EXPECT_TRUE(status->messagePlate()->isVisible());
    // The reveal starts one panel height above its end: the text moves from top + 24 to bottom +
    // 24 while fading in from 0 to 1, and the plate moves from top to bottom - 1.
    EXPECT_DOUBLE_EQ(status->statusMsg()->y(), panel.top() + 24);
    EXPECT_DOUBLE_EQ(status->statusMsg()->opacity(), 0);
    EXPECT_DOUBLE_EQ(status->messagePlate()->y(), panel.top());
    EXPECT_FALSE(status->countdownBlinking()) << "the bets' fate stops the countdown blink";
    EXPECT_TRUE(status->timerMC()->isVisible());

    advance(GameStatus::kBlinkMs);
    // The message starts white, so the first flip gives gold and the second white again.
    EXPECT_EQ(status->messageColor(), kMessageGold);
    advance(GameStatus::kBlinkMs);
    EXPECT_EQ(status->messageColor(), kMessageWhite);
    EXPECT_EQ(status->statusMsg()->format().color, kMessageWhite);
    advance(GameStatus::kRevealMs);
    EXPECT_DOUBLE_EQ(status->statusMsg()->y(), panel.bottom() + 24);
    EXPECT_DOUBLE_EQ(status->statusMsg()->opacity(), 1);
    EXPECT_DOUBLE_EQ(status->messagePlate()->y(), panel.bottom() - 1);

    // The game cycle refreshes the status 2 s after the answer: the blink stops, white.
    advance(2000 - 2 * GameStatus::kBlinkMs - GameStatus::kRevealMs + GameStatus::kBlinkMs / 2);
    // The steps so far add up to 2000 ms plus half a blink period. The extra half keeps the
    // refresh away from a flip when 2000 is a multiple of the period.
    status->updateStatus();
    EXPECT_FALSE(status->messageBlinking());
    EXPECT_EQ(status->statusMsg()->format().color, kMessageWhite);
    // A blink timer left running would turn the text gold at some point in these five seconds. The
    // message itself stays up after the refresh.
    advance(5000);
    EXPECT_EQ(status->statusMsg()->format().color, kMessageWhite);
    EXPECT_TRUE(status->messageShown());
}

TEST_F(GameStatusTest, ExpiredSessionRevealsTheClosedBetsText) {
    openBetting(1);
    advance(1000);
    GameState::state(GameState::SENDING_BETS);
    // No answer has replaced SENDING_BETS, so showBetStatus reveals the text that belongs to that
    // state.
    status->showBetStatus();
    EXPECT_EQ(status->messageText(), "BETS CLOSED");
    EXPECT_TRUE(status->messageShown());
}

TEST_F(GameStatusTest, NextCountdownHidesTheMessageAndItsPlate) {
    GameState::state(GameState::BETS_REJECTED);
    status->showBetStatus();
    advance(200);  // halfway through the reveal
    openBetting(10);
    EXPECT_FALSE(status->messageShown());
    EXPECT_FALSE(status->messagePlate()->isVisible());
    // Gives the interrupted reveal and its blink time to finish, which would bring the message
    // back if the countdown had only hidden it.
    advance(1000);
    EXPECT_FALSE(status->messageShown());
    EXPECT_FALSE(status->messageBlinking());
}

// The winning number as the game reports it, and the text made from it.
struct ResultCase {
    const char* result;
    const char* text;
};

class GameResultMessage : public GameStatusTest, public testing::WithParamInterface<ResultCase> {};

TEST_P(GameResultMessage, ShowsTheNumberAndItsColourLargerAndBlinking) {
    GameState::state(GameState::RESULT);
    status->updateStatus();
    status->showGameResult(GetParam().result);
    EXPECT_EQ(status->messageText(), GetParam().text);
    EXPECT_TRUE(status->messageShown());
    EXPECT_TRUE(status->messagePlate()->isVisible());
    // Opacity is full at once: a result appears without the fade that showBetStatus uses.
    EXPECT_DOUBLE_EQ(status->statusMsg()->opacity(), 1);
    EXPECT_EQ(messageSize(), GameStatus::kResultSize);
    EXPECT_TRUE(status->messageBlinking());
    advance(GameStatus::kBlinkMs);
    EXPECT_EQ(status->statusMsg()->format().color, kMessageGold);
    // A flip changes the colour only; falling back to kMessageSize here would make the result
    // shrink as it blinks.
    EXPECT_EQ(messageSize(), GameStatus::kResultSize);
}

// One number for each colour, with zero as the only green one.
INSTANTIATE_TEST_SUITE_P(Numbers, GameResultMessage,
                         testing::Values(ResultCase{"0", "0 GREEN"}, ResultCase{"32", "32 RED"},
                                         ResultCase{"17", "17 BLACK"}));

// An empty result gives no number to build a text from, so the previous text stays, yet the
// message is still brought into view.
TEST_F(GameStatusTest, ResultWithoutANumberLeavesTheTextButStillShowsIt) {
    GameState::state(GameState::BETS_CLOSED);
    status->updateStatus();
    status->showGameResult("");
    EXPECT_EQ(status->messageText(), "BETS CLOSED");
    EXPECT_TRUE(status->messageShown());
}

struct WinningCase {
    const char* currency;
    const char* text;
};

class WinningAmount : public GameStatusTest, public testing::WithParamInterface<WinningCase> {};

// The amount comes one flip into the result's blink. It must replace the text without restarting
// the blink: the gold phase goes on and the next flip, one full period later, gives white.
TEST_P(WinningAmount, ReplacesTheResultWhileItsBlinkGoesOn) {
    setStateDocument({{"currency_code", GetParam().currency}});
    status->showGameResult("17");
    advance(GameStatus::kBlinkMs);
    status->showWinningAmount(1250.5);
    EXPECT_EQ(status->messageText(), GetParam().text);
    EXPECT_EQ(messageSize(), GameStatus::kResultSize);
    EXPECT_TRUE(status->messageBlinking());
    EXPECT_EQ(status->statusMsg()->format().color, kMessageGold) << "the colour of the running blink stays";
    advance(GameStatus::kBlinkMs);
    EXPECT_EQ(status->statusMsg()->format().color, kMessageWhite);
}

// The dollar sign stands before the amount, while the letters EUR are left out. Both rows have two
// blanks after the colon and two decimals for 1250.5.
INSTANTIATE_TEST_SUITE_P(Currencies, WinningAmount,
                         testing::Values(WinningCase{"$", "YOU WIN:  $1,250.50"},
                                         WinningCase{"EUR", "YOU WIN:  1,250.50"}));

// Text and visibility are reported one after the other, so BETS ACCEPTED is first seen hidden and
// then shown. The second showBetStatus changes neither and adds no entry.
TEST_F(GameStatusTest, ReportsEveryChangeOfTheMessage) {
    std::vector<std::pair<std::string, bool>> seen;
    status->onMessageChanged = [&] { seen.emplace_back(status->messageText(), status->messageShown()); };
    openBetting(8);
    GameState::state(GameState::BETS_ACCEPTED);
    status->showBetStatus();
    status->showBetStatus();
    const std::vector<std::pair<std::string, bool>> expected = {
        {"PLACE YOUR BETS", false}, {"BETS ACCEPTED", false}, {"BETS ACCEPTED", true}};
    EXPECT_EQ(seen, expected);
}

}  // namespace
}  // namespace roulette::test
