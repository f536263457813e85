// The phone's racetrack: its button brings the zoomed table in front with a panel of buttons
// over the page's outside bets (the sectors, the called bets and the neighbour count, their lists
// over the numbers), while a tap on a number of the page places the number's neighbour bet;
// both views keep the same stakes, and the bot reaches every racetrack bet through them.
#include "display/cycle/TableCases.h"

#include "app/BotPlan.h"
#include "app/BotPlayer.h"
#include "app/StageClipMask.h"
#include "app/ZoomedTablePages.h"
#include "display/TextField.h"
#include "display/base/PointerEvents.h"
#include "games/CalledBetsBar.h"
#include "games/MobileBettingOptions.h"
#include "tables/BetSpotCatalogue.h"
#include "tables/BetSpotHighlights.h"
#include "tables/CalledBets.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace roulette::test {
namespace {

Stakes straightsOf(const std::set<int>& numbers) {
    Stakes bet;
    for (int number : numbers) {
        bet[BetSpotCatalogue::STRAIGHTS[static_cast<std::size_t>(number)]] = 1;
    }
    return bet;
}

Stakes oneChipOn(const std::vector<int>& spots) {
    Stakes bet;
    for (int index : spots) {
        bet[index] += 1;
    }
    return bet;
}

class PhoneRacetrack : public VariantShell {
protected:
    void TearDown() override {
        bot.reset();
        VariantShell::TearDown();
    }
    // Betting open with the main table in front, a chip of 1, and the racetrack brought up by
    // its button.
    void bringUpRacetrack() {
        openGame(1, 40);
        client->hideBetSpotsZoomInMC();
        test.scheduler.advance(1000);
        ASSERT_NO_FATAL_FAILURE(pick(client->chips(), 1));
        touch(*client->bettingOptions().nsMC());
        test.scheduler.advance(1000);
        ASSERT_EQ(&client->tableInFront(), tables[1]);
        ASSERT_TRUE(zoomed().racetrackUp());
        ASSERT_TRUE(bar().isVisible());
    }
    [[nodiscard]] BetSpots& zoomed() const { return *tables[1]; }
    [[nodiscard]] BetSpots& main() const { return *tables[0]; }
    [[nodiscard]] CalledBetsBar& bar() const { return *zoomed().calledBetsBar(); }
    void touch(const Clip& target) {
        tap(*view, target.parentItem()->mapToScene(target.bounds().center()));
        settle();
    }
    void touch(const char* name) {
        const Clip* button = bar().button(QString::fromLatin1(name));
        ASSERT_NE(button, nullptr) << name;
        touch(*button);
    }
    // A tap on the number where the page that holds it shows it.
    void touchNumber(int number) {
        const int index = BetSpotCatalogue::STRAIGHTS[static_cast<std::size_t>(number)];
        client->zoomedPages()->showPage(client->zoomedPages()->pageOf(index));
        touch(*zoomed().spot(index));
    }
    void setCount(int count) {
        while (bar().shownCount() != count) {
            ASSERT_NO_FATAL_FAILURE(touch(bar().shownCount() < count ? "more" : "less"));
        }
    }
    void undo() { touch(*client->bettingOptions().undoMC()); }

    std::unique_ptr<BotPlayer> bot;
};

// A count, the number tapped and the numbers that take a chip.
struct NeighbourTap {
    int count;
    int number;
    std::set<int> numbers;
};

const NeighbourTap kNeighbourTaps[] = {
    {2, 14, {1, 20, 14, 31, 9}},          // the default count, on the first page
    {2, 0, {3, 26, 0, 32, 15}},           // the zero head
    {1, 36, {13, 36, 11}},                // the second page
    {3, 17, {21, 2, 25, 17, 34, 6, 27}},  // another count
};

// Each number tapped places the number and its neighbours with the count set, on both views;
// a count other than the default is one bet, which one undo takes back on both.
TEST_P(PhoneRacetrack, ATappedNumberPlacesItsNeighbourBetOnBothViews) {
    ASSERT_NO_FATAL_FAILURE(bringUpRacetrack());
    for (const NeighbourTap& row : kNeighbourTaps) {
        SCOPED_TRACE("count " + std::to_string(row.count) + ", number " + std::to_string(row.number));
        ASSERT_NO_FATAL_FAILURE(setCount(row.count));
        ASSERT_NO_FATAL_FAILURE(touchNumber(row.number));
        EXPECT_EQ(stakesOn(zoomed()), straightsOf(row.numbers));
        EXPECT_EQ(stakesOn(main()), straightsOf(row.numbers));
        if (row.count != CalledBets::kDefaultNeighbours) {
            ASSERT_NO_FATAL_FAILURE(undo());
        } else {
            main().clearTable();
            settle();
        }
        EXPECT_TRUE(stakesOn(zoomed()).empty());
        EXPECT_TRUE(stakesOn(main()).empty());
    }
}

// With the racetrack put down again, a number takes its straight-up as before.
TEST_P(PhoneRacetrack, PutDownANumberTakesItsStraightUp) {
    ASSERT_NO_FATAL_FAILURE(bringUpRacetrack());
    ASSERT_NO_FATAL_FAILURE(touch(*client->bettingOptions().nsMC()));
    EXPECT_FALSE(zoomed().neighbourMode());
    EXPECT_FALSE(bar().isVisible());
    ASSERT_NO_FATAL_FAILURE(touchNumber(14));
    EXPECT_EQ(stakesOn(zoomed()), straightsOf({14}));
    EXPECT_EQ(stakesOn(main()), straightsOf({14}));
}

// The sector buttons place their racetrack area's bet, and the called bets theirs, on both views.
TEST_P(PhoneRacetrack, EverySectorAndCalledBetIsPlacedOnBothViews) {
    ASSERT_NO_FATAL_FAILURE(bringUpRacetrack());
    struct Button {
        const char* open;
        const char* name;
        std::vector<int> spots;
    };
    const std::vector<Button> buttons = {{"", "nb0", *BetSpotHighlights::find("NB0")},
                                         {"", "nb1", *BetSpotHighlights::find("NB1")},
                                         {"", "nb3", *BetSpotHighlights::find("NB3")},
                                         {"", "jeuZero", CalledBets::jeuZero()},
                                         {"finales", "finale4", *CalledBets::finaleEnPlein(4)},
                                         {"cheval", "cheval58", *CalledBets::finaleACheval(5, 8)}};
    for (const Button& button : buttons) {
        if (*button.open != '\0') {
            ASSERT_NO_FATAL_FAILURE(touch(button.open));
        }
        ASSERT_NO_FATAL_FAILURE(touch(button.name));
        EXPECT_EQ(stakesOn(zoomed()), oneChipOn(button.spots)) << button.name;
        EXPECT_EQ(stakesOn(main()), oneChipOn(button.spots)) << button.name << " on the main table";
        main().clearTable();
        settle();
    }
}

// The line under the count says what a tapped number does, with the count in force, inside
// the panel and clear of its buttons.
TEST_P(PhoneRacetrack, TheHintSaysWhatATappedNumberPlaces) {
    ASSERT_NO_FATAL_FAILURE(bringUpRacetrack());
    ASSERT_NO_FATAL_FAILURE(setCount(4));
    const auto* hint = bar().child<TextField>(QStringLiteral("hint"));
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->text().toStdString(), "TAP A NUMBER TO BET IT AND 4 EACH SIDE");
    const QRectF lines = hint->mapRectToItem(stage, hint->linesRect());
    const Clip& plate = *bar().child<Clip>(QStringLiteral("plate"));
    EXPECT_TRUE(onStage(plate).contains(lines));
    for (const char* name : {"less", "more", "finales", "cheval"}) {
        const Clip* button = bar().button(QString::fromLatin1(name));
        EXPECT_FALSE(lines.intersects(onStage(*button))) << name;
    }
}

// On each page, with no list, the finales or the à cheval list open: every button shows whole
// on the stage inside the page, no two overlap, and the panel leaves every number of the page
// in sight.
TEST_P(PhoneRacetrack, TheButtonsLieApartInsideThePageAndClearOfItsNumbers) {
    ASSERT_NO_FATAL_FAILURE(bringUpRacetrack());
    ZoomedTablePages& pages = *client->zoomedPages();
    const StageClipMask& mask = *stage->child<StageClipMask>(QStringLiteral("zoomMask"));
    std::vector<QString> names = {"nb0", "nb1", "nb3", "jeuZero", "finales", "cheval", "less", "more"};
    for (int digit = 0; digit <= 9; ++digit) {
        names.push_back(QStringLiteral("finale%1").arg(digit));
    }
    for (const auto& [first, second] : CalledBets::kChevalPairs) {
        names.push_back(QStringLiteral("cheval%1%2").arg(first).arg(second));
    }
    for (int page = 0; page < ZoomedTablePages::kPages; ++page) {
        pages.showPage(page);
        const Clip& plate = *bar().child<Clip>(QStringLiteral("plate"));
        const QRectF panel = onStage(plate);
        for (int number = 0; number <= 36; ++number) {
            const int index = BetSpotCatalogue::STRAIGHTS[static_cast<std::size_t>(number)];
            if (pages.pageOf(index) == page) {
                EXPECT_FALSE(panel.intersects(onStage(*zoomed().spot(index)).adjusted(2, 2, -2, -2)))
                    << "the panel over " << number << " on page " << page;
            }
        }
        for (const char* list : {"", "finales", "cheval"}) {
            if (*list != '\0') {
                ASSERT_NO_FATAL_FAILURE(touch(list));
            }
            std::vector<std::pair<QString, QRectF>> shown;
            for (const QString& name : names) {
                const Clip* button = bar().button(name);
                ASSERT_NE(button, nullptr) << name.toStdString();
                if (button->isVisible() && button->parentItem()->isVisible()) {
                    shown.emplace_back(name, onStage(*button));
                }
            }
            for (std::size_t a = 0; a < shown.size(); ++a) {
                const auto& [name, area] = shown[a];
                EXPECT_TRUE(QRectF(0, 0, 480, 800).contains(area)) << name.toStdString() << " leaves the stage";
                EXPECT_TRUE(mask.area().contains(area.adjusted(1, 1, -1, -1)))
                    << name.toStdString() << " cut on page " << page;
                for (std::size_t b = a + 1; b < shown.size(); ++b) {
                    EXPECT_FALSE(area.intersects(shown[b].second))
                        << name.toStdString() << " over " << shown[b].first.toStdString();
                }
            }
            if (*list != '\0') {
                ASSERT_NO_FATAL_FAILURE(touch(list));  // closed again
            }
        }
    }
}

// The bot's racetrack actions reach the panel: a count, a number's area, a sector and a called
// bet, each placed on both views.
TEST_P(PhoneRacetrack, TheBotPlacesEveryRacetrackBetThroughThePanel) {
    const BotPlan::Parsed parsed =
        BotPlan::parse("chip 1\nracetrack\nneighbours 1\ntap nb39\ntap nb4\ntap nb0\nspecial jeuzero\n");
    ASSERT_TRUE(parsed.error.empty()) << parsed.error;
    bot = std::make_unique<BotPlayer>(*client, *view, platform, parsed.actions);
    client->onBettingOpened = [this](int game) { bot->bettingOpened(game); };
    openGame(1, 40);
    for (int ms = 0; bot->actionsRun() < parsed.actions.size(); ms += 10) {
        ASSERT_LT(ms, 20 * BotPlayer::kPauseMs) << "the bot stands still at action " << bot->actionsRun();
        test.scheduler.advance(10);
    }
    Stakes expected = straightsOf({13, 36, 11});                    // 36 and one each side
    for (const auto& [index, amount] : straightsOf({33, 1, 20})) {  // 1 and one each side
        expected[index] += amount;
    }
    for (const auto* bet : {BetSpotHighlights::find("NB0"), &CalledBets::jeuZero()}) {
        for (int index : *bet) {
            expected[index] += 1;
        }
    }
    EXPECT_EQ(stakesOn(zoomed()), expected);
    EXPECT_EQ(stakesOn(main()), expected);
}

INSTANTIATE_TEST_SUITE_P(Phone, PhoneRacetrack, testing::Values(Case{Variant::Android, Table::Zoomed}), caseName);

}  // namespace
}  // namespace roulette::test
