// The bot plays its plan through the window, as a finger would, each time betting opens.
#include "display/cycle/CycleFixture.h"

#include "app/BotPlan.h"
#include "app/BotPlayer.h"
#include "games/MobileTaskBar.h"
#include "tables/BetSpotData.h"
#include "tables/CalledBets.h"
#include "tables/MobileStatistics.h"
#include "utilities/GlobalConfig.h"

#include "display/base/PointerEvents.h"

#include <memory>

namespace roulette::test {
namespace {

class BotOnTheTable : public CycleFixture {
protected:
    void play(const std::string& plan) {
        const BotPlan::Parsed parsed = BotPlan::parse(plan);
        ASSERT_TRUE(parsed.error.empty()) << parsed.error;
        view->resize(768, 1024);
        view->show();
        bot = std::make_unique<BotPlayer>(*shell, *view, platform, parsed.actions);
        shell->onBettingOpened = [this](int game) { bot->bettingOpened(game); };
    }
    // Every action of a game has had its turn.
    void actionsRun(int count) { test.scheduler.advance(count * BotPlayer::kPauseMs + 50); }

    std::unique_ptr<BotPlayer> bot;
};

TEST_F(BotOnTheTable, PlaysEachGamesActionsThroughTouches) {
    play(
        "1: chip 5\n1: tap bs20\n1: tap bs48\n1: undo\n"
        "2: chip 1\n2: tap bs20\n2: shake\n"
        "3: zoom\n3: chip 1\n3: tap bs8\n");
    openGame(1);
    actionsRun(4);
    EXPECT_EQ(bot->actionsRun(), 4u);
    EXPECT_DOUBLE_EQ(shell->chipsMC->selectedChip(), 5);
    EXPECT_DOUBLE_EQ(shell->betSpotsZoomInMC->spot(kStraight17)->chipAmount(), 5);
    EXPECT_DOUBLE_EQ(shell->betSpotsMC->spot(kStraight17)->chipAmount(), 5);  // cloned onto the main table
    EXPECT_DOUBLE_EQ(shell->betSpotsMC->getTotalBet(), 5);                    // the red chip was undone
    endCountdown();
    EXPECT_NE(lastPlaceBetsUrl().find("&20=5&noOfBets=1"), std::string::npos);
    result("3");
    test.scheduler.advance(3000);

    openGame(2);
    actionsRun(3);
    EXPECT_DOUBLE_EQ(shell->betSpotsMC->getTotalBet(), 0);  // the shake cleared both tables
    endCountdown();
    result("3");
    test.scheduler.advance(3000);

    openGame(3);
    actionsRun(3);
    EXPECT_FALSE(shell->panelShowing);  // the arrow took the zoomed panel away
    EXPECT_DOUBLE_EQ(shell->betSpotsMC->spot(kStraight5)->chipAmount(), 1);
}

TEST_F(BotOnTheTable, ClosesAPopupBeforeActingWithoutPuttingAChipUnderIt) {
    play("chip 5\ntap bs20\n");
    shell->popupMC->showError("Error (#id#)", "Something", "1");
    openGame(1);
    actionsRun(2);
    EXPECT_FALSE(shell->popupMC->showing());
    EXPECT_DOUBLE_EQ(shell->betSpotsMC->getTotalBet(), 5);
}

TEST_F(BotOnTheTable, ANewGameDropsWhatIsLeftOfThePreviousPlan) {
    play("1: wait 20000\n1: chip 5\n1: tap bs20\n2: chip 1\n");
    openGame(1);
    actionsRun(1);
    test.scheduler.advance(11000);  // the channel accepts the next timer
    openGame(2);
    test.scheduler.advance(20000);
    EXPECT_DOUBLE_EQ(shell->betSpotsMC->getTotalBet(), 0);
    EXPECT_DOUBLE_EQ(shell->chipsMC->selectedChip(), 1);
}

class BotWithCalledBets : public BotOnTheTable {
protected:
    void beforeLayout() override { dataForEverySpot(); }
};

TEST_F(BotWithCalledBets, PlacesThemOnTheTableInFrontAndUndoesEachAsOne) {
    play("chip 1\nspecial finale 7\nspecial jeuzero\nundo\nneighbours 1\nracetrack\ntap nb24\n");
    openGame(1);
    actionsRun(7);
    EXPECT_EQ(shell->tableInFront().neighbourCount(), 1);
    endCountdown();
    // Finale 7 (7, 17, 27) and 21 with one neighbour on each side (4, 2); the jeu zéro was undone.
    EXPECT_NE(lastPlaceBetsUrl().find("&5=1&7=1&10=1&20=1&24=1&30=1&noOfBets=6"), std::string::npos)
        << lastPlaceBetsUrl();
}

// With the addition switched off (FEATURES empty) there are no called bets' buttons on either
// view, the called bets and the count place nothing, and the rest of the plan plays as before.
class BotWithoutCalledBets : public BotWithCalledBets {
protected:
    void beforeLayout() override {
        BotWithCalledBets::beforeLayout();
        GlobalConfig::FEATURES = "";
    }
};

TEST_F(BotWithoutCalledBets, ThereAreNoButtonsAndTheyPlaceNothing) {
    EXPECT_EQ(shell->betSpotsMC->calledBetsBar(), nullptr);
    EXPECT_EQ(shell->betSpotsZoomInMC->calledBetsBar(), nullptr);
    play("chip 1\nspecial jeuzero\nneighbours 1\ntap bs20\n");
    openGame(1);
    actionsRun(4);
    EXPECT_EQ(shell->tableInFront().neighbourCount(), CalledBets::kDefaultNeighbours);
    endCountdown();
    EXPECT_NE(lastPlaceBetsUrl().find("&20=1&noOfBets=1"), std::string::npos) << lastPlaceBetsUrl();
}

// The statistics of the table: 17 the hottest number, 5 the next.
class BotWithStatistics : public BotOnTheTable {
protected:
    static constexpr const char* kStatistics = "/cgibin/roulette/statistics.jsp";
    void beforeLayout() override {
        documents[kStatistics] =
            "<statistics><recentresults><result id=\"a3\">17</result><result id=\"a2\">5</result>"
            "<result id=\"a1\">17</result></recentresults></statistics>";
    }
    [[nodiscard]] MobileStatistics& panel() const { return *shell->statisticsMC; }
    // A finger on the hottest number's tile.
    void tapHottest() {
        const Clip& tile = *panel().hotTile(0);
        tap(*view, tile.parentItem()->mapToScene(tile.bounds().center()));
        test.scheduler.runPending();
    }
    [[nodiscard]] double stakeOn17() const { return shell->tableInFront().spot(kStraight17)->chipAmount(); }
};

TEST_F(BotWithStatistics, OpensThePanelWhoseHotNumberTakesTheChipWhileBettingIsOpen) {
    play("chip 5\nstats\n");
    openGame(1);
    actionsRun(2);
    ASSERT_NE(shell->statisticsMC, nullptr);
    EXPECT_TRUE(panel().isVisible());
    ASSERT_EQ(requestsTo(kStatistics), 1u);
    EXPECT_TRUE(std::any_of(test.http.requests().begin(), test.http.requests().end(), [](const auto& sent) {
        return sent.request.url.find(std::string(kStatistics) + "?table_id=t5&count=500") != std::string::npos;
    }));
    ASSERT_NE(panel().rules(), nullptr);
    EXPECT_EQ(panel().rules()->count(17), 2);
    tapHottest();
    EXPECT_DOUBLE_EQ(stakeOn17(), 5);
    EXPECT_DOUBLE_EQ(shell->taskBarMC->getCurrentBet(), 5);
    endCountdown();
    EXPECT_NE(lastPlaceBetsUrl().find("&20=5&noOfBets=1"), std::string::npos) << lastPlaceBetsUrl();
    // Betting is closed: the panel has stepped aside; opened again, a tap on the number places
    // nothing.
    EXPECT_FALSE(panel().isVisible());
    panel().showStatistics();
    test.scheduler.runPending();
    ASSERT_NE(panel().rules(), nullptr);
    tapHottest();
    EXPECT_DOUBLE_EQ(stakeOn17(), 5);
    EXPECT_TRUE(std::find(trace.begin(), trace.end(), "STATISTICS: 17 picked while betting is closed") != trace.end());
    // The result the cycle settles is folded into the open panel.
    result("5 RED");
    test.scheduler.advance(5000);
    EXPECT_EQ(panel().rules()->count(5), 2);
}

// Switched off (FEATURES empty): no button, no panel, no request, and the plan's "stats" taps nothing.
class BotWithoutStatistics : public BotWithStatistics {
protected:
    void beforeLayout() override {
        BotWithStatistics::beforeLayout();
        GlobalConfig::FEATURES = "";
    }
};

TEST_F(BotWithoutStatistics, ThereIsNoButtonNorPanel) {
    play("stats\n");
    openGame(1);
    actionsRun(1);
    EXPECT_EQ(shell->statisticsMC, nullptr);
    EXPECT_EQ(shell->taskBarMC->child<Clip>("statistics"), nullptr);
    EXPECT_EQ(requestsTo(kStatistics), 0u);
    EXPECT_TRUE(std::find(trace.begin(), trace.end(), "BOT: stats is not on the screen") != trace.end());
    // The game number readout keeps its whole width.
    EXPECT_NEAR(shell->taskBarMC->child<Clip>("gameidMC.bg")->bounds().width(), 180, 2);
}

}  // namespace
}  // namespace roulette::test
