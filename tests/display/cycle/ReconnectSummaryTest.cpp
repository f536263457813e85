// The summary after a return, in the shell on virtual time: the game channel drops during a
// game with bets taken and comes back, or the client returns from the background; the casino
// answers from the document table.
#include "display/cycle/CycleFixture.h"

#include "display/TextField.h"
#include "games/MobileTaskBar.h"
#include "platform/testing/TestDevice.h"
#include "tables/History.h"
#include "tables/ReconnectSummary.h"
#include "tables/SummaryPanel.h"
#include "utilities/GlobalConfig.h"

#include <QGraphicsScene>

#include <regex>
#include <string>
#include <vector>

namespace roulette::test {
namespace {

constexpr const char* kHistory = "/cgibin/roulette/history.jsp";
constexpr const char* kGameHistory = "/player/audit/mobileXML.jsp";

// Switches the features to `features` for the fixture's life (the fixture's fresh process puts
// the registry back afterwards).
struct FeatureSwitches {
    explicit FeatureSwitches(const char* features) { GlobalConfig::FEATURES = features; }
};

class SummaryShell : public CycleFixture {
protected:
    void beforeLayout() override {
        documents[kHistory] = "<history><recentresults><result id=\"g6\">4</result></recentresults></history>";
        documents[kGameHistory] = "<gamehistory currency=\"EUR\"/>";
    }

    // Game 7 opens, 5 on straight 17 and 5 on red are taken (balance 90), and the channel drops.
    void betThenDrop() {
        openGame(7);
        bet(kStraight17, 5);
        bet(kRed, 5);
        endCountdown();
        ASSERT_TRUE(shell->betsAccepted);
        test.lastSocket()->peerClose();
        test.scheduler.runPending();
    }
    // While away game 7 ended on 17 (paid 180) and game 8 on 0; the balance is 270.
    void settledWhileAway() {
        documents[kHistory] =
            "<history><recentresults><result id=\"g8\">0</result><result id=\"g7\">17</result>"
            "<result id=\"g6\">4</result></recentresults></history>";
        documents[kGameHistory] =
            "<gamehistory currency=\"EUR\"><item time=\"2026-12-24 10:00:00.0\" amount=\"10\" payoff=\"180\" "
            "game_id=\"g7\" result=\"17\"/></gamehistory>";
        documents[kFreeBalance] = "<balance><balance>270</balance></balance>";
    }
    // The reconnect timer's next tick connects again and the server takes it.
    void reconnect() {
        test.scheduler.advance(SocketManager::kRetryPeriod);
        test.lastSocket()->acceptConnect();
        settle();
    }

    [[nodiscard]] SummaryPanel* panel() const {
        return shell->stageRoot->child<SummaryPanel>(QStringLiteral("summaryMC"));
    }
    [[nodiscard]] std::vector<std::string> shownLines() const {
        std::vector<std::string> out;
        for (const QString& line : panel()->lines()) {
            out.push_back(line.toStdString());
        }
        return out;
    }
};

TEST_F(SummaryShell, AfterADropTheSettledGameItsPayoutAndTheBalanceAreShown) {
    betThenDrop();
    settledWhileAway();
    const std::size_t balanceLoads = requestsTo(kFreeBalance);
    reconnect();

    ASSERT_NE(panel(), nullptr);
    EXPECT_TRUE(panel()->isVisible());
    EXPECT_EQ(panel()->title().text().toStdString(), "While you were away");
    EXPECT_EQ(shownLines(), (std::vector<std::string>{"Results: 17 0", "10:00:00 \u2014 17, bet 10, paid 180",
                                                      "Balance: 90 \u2192 270"}));
    // The numbers in their colours: 17 black (shown in FFAF32), 0 green.
    const QString shown =
        panel()->child<TextField>(QStringLiteral("summaryLines.line0"))->textItem().toHtml().toLower();
    EXPECT_TRUE(shown.contains(QStringLiteral("#ffaf32")) && shown.contains(QStringLiteral("#00ff00")))
        << shown.toStdString();
    ASSERT_EQ(observedOf("summary").size(), 1u);
    EXPECT_NE(observedOf("summary")[0].find("\"results\":\"17,0\",\"earlier\":false,\"games\":\"g7:17:10:180\","
                                            "\"balance_before\":\"90\",\"balance_after\":\"270\""),
              std::string::npos)
        << observedOf("summary")[0];
    // The strip and the task bar catch up with the casino.
    EXPECT_EQ(shell->historyMC->row(0)->text().toStdString(), "0");
    EXPECT_EQ(shell->historyMC->row(1)->text().toStdString(), "17");
    EXPECT_EQ(requestsTo(kFreeBalance), balanceLoads + 2);
    EXPECT_EQ(shell->taskBarMC->balanceText(), "270");

    // Above the game screen, below the popup; the close button hides it.
    const QList<QGraphicsItem*> stacked = shell->stageRoot->childItems();
    const auto place = [&stacked](QGraphicsItem* item) { return stacked.indexOf(item); };
    EXPECT_GT(place(panel()), place(shell->betSpotsMC));
    EXPECT_EQ(place(panel()) + 1, place(shell->popupMC));
    panel()->closeButton().onTap(panel()->closeButton());
    EXPECT_FALSE(panel()->isVisible());
}

// Recent results that fail after the return are asked for again a little later: the summary
// comes with the next answer that arrives, and after its last try gives up showing nothing.
TEST_F(SummaryShell, ResultsThatFailAfterTheReturnAreAskedForAgain) {
    betThenDrop();
    settledWhileAway();
    failing.insert(kHistory);
    reconnect();
    EXPECT_TRUE(panel() == nullptr || !panel()->isVisible());
    failing.erase(kHistory);
    test.scheduler.advance(ReconnectSummary::kRetryMs);
    settle();
    ASSERT_NE(panel(), nullptr);
    EXPECT_TRUE(panel()->isVisible());
    EXPECT_EQ(shownLines(), (std::vector<std::string>{"Results: 17 0", "10:00:00 \u2014 17, bet 10, paid 180",
                                                      "Balance: 90 \u2192 270"}));
}

// An error element in place of the results holds none of those seen: it is no answer, and the
// list asked for again brings the summary.
TEST_F(SummaryShell, AnErrorInPlaceOfTheResultsIsAskedForAgain) {
    betThenDrop();
    settledWhileAway();
    const std::string results = documents[kHistory];
    documents[kHistory] = "<error><id>1004</id></error>";
    reconnect();
    EXPECT_TRUE(panel() == nullptr || !panel()->isVisible());
    documents[kHistory] = results;
    test.scheduler.advance(ReconnectSummary::kRetryMs);
    settle();
    ASSERT_NE(panel(), nullptr);
    EXPECT_TRUE(panel()->isVisible());
    EXPECT_EQ(shownLines().front(), "Results: 17 0");
}

TEST_F(SummaryShell, ResultsThatKeepFailingShowNothingAfterTheLastTry) {
    betThenDrop();
    settledWhileAway();
    failing.insert(kHistory);
    reconnect();
    test.scheduler.advance((ReconnectSummary::kRetries + 1) * ReconnectSummary::kRetryMs);
    settle();
    const std::size_t asked = requestsTo(kHistory);
    test.scheduler.advance(3 * ReconnectSummary::kRetryMs);
    settle();
    EXPECT_EQ(requestsTo(kHistory), asked);
    EXPECT_TRUE(panel() == nullptr || !panel()->isVisible());
    EXPECT_TRUE(observedOf("summary").empty());
}

// The observer follows the channel through the drop and the reconnect (each state and attempt
// once) and writes every balance answer taken, the one after the return too.
TEST_F(SummaryShell, TheObserverFollowsTheChannelAndEachBalanceTaken) {
    const std::size_t before = observedOf("channel").size();
    ASSERT_GE(before, 1u);
    EXPECT_NE(observedOf("channel").back().find("\"state\":\"open\""), std::string::npos);
    betThenDrop();
    settledWhileAway();
    reconnect();
    std::vector<std::string> after;
    const std::regex member("\"state\":\"([a-z_]+)\",\"attempt\":([0-9]+)");
    for (const std::string& line : observedOf("channel")) {
        std::smatch found;
        if (std::regex_search(line, found, member)) {
            after.push_back(found[1].str() + " " + found[2].str());
        }
    }
    ASSERT_EQ(after.size(), observedOf("channel").size());
    EXPECT_EQ(std::vector<std::string>(after.begin() + static_cast<std::ptrdiff_t>(before), after.end()),
              (std::vector<std::string>{"reconnecting 0", "reconnecting 1", "open 0"}));
    ASSERT_FALSE(observedOf("balance").empty());
    EXPECT_NE(observedOf("balance").back().find("\"amount\":\"270\""), std::string::npos);
}

// The panel steps aside by itself: after its time, or at the next betting once it could be read.
TEST_F(SummaryShell, StepsAsideAfterItsTimeOrWhenBettingOpensOnceRead) {
    betThenDrop();
    settledWhileAway();
    reconnect();
    ASSERT_TRUE(panel()->isVisible());
    // reconnect() lets a second pass once the panel is up.
    test.scheduler.advance(ReconnectSummary::kShownMs - 2000);
    EXPECT_TRUE(panel()->isVisible());
    test.scheduler.advance(1000);
    EXPECT_FALSE(panel()->isVisible());
}

TEST_F(SummaryShell, BettingThatOpensOnceItWasReadPutsItAway) {
    betThenDrop();
    settledWhileAway();
    reconnect();
    test.scheduler.advance(ReconnectSummary::kReadMs);
    openGame(9);
    EXPECT_FALSE(panel()->isVisible());
}

TEST_F(SummaryShell, BettingThatOpensAtOnceLeavesItItsTimeToBeRead) {
    betThenDrop();
    settledWhileAway();
    reconnect();
    openGame(9);
    EXPECT_TRUE(panel()->isVisible());
    test.scheduler.advance(ReconnectSummary::kShownMs);
    EXPECT_FALSE(panel()->isVisible());
}

// One modal at a time: a summary that comes while a popup is up waits under nothing; it comes up
// once the popup is closed and then has its whole time.
TEST_F(SummaryShell, ASummaryThatComesWhileAPopupIsUpWaitsForItToClose) {
    betThenDrop();
    settledWhileAway();
    shell->popupMC->showError("Error (#id#)", "The table is closed. Tap OK and choose another table.", "1004");
    reconnect();
    ASSERT_TRUE(shell->popupMC->showing());
    EXPECT_FALSE(panel()->isVisible());
    EXPECT_TRUE(observedOf("summary").empty());
    // A popup that takes the place of the first still holds it, and so does time.
    shell->popupMC->showError("Error (#id#)", "Bad config", "2001");
    settle();
    test.scheduler.advance(2 * ReconnectSummary::kShownMs);
    openGame(9);
    EXPECT_FALSE(panel()->isVisible());

    shell->popupMC->popupClose();
    test.scheduler.runPending();
    EXPECT_TRUE(panel()->isVisible());
    EXPECT_EQ(shownLines(), (std::vector<std::string>{"Results: 17 0", "10:00:00 \u2014 17, bet 10, paid 180",
                                                      "Balance: 90 \u2192 270"}));
    EXPECT_EQ(observedOf("summary").size(), 1u);
    test.scheduler.advance(ReconnectSummary::kShownMs - 1000);
    EXPECT_TRUE(panel()->isVisible());
    test.scheduler.advance(1000);
    EXPECT_FALSE(panel()->isVisible());
}

// A second return while the summary waits adds to it: what was missed across both is shown once.
TEST_F(SummaryShell, AReturnWhileTheSummaryWaitsAddsToIt) {
    betThenDrop();
    settledWhileAway();
    shell->popupMC->showError("Error (#id#)", "The table is closed. Tap OK and choose another table.", "1004");
    reconnect();
    ASSERT_FALSE(panel()->isVisible());
    test.lastSocket()->peerClose();
    test.scheduler.runPending();
    documents[kHistory] =
        "<history><recentresults><result id=\"g9\">5</result><result id=\"g8\">0</result><result "
        "id=\"g7\">17</result><result id=\"g6\">4</result></recentresults></history>";
    reconnect();
    shell->popupMC->popupClose();
    settle();
    ASSERT_TRUE(panel()->isVisible());
    EXPECT_EQ(shownLines().front(), "Results: 17 0 5");
    EXPECT_EQ(observedOf("summary").size(), 1u);
}

// Money in the summary reads as in every readout: the table's currency symbol and grouping.
class SummaryInEuros : public SummaryShell {
protected:
    void beforeLayout() override {
        SummaryShell::beforeLayout();
        documents["/cgibin/roulette/state.jsp"] =
            "<state><table>One</table><chip_amounts>1,5,25</chip_amounts><table_bet_min_limit>1"
            "</table_bet_min_limit><table_bet_max_limit>500</table_bet_max_limit>"
            "<currency_code>\u20ac</currency_code></state>";
    }
};

TEST_F(SummaryInEuros, AmountsCarryTheCurrencyAndTheirThousandsGrouped) {
    betThenDrop();
    documents[kHistory] =
        "<history><recentresults><result id=\"g7\">17</result><result id=\"g6\">4</result></recentresults></history>";
    documents[kGameHistory] =
        "<gamehistory currency=\"EUR\"><item time=\"2026-12-24 10:00:00.0\" amount=\"10\" payoff=\"1500\" "
        "game_id=\"g7\" result=\"17\"/></gamehistory>";
    documents[kFreeBalance] = "<balance><balance>1590</balance></balance>";
    reconnect();
    ASSERT_TRUE(panel()->isVisible());
    EXPECT_EQ(shownLines(),
              (std::vector<std::string>{"Results: 17", "10:00:00 \u2014 17, bet \u20ac10, paid \u20ac1,500",
                                        "Balance: \u20ac90 \u2192 \u20ac1,590"}));
}

TEST_F(SummaryShell, NothingIsShownWhenNothingWasMissed) {
    openGame(7);
    test.lastSocket()->peerClose();
    test.scheduler.runPending();
    const std::size_t historyLoads = requestsTo(kHistory);
    reconnect();

    EXPECT_EQ(requestsTo(kHistory), historyLoads + 1);
    EXPECT_EQ(requestsTo(kGameHistory), 1u);
    ASSERT_NE(panel(), nullptr);
    EXPECT_FALSE(panel()->isVisible());
    EXPECT_TRUE(observedOf("summary").empty());
}

TEST_F(SummaryShell, TheFirstConnectionLoadsNothing) {
    EXPECT_EQ(requestsTo(kHistory), 1u);
    EXPECT_EQ(requestsTo(kGameHistory), 0u);
}

// Off: neither panel nor request.
class SummaryOff : public SummaryShell {
protected:
    FeatureSwitches features{"speech,favourites"};
};

TEST_F(SummaryOff, TheFeatureOffMakesNoRequestAndShowsNothing) {
    betThenDrop();
    settledWhileAway();
    const std::vector<std::string> before = paths();
    reconnect();

    EXPECT_EQ(panel(), nullptr);
    EXPECT_EQ(requestsTo(kGameHistory), 0u);
    EXPECT_EQ(requestsTo(kHistory), 1u);
    EXPECT_EQ(paths().size(), before.size());
    EXPECT_TRUE(observedOf("summary").empty());
}

// On an ARM device the shell follows the device into the background and back.
class SummaryOnPhone : public SummaryShell {
protected:
    void beforeLayout() override {
        SummaryShell::beforeLayout();
        test.device.setArchitecture("arm64");
    }
};

TEST_F(SummaryOnPhone, TheReturnToTheForegroundShowsWhatWasMissedThere) {
    betThenDrop();
    reconnect();  // nothing missed yet
    EXPECT_FALSE(panel()->isVisible());

    test.device.deactivate();
    settledWhileAway();
    // A drop and a reconnect in the background wait for the foreground.
    test.lastSocket()->peerClose();
    test.scheduler.runPending();
    const std::size_t gameHistoryLoads = requestsTo(kGameHistory);
    reconnect();
    EXPECT_EQ(requestsTo(kGameHistory), gameHistoryLoads);
    EXPECT_FALSE(panel()->isVisible());

    test.device.activate();
    settle();
    EXPECT_EQ(requestsTo(kGameHistory), gameHistoryLoads + 1);
    EXPECT_TRUE(panel()->isVisible());
    EXPECT_EQ(shownLines(), (std::vector<std::string>{"Results: 17 0", "10:00:00 \u2014 17, bet 10, paid 180",
                                                      "Balance: 90 \u2192 270"}));
    EXPECT_EQ(observedOf("summary").size(), 1u);
}

}  // namespace
}  // namespace roulette::test
