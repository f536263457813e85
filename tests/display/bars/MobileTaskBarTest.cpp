/*
 * Checks what a MobileTaskBar shows and announces, both straight after construction and once
 * initialize has run. The fixture builds a bar for each test at the foot of the stage. Tests feed
 * it through the shared Balance, GameState and GlobalConfig values or its update methods, then
 * read back its texts, frames and visibility, or tap its buttons. Shared values are set before the
 * call that reads them, since the bar takes them up in that call.
 */
#include "games/MobileTaskBar.h"

#include "display/ShapeClip.h"
#include "display/TextField.h"

#include "BarsFixture.h"

namespace roulette::test {
namespace {

class TaskBarTest : public BarsFixture {
protected:
    // The volume is moved off 1 before the bar is built, so a test can tell that it has been put
    // back to 1. The scene owns the bar from addItem on, and the base TearDown deletes it by
    // clearing the scene.
    void SetUp() override {
        BarsFixture::SetUp();
        platform.device.setSoundVolume(0.25);
        bar = new MobileTaskBar(services);
        scene.addItem(bar);
        bar->setY(1024 - bar->height());
    }

    // Kept apart from SetUp because several tests need the bar as it is before initialize. Tests
    // that count on recorded events must call this one, not bar->initialize() alone, as it also
    // attaches the listeners.
    void initialize() {
        bar->initialize();
        record(*bar, {MobileTaskBar::HELP, MobileTaskBar::HISTORY, MobileTaskBar::CASHIER});
    }

    // The path joins nested child names with dots, as in "balanceMC.bg".
    [[nodiscard]] Clip* part(const char* path) const { return bar->child<Clip>(QString::fromLatin1(path)); }

    MobileTaskBar* bar = nullptr;
};

TEST_F(TaskBarTest, NewBarShowsZeroZeroAndNoGameNumber) {
    EXPECT_EQ(bar->balanceText(), "0");
    EXPECT_EQ(bar->betText(), "0");
    EXPECT_EQ(bar->GameID(), "--");
    EXPECT_EQ(platform.device.soundVolume(), 1);
    EXPECT_EQ(part("balanceMC.bg")->currentLabel(), "on");
    auto* background = bar->child<ShapeClip>(QStringLiteral("bg"));
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(background->cacheMode(), QGraphicsItem::DeviceCoordinateCache);
    EXPECT_GT(bar->height(), 0) << "the shell places the bar by its height before initialize";
}

// getCurrentBet gives 0 before a bet is set, so hasCurrentBet is what tells whether there is one.
TEST_F(TaskBarTest, GetCurrentBetBeforeAnyBetCountsAsNoBet) {
    EXPECT_FALSE(bar->hasCurrentBet());
    EXPECT_EQ(bar->getCurrentBet(), 0);
    EXPECT_FALSE(bar->getCurrentBet() > 0);
    bar->updateBet(12.5);
    EXPECT_TRUE(bar->hasCurrentBet());
    EXPECT_EQ(bar->getCurrentBet(), 12.5);
}

TEST_F(TaskBarTest, InitializeSetsTitlesColoursAndButtonFrames) {
    initialize();
    EXPECT_EQ(bar->balanceTitle(), "BALANCE");
    EXPECT_EQ(bar->betTitle(), "TOTAL BET");
    EXPECT_EQ(bar->child<TextField>(QStringLiteral("gameidMC.title"))->text(), "GAME NO.");
    EXPECT_EQ(bar->child<TextField>(QStringLiteral("balanceMC.title"))->format().color, 0xFFFF00U);
    EXPECT_EQ(bar->child<TextField>(QStringLiteral("betMC.value"))->format().color, 0xFFFFFFU);
    for (const char* button : {"history", "help", "cashier"}) {
        const std::string name(button);
        EXPECT_EQ(part((name + ".bg").c_str())->currentLabel(), "on") << name;
        EXPECT_EQ(part((name + ".iconMC").c_str())->currentLabel(), "off") << name;
    }
}

struct BetCase {
    double balance;
    double bet;
    const char* balanceShown;
    const char* betShown;
};

class UpdateBet : public TaskBarTest, public testing::WithParamInterface<BetCase> {};

// With balance 100 and bet 120 the difference is -20, shown as "0", while the bet still reads
// "120". Whole amounts have no decimals, fractions have two: 10 less 2.5 reads "7.50".
TEST_P(UpdateBet, ShowsTheBetAndTheBalanceLeftNeverBelowZero) {
    setBalanceDocument({{"balance", std::to_string(GetParam().balance)}});
    bar->updateBet(GetParam().bet);
    EXPECT_EQ(bar->balanceText(), GetParam().balanceShown);
    EXPECT_EQ(bar->betText(), GetParam().betShown);
}

INSTANTIATE_TEST_SUITE_P(Amounts, UpdateBet,
                         testing::Values(BetCase{100, 30, "70", "30"}, BetCase{100, 120, "0", "120"},
                                         BetCase{1500, 0, "1,500", "0"}, BetCase{10, 2.5, "7.50", "2.50"}));

// No balance document is set here, so the 30 is taken from nothing and the readout stops at "0".
TEST_F(TaskBarTest, BetBeforeTheFirstBalanceShowsNoBalanceLeft) {
    bar->updateBet(30);
    EXPECT_EQ(bar->balanceText(), "0");
    EXPECT_EQ(bar->betText(), "30");
}

struct CurrencyCase {
    const char* code;
    const char* balanceTitle;
    const char* betTitle;
};

class CurrencyTitles : public TaskBarTest, public testing::WithParamInterface<CurrencyCase> {};

// Only updateBalance is called after the document changes, yet the bet title must take the
// currency too.
TEST_P(CurrencyTitles, CodeInParenthesesAfterABlank) {
    initialize();
    setBalanceDocument({{"balance", "100"}, {"currency_code", GetParam().code}});
    bar->updateBalance();
    EXPECT_EQ(bar->balanceTitle(), GetParam().balanceTitle);
    EXPECT_EQ(bar->betTitle(), GetParam().betTitle);
}

INSTANTIATE_TEST_SUITE_P(Codes, CurrencyTitles,
                         testing::Values(CurrencyCase{"EUR", "BALANCE (EUR)", "TOTAL BET (EUR)"},
                                         CurrencyCase{"", "BALANCE", "TOTAL BET"}));

struct BalanceCase {
    int state;
    const char* shown;
};

class UpdateBalance : public TaskBarTest, public testing::WithParamInterface<BalanceCase> {};

// The argument is the total of the bets on the table. While bets are open or closing it is taken
// off, 100 - 20 = 80; from SENDING_BETS on the document's 100 is shown as it stands.
TEST_P(UpdateBalance, NetOfTheBetsOnTheTableUntilTheyAreSent) {
    setBalanceDocument({{"balance", "100"}});
    GameState::state(GetParam().state);
    bar->updateBalance(20);
    EXPECT_EQ(bar->balanceText(), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(States, UpdateBalance,
                         testing::Values(BalanceCase{GameState::BETS_OPEN, "80"},
                                         BalanceCase{GameState::BETS_CLOSING, "80"},
                                         BalanceCase{GameState::SENDING_BETS, "100"},
                                         BalanceCase{GameState::BETS_ACCEPTED, "100"},
                                         BalanceCase{GameState::RESULT, "100"}));

// The second updateBalance changes nothing and adds no entry. updateBet(30) reports twice, since
// the balance text changes before the bet text: "70/0/--", then "70/30/--". Code that listens must
// therefore expect a moment when the two don't match.
TEST_F(TaskBarTest, ReportsChangesOfTheReadoutsOnly) {
    std::vector<std::string> seen;
    bar->onReadoutsChanged = [&] { seen.push_back(bar->balanceText() + "/" + bar->betText() + "/" + bar->GameID()); };
    setBalanceDocument({{"balance", "100"}, {"currency_code", "EUR"}});
    bar->updateBalance();
    bar->updateBalance();
    bar->updateBet(30);
    bar->GameID("7");
    EXPECT_EQ(seen, (std::vector<std::string>{"100/0/--", "70/0/--", "70/30/--", "70/30/7"}));
}

TEST_F(TaskBarTest, GameNumberReadout) {
    bar->GameID("123-456");
    EXPECT_EQ(bar->GameID(), "123-456");
}

TEST_F(TaskBarTest, HelpAndHistoryTapsAnnounceThemselves) {
    initialize();
    tapOn(*part("help"));
    tapOn(*part("history"));
    EXPECT_EQ(events, (std::vector<std::string>{"help", "history"}));
}

// The visibility check comes before the tap because a hidden item gets no mouse events, and the
// missing address would then mislead. The listeners include CASHIER, so the empty list shows that
// the tap raised no such event.
TEST_F(TaskBarTest, CashierTapOpensTheDepositPageAndAnnouncesNothing) {
    GlobalConfig::FREE_PLAY = false;
    GlobalConfig::SITE_URL = "https://site.example";
    GlobalConfig::TRV_SESSION_ID = "S-42";
    initialize();
    ASSERT_TRUE(part("cashier")->isVisible());
    tapOn(*part("cashier"));
    EXPECT_EQ(platform.device.openedUrls,
              (std::vector<std::string>{"https://site.example/Contents/Deposit/Options.aspx?TRVSessionID=S-42"}));
    EXPECT_TRUE(events.empty());
}

struct CashierCase {
    bool freePlay;
    const char* opt2;
    const char* platform;
    bool shown;
};

class CashierVisibility : public TaskBarTest, public testing::WithParamInterface<CashierCase> {};

// Free play hides the button whatever the other values. In real play android shows it even with
// opt2 "false", while iOS shows it only with "true". The settings must be in place before
// initialize, after which the visibility is read.
TEST_P(CashierVisibility, ShownToRealMoneyPlayersOnly) {
    GlobalConfig::FREE_PLAY = GetParam().freePlay;
    GlobalConfig::MOBILE_PLATFORM = GetParam().platform;
    GlobalConfig::MOBILE_SETTINGS.append_child("settings").append_child("opt2").text() = GetParam().opt2;
    initialize();
    EXPECT_EQ(part("cashier")->isVisible(), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Platforms, CashierVisibility,
                         testing::Values(CashierCase{true, "true", "android", false},
                                         CashierCase{true, "true", "iOS", false},
                                         CashierCase{false, "false", "android", true},
                                         CashierCase{false, "false", "iOS", false},
                                         CashierCase{false, "true", "iOS", true}));

}  // namespace
}  // namespace roulette::test
