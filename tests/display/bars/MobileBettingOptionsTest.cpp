/*
 * Checks when the buttons of the betting bar open, close and swap places, and which events their
 * taps send. A test sets the balance, the table maximum and GameState, lets the bar check the last
 * bet, then taps buttons and counts the recorded events. Repeat and double share one place: a tap
 * on repeat may bring up double, and a tap on double or undo brings repeat back. A tap has to pass
 * two gates, the button being open and, except for the racetrack toggle, a state in which chips
 * may change, so the tests vary the two separately.
 */
#include "games/MobileBettingOptions.h"

#include "games/BettingOptionsRules.h"

#include "BarsFixture.h"
#include "platform/EventNames.h"

#include <QImage>
#include <QPainter>

namespace roulette::test {
namespace {

// The bar as the shell lays it out, on the stage, betting open.
class BettingOptionsTest : public BarsFixture {
protected:
    // Betting is open from the start, but the buttons stay closed until the bar has checked a last
    // bet or undo has been enabled.
    void SetUp() override {
        BarsFixture::SetUp();
        bar = new MobileBettingOptions(services);
        bar->setPos(600, 100);
        scene.addItem(bar);
        bar->initialize();
        record(*bar, {events::kRepeat, events::kDoubleBet, events::kUndo, events::kShowHideNeighbourSpecialBets});
        GameState::state(GameState::BETS_OPEN);
    }

    // Betting starts with `balance` and the table maximum; the bar checks the last bet.
    void start(double lastBet, double balance, double tableMax) {
        // The maximum and the balance must be in place before the check, because the check
        // compares the last bet with them at once and does not wait for later changes.
        GlobalConfig::TABLE_MAX = tableMax;
        setBalanceDocument({{"balance", std::to_string(balance)}});
        bar->checkForRepeatAndDouble(lastBet);
    }

    // Which of repeat and double is shown, and whether it takes taps.
    enum class Shown { RepeatClosed, RepeatOpen, DoubleOpen };
    // Reads which of the two buttons is up and checks the bar's own rules on the way: exactly one
    // is visible, a visible double is open, and repeat is grey exactly when it is closed. There is
    // no value for a closed double, since the bar then shows a closed repeat instead.
    [[nodiscard]] Shown shown() const {
        EXPECT_NE(bar->repeatMC()->isVisible(), bar->doubleBetMC()->isVisible()) << "exactly one of the two";
        if (bar->doubleBetMC()->isVisible()) {
            EXPECT_TRUE(MobileBettingOptions::open(*bar->doubleBetMC()));
            return Shown::DoubleOpen;
        }
        const bool open = MobileBettingOptions::open(*bar->repeatMC());
        EXPECT_EQ(MobileBettingOptions::greyed(*bar->repeatMC()), !open);
        return open ? Shown::RepeatOpen : Shown::RepeatClosed;
    }

    void tapRepeat() { tapOn(*bar->repeatMC()); }
    void tapDouble() { tapOn(*bar->doubleBetMC()); }

    // Owned by the scene after addItem.
    MobileBettingOptions* bar = nullptr;
};

TEST_F(BettingOptionsTest, InitialisedBarHasEveryButtonClosedAndGrey) {
    for (Clip* button : {bar->repeatMC(), bar->doubleBetMC(), bar->undoMC(), bar->nsMC()}) {
        EXPECT_FALSE(MobileBettingOptions::open(*button)) << button->name().toStdString();
        EXPECT_TRUE(MobileBettingOptions::greyed(*button)) << button->name().toStdString();
    }
    EXPECT_EQ(shown(), Shown::RepeatClosed);
    EXPECT_EQ(MobileBettingOptions::labelText(*bar->repeatMC()), "REPEAT");
    EXPECT_EQ(MobileBettingOptions::labelText(*bar->doubleBetMC()), "DOUBLE");
    EXPECT_EQ(MobileBettingOptions::labelText(*bar->undoMC()), "UNDO");
    EXPECT_EQ(bar->nsMC()->child<Clip>(QStringLiteral("icon"))->currentLabel(), "off");
    EXPECT_FALSE(bar->repeatMC()->child<Clip>(QStringLiteral("icon"))->isVisible());
    EXPECT_FALSE(bar->repeatMC()->child<Clip>(QStringLiteral("blink"))->isVisible());
    EXPECT_EQ(bar->repeatMC()->child<Clip>(QStringLiteral("bg"))->currentLabel(), "disable");
    // The state is BETS_OPEN here, so it is the closed buttons alone that keep these taps from
    // sending events.
    for (Clip* button : {bar->repeatMC(), bar->doubleBetMC(), bar->undoMC(), bar->nsMC()}) {
        tapOn(*button);
    }
    EXPECT_TRUE(events.empty());
}

// The funds before the check, whether repeat opens with them, and whether double follows once
// repeat has been tapped.
struct RepeatCase {
    const char* name;
    double lastBet;
    double balance;
    double tableMax;
    bool opensAtStart;
    bool doubleAfterRepeat;
};

class RepeatThenDouble : public BettingOptionsTest, public testing::WithParamInterface<RepeatCase> {};

// Repeat opens for a last bet above zero that the balance covers. Double follows only if twice the
// bet fits both the balance and the table maximum, because the repeated stake is already on the
// table by then.
TEST_P(RepeatThenDouble, RepeatTapOffersDoubleOnlyWhenBalanceAndTableMaximumAllow) {
    const RepeatCase& row = GetParam();
    start(row.lastBet, row.balance, row.tableMax);
    ASSERT_EQ(shown(), row.opensAtStart ? Shown::RepeatOpen : Shown::RepeatClosed);
    // The racetrack toggle opens with the check even when repeat has to stay closed.
    EXPECT_TRUE(MobileBettingOptions::open(*bar->nsMC()));
    tapRepeat();
    if (!row.opensAtStart) {
        // A tap on the closed repeat sends nothing, and there is no further step to follow in this
        // row.
        EXPECT_EQ(count(events::kRepeat), 0);
        return;
    }
    EXPECT_EQ(count(events::kRepeat), 1);
    if (!row.doubleAfterRepeat) {
        EXPECT_EQ(shown(), Shown::RepeatClosed);
        return;
    }
    ASSERT_EQ(shown(), Shown::DoubleOpen);
    EXPECT_FALSE(MobileBettingOptions::greyed(*bar->doubleBetMC()));
    tapDouble();
    EXPECT_EQ(count(events::kDoubleBet), 1);
    // Double can be taken once: after it the closed repeat is back, and the extra tap leaves the
    // count at 1.
    EXPECT_EQ(shown(), Shown::RepeatClosed);
    tapRepeat();
    EXPECT_EQ(count(events::kRepeat), 1);
}

// With a last bet of 30, double needs 60. A balance of 50 covers 30 but not 60, a table maximum of
// 50 is too low as well, and 100 for both is enough. A balance of 20 does not even cover the first
// 30.
INSTANTIATE_TEST_SUITE_P(Funds, RepeatThenDouble,
                         testing::Values(RepeatCase{"NoLastBet", 0, 100, 1000, false, false},
                                         RepeatCase{"BalanceCoversOnlyOnce", 30, 50, 1000, true, false},
                                         RepeatCase{"TableMaximumTooLow", 30, 100, 50, true, false},
                                         RepeatCase{"BothAllowTwice", 30, 100, 100, true, true},
                                         RepeatCase{"LastBetAboveFunds", 30, 20, 1000, false, false}),
                         [](const testing::TestParamInfo<RepeatCase>& entry) { return std::string(entry.param.name); });

TEST_F(BettingOptionsTest, UndoAfterARepeatShowsRepeatOpenAgainOnceTheTableIsEmpty) {
    // As the game cycle does: undo empties the repeated stake, the total falls to 0 and the
    // bar checks the last bet again.
    bar->addEventListener(events::kRepeat, [this](const EventParams&) { bar->enableUndo(); });
    // Undo is closed before the new check. With 30 against 100 and 100 the check opens repeat
    // again, as it did at the start.
    bar->addEventListener(events::kUndo, [this](const EventParams&) {
        bar->disableUndo();
        bar->checkForRepeatAndDouble(30);
    });
    start(30, 100, 100);
    tapRepeat();
    ASSERT_EQ(shown(), Shown::DoubleOpen);
    ASSERT_TRUE(MobileBettingOptions::open(*bar->undoMC()));
    tapOn(*bar->undoMC());
    EXPECT_EQ(count(events::kUndo), 1);
    EXPECT_EQ(shown(), Shown::RepeatOpen);
    EXPECT_FALSE(MobileBettingOptions::open(*bar->undoMC()));
}

// No listener answers the undo here, so the swap back to repeat is the bar's own doing. Only
// visibility is checked, because without a new check of the last bet nothing decides whether
// repeat is open.
TEST_F(BettingOptionsTest, UndoTapShowsRepeatInsteadOfDouble) {
    start(30, 100, 100);
    bar->enableUndo();
    tapRepeat();
    ASSERT_EQ(shown(), Shown::DoubleOpen);
    tapOn(*bar->undoMC());
    EXPECT_TRUE(bar->repeatMC()->isVisible());
    EXPECT_FALSE(bar->doubleBetMC()->isVisible());
}

// A game state, and whether repeat and undo still act in it.
struct StateCase {
    int state;
    bool acts;
};

class TapsByState : public BettingOptionsTest, public testing::WithParamInterface<StateCase> {};

TEST_P(TapsByState, RepeatDoubleAndUndoActOnlyWhileChipsMayChange) {
    start(30, 100, 100);
    bar->enableUndo();
    // The state changes after the buttons have been opened, so a tap that does nothing was stopped
    // by the state and not by a closed button.
    GameState::state(GetParam().state);
    tapRepeat();
    tapOn(*bar->undoMC());
    const int expected = GetParam().acts ? 1 : 0;
    EXPECT_EQ(count(events::kRepeat), expected);
    EXPECT_EQ(count(events::kUndo), expected);
    // The racetrack toggle acts at any state while it is open.
    tapOn(*bar->nsMC());
    EXPECT_EQ(count(events::kShowHideNeighbourSpecialBets), 1);
}

// BETS_CLOSING still lets the player change chips; from BETS_CLOSED on, the same open buttons are
// dead.
INSTANTIATE_TEST_SUITE_P(States, TapsByState,
                         testing::Values(StateCase{GameState::BETS_OPEN, true},
                                         StateCase{GameState::BETS_CLOSING, true},
                                         StateCase{GameState::BETS_CLOSED, false},
                                         StateCase{GameState::SENDING_BETS, false}, StateCase{GameState::RESULT, false},
                                         StateCase{GameState::GAME_OVER, false}));

// The funds of 30 against 100 and 100 would open repeat while betting is open, so the state alone
// keeps it closed. The racetrack toggle does not depend on it.
TEST_F(BettingOptionsTest, RepeatStaysClosedWhenBettingIsNotOpen) {
    GameState::state(GameState::BETS_CLOSED);
    start(30, 100, 100);
    EXPECT_EQ(shown(), Shown::RepeatClosed);
    EXPECT_TRUE(MobileBettingOptions::open(*bar->nsMC()));
}

// Repeat is measured against the session balance: 30 is above 20 and stays closed, but is within
// 40 and opens. Double is measured against the whole balance, so 60 passes with 100. The table
// maximum of 1000 never comes into play.
TEST_F(BettingOptionsTest, RegulatedModeChecksRepeatOnTheSessionBalanceAndDoubleOnTheBalance) {
    GlobalConfig::AAMS = true;
    GlobalConfig::TABLE_MAX = 1000;
    setBalanceDocument({{"balance", "100"}, {"session_balance", "20"}});
    bar->checkForRepeatAndDouble(30);
    EXPECT_EQ(shown(), Shown::RepeatClosed);
    setBalanceDocument({{"balance", "100"}, {"session_balance", "40"}});
    bar->checkForRepeatAndDouble(30);
    ASSERT_EQ(shown(), Shown::RepeatOpen);
    tapRepeat();
    EXPECT_EQ(shown(), Shown::DoubleOpen) << "60 is within the balance though above the session balance";
}

TEST_F(BettingOptionsTest, TappedChipClosesRepeatAndDouble) {
    start(30, 100, 100);
    tapRepeat();
    ASSERT_EQ(shown(), Shown::DoubleOpen);
    bar->disableRepeatAndDouble();
    EXPECT_EQ(shown(), Shown::RepeatClosed);
    // Double is made grey although it is hidden now, so it carries no lit look over to the next
    // time it is shown.
    EXPECT_TRUE(MobileBettingOptions::greyed(*bar->doubleBetMC()));
    EXPECT_EQ(bar->doubleBetMC()->child<Clip>(QStringLiteral("bg"))->currentLabel(), "disable");
}

TEST_F(BettingOptionsTest, BettingEndClosesEveryButton) {
    start(30, 100, 100);
    bar->enableUndo();
    bar->disableBettingOptions();
    // Double is left out of the list because after start() repeat is the one on show. The taps
    // prove that closing takes effect as well as the grey look.
    for (Clip* button : {bar->repeatMC(), bar->undoMC(), bar->nsMC()}) {
        EXPECT_FALSE(MobileBettingOptions::open(*button)) << button->name().toStdString();
        EXPECT_TRUE(MobileBettingOptions::greyed(*button)) << button->name().toStdString();
        tapOn(*button);
    }
    EXPECT_TRUE(events.empty());
}

TEST_F(BettingOptionsTest, UndoOpensAndClosesWithItsColours) {
    bar->enableUndo();
    EXPECT_TRUE(MobileBettingOptions::open(*bar->undoMC()));
    EXPECT_FALSE(MobileBettingOptions::greyed(*bar->undoMC()));
    // The background frame has to follow the open flag, "on" when open and "disable" when closed.
    EXPECT_EQ(bar->undoMC()->child<Clip>(QStringLiteral("bg"))->currentLabel(), "on");
    bar->disableUndo();
    EXPECT_FALSE(MobileBettingOptions::open(*bar->undoMC()));
    EXPECT_EQ(bar->undoMC()->child<Clip>(QStringLiteral("bg"))->currentLabel(), "disable");
}

// Seven letters still fit and eight do not: DOPPELT stays whole, while WIEDERHO becomes five
// letters and two dots, which is seven characters again. The full text remains available through
// fullLabelText.
TEST_F(BettingOptionsTest, LongLabelIsCutToFiveLettersAndTwoDots) {
    pugi::xml_document doc;
    auto root = doc.append_child("language");
    root.append_child("rebet").text() = "WIEDERHO";
    root.append_child("doublebet").text() = "DOPPELT";
    root.append_child("undo").text() = "ANNULLARE";
    Language::getInstance().xml(doc);
    // SetUp has already initialised the bar with the default words, so it has to be initialised
    // again to pick up the new language.
    bar->initialize();
    EXPECT_EQ(MobileBettingOptions::labelText(*bar->repeatMC()), "WIEDE..");
    EXPECT_EQ(MobileBettingOptions::fullLabelText(*bar->repeatMC()), "WIEDERHO");
    EXPECT_EQ(MobileBettingOptions::labelText(*bar->doubleBetMC()), "DOPPELT");
    EXPECT_EQ(MobileBettingOptions::labelText(*bar->undoMC()), "ANNUL..");
}

TEST_F(BettingOptionsTest, GreyFilterIsDrawnOnTheClosedButton) {
    // Draws the stage at one pixel per scene unit, so a scene position is also the pixel to read.
    // The black fill makes a translucent button show up as darker.
    auto pixelAt = [this](const QPointF& at) {
        QImage image(768, 1024, QImage::Format_ARGB32);
        image.fill(Qt::black);
        QPainter painter(&image);
        scene.render(&painter, QRectF(0, 0, 768, 1024), QRectF(0, 0, 768, 1024));
        painter.end();
        return image.pixelColor(at.toPoint());
    };
    // A point near the button's left edge, mapped through the bar's own offset of 600, 100 on the
    // stage.
    const QPointF corner = bar->undoMC()->mapToScene(QPointF(8, 22));
    bar->enableUndo();
    const QColor lit = pixelAt(corner);
    bar->disableUndo();
    const QColor grey = pixelAt(corner);
    EXPECT_NE(lit.red(), lit.blue()) << "the open button is gold";
    EXPECT_NEAR(grey.red(), grey.green(), 2);
    EXPECT_NEAR(grey.green(), grey.blue(), 2);
    // At 0.4 opacity over black a channel can reach 0.4 × 255 = 102 at most, well under the limit
    // of 127.5. A grey button drawn at full opacity could pass the two checks above but fail here
    // if it were bright.
    EXPECT_LT(grey.red(), 0.5 * 255) << "drawn at 0.4 opacity over black";
}

}  // namespace
}  // namespace roulette::test
