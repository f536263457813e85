/*
 * Plays the favourites of bets from end to end: stakes are tapped onto the table, saved under a
 * name in a window, and later placed again with a tap on their row. The fixture serves game data,
 * limits and texts from fake documents, starts a shell in free play, and works it by real taps.
 * `openBetting` begins a game with an empty table and a balance of 100, and `restart` builds a
 * second shell over the kept storage. Most checks compare stakes, messages and rows, and a last
 * typed test measures the layout on both variants.
 */
#include "ShellFixture.h"

#include "app/FavouriteQuestion.h"
#include "app/MobileFavourites.h"
#include "app/RouletteMobileAndroid.h"
#include "display/TextField.h"
#include "display/base/PointerEvents.h"
#include "games/BetSpot.h"
#include "games/BetSpots.h"
#include "games/ChipGraphic.h"
#include "games/MobileChips.h"
#include "games/MobileTaskBar.h"
#include "games/StakePlacement.h"
#include "login/InputField.h"
#include "tables/BetSpotCatalogue.h"
#include "tables/BetSpotData.h"
#include "tables/TableLimitRows.h"
#include "ui/ToolTip.h"
#include "utilities/RegistrySnapshot.h"

#include <sstream>

namespace roulette::test {
namespace {

// An index into the bet spots, not the number on the wheel: spot 20 is the one the refusal text
// calls "STRAIGHT 17".
constexpr int kSeventeen = 20;
constexpr int kRed = BetSpotCatalogue::RED;

// Either variant of the shell with the favourites' parts in reach.
template <class Shell>
class WithFavourites : public Shell {
public:
    using Shell::betSpotsMC;
    using Shell::betSpotsZoomInMC;
    using Shell::chipsMC;
    using Shell::favouritesBtn;
    using Shell::favouritesMC;
    using Shell::Shell;
    using Shell::taskBarMC;
    using Shell::tooltipMC;
};

// A shell laid out in free play over the test platform's storage, with the standard bet-spot
// data, chips of 1, 5 and 25 and a balance of 100; `restart` makes a new shell over the same
// storage, as a new run of the client would.
template <class Shell>
class FavouritesOnStage : public ShellFixture {
protected:
    // The documents must be complete before `start`, because the shell asks for them while it
    // starts up.
    void SetUp() override {
        pugi::xml_document data;
        BetSpotData::standard().write(data);
        std::ostringstream text;
        data.save(text);
        documents["/cgibin/roulette/gamedata.jsp"] = text.str();
        // Every kind of spot takes 1 to 500.
        std::string limits;
        for (const TableLimitRow& row : TableLimitRows::ALL_LIMITS) {
            limits += std::string(" ") + row.minKey + "=\"1\" " + row.maxKey + "=\"500\"";
        }
        documents["/cgibin/tableconfig.jsp"] =
            "<tableconfig><gameconfig-param demo=\"false\" low_mob=\"lo\" med_mob=\"me\" high_mob=\"hi\"" + limits +
            "/></tableconfig>";
        // The casino's texts of the refusals; the favourites' own come built in.
        std::string& language = documents["/player/games/languages/en.xml"];
        // The closing tag has to be in the document already: without it `find` returns `npos` and
        // `insert` throws.
        language.insert(language.find("</language>"), "<notenoughmoney>INSUFFICIENT FUNDS</notenoughmoney>");
        // Taken before the first shell exists, so that `restart` can bring back a registry without
        // anything that shell put there.
        registry = RegistrySnapshot::take();
        start();
    }
    void TearDown() override { client.reset(); }

    // Assigning `view` destroys the former one, so no client may still be using it: `client` is
    // null at the first call, and `restart` resets it before the others.
    void start() {
        view = std::make_unique<StageView>(test.frames);
        client = std::make_unique<WithFavourites<Shell>>(platform, *view);
        view->resize(static_cast<int>(GlobalConfig::STAGE_WIDTH), static_cast<int>(GlobalConfig::STAGE_HEIGHT));
        view->show();
        client->startScreen().chooseFreePlay();
        settle();
        ASSERT_TRUE(client->laidOut()) << testing::PrintToString(trace);
        ASSERT_NE(client->favouritesMC, nullptr);
    }
    // A new run: the registry and the game state as a new process has them, the storage kept.
    void restart() {
        // The old shell goes first, while its view and registry entries are still there; then the
        // shared state is put back, and the new shell starts from it.
        client.reset();
        registry.restore();
        GameState::state(GameState::INITIALISING);
        start();
    }
    // Betting open with the whole balance, as the game cycle opens it.
    void openBetting() {
        GameState::state(GameState::BETS_OPEN);
        client->betSpotsMC->clearTable();
        client->betSpotsMC->balance(100);
        client->betSpotsMC->enableBetting();
        client->chipsMC->enableChips(100);
    }
    void tapOn(const QGraphicsItem& item) {
        // The centre is worked out from the item's present place in the scene, with its children
        // included, so an item without an area of its own can be tapped too.
        test::tap(*view, item.mapToScene((item.boundingRect() | item.childrenBoundingRect()).center()));
    }
    void pick(int n) { tapOn(*client->chipsMC->chip(n)); }
    void tapSpot(int index) { tapOn(*client->betSpotsMC->spot(index)); }
    // Saves what lies on the table, or renames a favourite when its edit button was tapped before.
    // The favourites window must be open, since the save button is really tapped.
    void saveAs(const QString& name) {
        client->favouritesMC->nameInput().setText(name);
        tapOn(client->favouritesMC->saveButton());
    }
    [[nodiscard]] QString messageShown() const { return client->favouritesMC->message().text(); }

    RegistrySnapshot registry;
    std::unique_ptr<WithFavourites<Shell>> client;
};

using FavouritesShell = FavouritesOnStage<RouletteMobile>;

TEST_F(FavouritesShell, SavedStakesSurviveARestartAndArePlacedWithATap) {
    openBetting();
    // Chip 2 is worth 5, so two taps put 10 on red; chip 1 then puts 1 on the other spot, which
    // gives the total of 11.
    pick(2);
    tapSpot(kRed);
    tapSpot(kRed);
    pick(1);
    tapSpot(kSeventeen);
    // If a tap missed its spot, the placeholder text makes the comparison at the end fail, where
    // two equally incomplete batches might have matched.
    const std::string tapped = StakePlacement::stakesOn(*client->betSpotsMC).size() == 2
                                   ? client->betSpotsMC->getBetsBatchString()
                                   : std::string("missing stakes");

    tapOn(*client->favouritesBtn);
    MobileFavourites& window = *client->favouritesMC;
    ASSERT_TRUE(window.isVisible());
    saveAs(QStringLiteral(" Reds "));
    // The spaces around the name are dropped before it is stored.
    EXPECT_EQ(messageShown(), "SAVED AS Reds");
    ASSERT_NE(window.row(1), nullptr);
    EXPECT_EQ(window.row(1)->child<TextField>(QStringLiteral("name"))->text(), "Reds");
    EXPECT_EQ(window.row(1)->child<TextField>(QStringLiteral("detail"))->text(), "BETS: 2   TOTAL: 11");

    restart();
    openBetting();
    // The 25 fits neither stake, 10 or 1, so placing them takes smaller chips. Finding 25 selected
    // at the end therefore shows that the choice was given back.
    pick(3);
    tapOn(*client->favouritesBtn);
    MobileFavourites& again = *client->favouritesMC;
    ASSERT_NE(again.row(1), nullptr);
    tapOn(*again.row(1)->child<Clip>(QStringLiteral("bg")));
    EXPECT_FALSE(again.isVisible());
    // The stakes must be on both tables, the main one and the zoomed one, in the same order and
    // with the same amounts.
    EXPECT_EQ(StakePlacement::stakesOn(*client->betSpotsMC),
              (std::vector<FavouriteStake>{{kRed, 10}, {kSeventeen, 1}}));
    EXPECT_EQ(StakePlacement::stakesOn(*client->betSpotsZoomInMC),
              (std::vector<FavouriteStake>{{kRed, 10}, {kSeventeen, 1}}));
    EXPECT_EQ(client->betSpotsMC->getBetsBatchString(), tapped);
    // The task bar shows the new total and the player's chip is selected again.
    EXPECT_EQ(client->taskBarMC->betText(), "11");
    EXPECT_EQ(client->chipsMC->selectedChip(), 25);
}

TEST_F(FavouritesShell, WithTheZoomedTableInFrontTheFavouriteGoesThereAndIsClonedOnTheMainTable) {
    openBetting();
    pick(2);
    tapSpot(kRed);
    tapOn(*client->favouritesBtn);
    saveAs(QStringLiteral("Red"));
    client->favouritesMC->close();
    const std::string batch = client->betSpotsMC->getBetsBatchString();

    // Empties the table, so that the 5 found later can come from the favourite alone.
    openBetting();
    client->showBetSpotsZoomInMC("start");
    // Waits out the slide and a little more, as the zoomed table is expected in front once it has
    // moved in.
    test.scheduler.advance(RouletteMobile::kSlideMs + 100);
    ASSERT_EQ(&client->tableInFront(), client->betSpotsZoomInMC);
    tapOn(*client->favouritesBtn);
    tapOn(*client->favouritesMC->row(1)->child<Clip>(QStringLiteral("bg")));
    EXPECT_EQ(client->betSpotsZoomInMC->spot(kRed)->chipAmount(), 5);
    EXPECT_EQ(client->betSpotsMC->spot(kRed)->chipAmount(), 5);
    EXPECT_EQ(client->betSpotsMC->getBetsBatchString(), batch);
    // The stake lies on two tables but counts once: 5, not 10.
    EXPECT_EQ(client->taskBarMC->betText(), "5");
}

TEST_F(FavouritesShell, ANameInUseIsReplacedAfterTheQuestion) {
    openBetting();
    pick(1);
    tapSpot(kSeventeen);
    tapOn(*client->favouritesBtn);
    MobileFavourites& window = *client->favouritesMC;
    saveAs(QStringLiteral("Lucky"));
    window.close();
    // The table was not cleared, so red joins the first stake and the table now holds two. The
    // number of stored stakes thus tells the old favourite from its replacement.
    tapSpot(kRed);
    tapOn(*client->favouritesBtn);
    // Names are compared without regard to case or outer spaces, so this one meets "Lucky" and
    // brings up the question.
    saveAs(QStringLiteral(" LUCKY "));
    ASSERT_TRUE(window.question().asking());
    EXPECT_EQ(window.question().messageText(),
              "A FAVOURITE NAMED Lucky EXISTS. REPLACE IT WITH THE BETS ON THE TABLE?");
    tapOn(*window.question().noButton());
    // After "no" the stored favourite keeps its single stake.
    EXPECT_EQ(window.store().find("Lucky")->stakes.size(), 1u);
    saveAs(QStringLiteral("LUCKY"));
    tapOn(*window.question().yesButton());
    EXPECT_FALSE(window.question().asking());
    // After "yes" it has both stakes and takes the new spelling, while "Lucky" still finds it. An
    // empty second row shows that nothing was added beside it.
    EXPECT_EQ(window.store().find("Lucky")->stakes.size(), 2u);
    EXPECT_EQ(window.row(1)->child<TextField>(QStringLiteral("name"))->text(), "LUCKY");
    EXPECT_EQ(window.row(2), nullptr);
}

TEST_F(FavouritesShell, EditRenamesAndDeleteAsksFirst) {
    openBetting();
    pick(1);
    tapSpot(kSeventeen);
    tapOn(*client->favouritesBtn);
    MobileFavourites& window = *client->favouritesMC;
    saveAs(QStringLiteral("One"));
    saveAs(QStringLiteral("Two"));
    // Puts the name into the input field and makes the next save a rename of this favourite.
    tapOn(*window.row(1)->child<Clip>(QStringLiteral("edit")));
    EXPECT_EQ(window.nameInput().text(), "One");
    // Differs from "Two" in case alone and is refused. The edit goes on after the refusal, so the
    // next save still renames the first favourite and does not add a third.
    saveAs(QStringLiteral("two"));
    EXPECT_EQ(messageShown(), "ANOTHER FAVOURITE HAS THIS NAME");
    saveAs(QStringLiteral("Uno"));
    EXPECT_EQ(window.row(1)->child<TextField>(QStringLiteral("name"))->text(), "Uno");
    tapOn(*window.row(1)->child<Clip>(QStringLiteral("delete")));
    ASSERT_TRUE(window.question().asking());
    tapOn(*window.question().yesButton());
    // The row below moves up into the gap, which leaves row 2 empty.
    EXPECT_EQ(window.row(1)->child<TextField>(QStringLiteral("name"))->text(), "Two");
    EXPECT_EQ(window.row(2), nullptr);
}

TEST_F(FavouritesShell, AFavouriteOverTheBalanceSaysInOneTipWhatItCouldNotPlace) {
    openBetting();
    // Three chips of 25 on red and one of 5 make a favourite of 75 and 5, 80 in all.
    pick(3);
    for (int i = 0; i < 3; ++i)
        tapSpot(kRed);
    pick(2);
    tapSpot(kSeventeen);
    tapOn(*client->favouritesBtn);
    saveAs(QStringLiteral("Big"));
    client->favouritesMC->close();

    // 80 of the balance of 100 is already staked by hand on the next game.
    openBetting();
    pick(3);
    for (int i = 0; i < 3; ++i)
        tapSpot(BetSpotCatalogue::BLACK + 1);
    pick(2);
    tapSpot(4);
    ASSERT_EQ(client->betSpotsMC->getTotalBet(), 80);
    tapOn(*client->favouritesBtn);
    tapOn(*client->favouritesMC->row(1)->child<Clip>(QStringLiteral("bg")));
    // Fives fill the 20 left after the 25 was refused.
    EXPECT_EQ(client->betSpotsMC->spot(kRed)->chipAmount(), 20);
    EXPECT_EQ(client->betSpotsMC->spot(kSeventeen)->chipAmount(), 0);
    EXPECT_TRUE(client->tooltipMC->isVisible());
    EXPECT_EQ(client->tooltipMC->text(),
              "NOT PLACED FROM Big:\n55 ON RED: INSUFFICIENT FUNDS\n5 ON STRAIGHT 17: INSUFFICIENT FUNDS");
}

TEST_F(FavouritesShell, OutsideBettingAFavouriteStaysInTheWindowAndSaysWhy) {
    openBetting();
    pick(1);
    tapSpot(kSeventeen);
    tapOn(*client->favouritesBtn);
    saveAs(QStringLiteral("Later"));
    // Betting is closed after the favourite was saved, so the tap on its row is what gets refused.
    // The window stays open to show the reason, unlike after a successful placing.
    client->betSpotsMC->disableBetting();
    tapOn(*client->favouritesMC->row(1)->child<Clip>(QStringLiteral("bg")));
    EXPECT_TRUE(client->favouritesMC->isVisible());
    EXPECT_EQ(messageShown(), "FAVOURITES ARE PLACED WHILE BETS ARE OPEN");
}

// The button and the window on the stage of each variant: inside it, and the button clear of
// the chips and the task bar's readouts and buttons.
template <class Shell>
class FavouritesLayout : public FavouritesOnStage<Shell> {};

using Variants = testing::Types<RouletteMobile, RouletteMobileAndroid>;
// The test below runs once for each shell type. Since its base class depends on that type,
// inherited members are reached through `this->`.
TYPED_TEST_SUITE(FavouritesLayout, Variants);

TYPED_TEST(FavouritesLayout, TheButtonAndTheWindowFitTheStageAndCoverNothingOfTheBar) {
    auto& favourites = *this->client;
    const QRectF stage(0, 0, GlobalConfig::STAGE_WIDTH, GlobalConfig::STAGE_HEIGHT);
    // The button's area includes its children, so a label or icon that sticks out counts as well.
    const QRectF button = favourites.favouritesBtn->sceneBoundingRect() |
                          favourites.favouritesBtn->mapRectToScene(favourites.favouritesBtn->childrenBoundingRect());
    EXPECT_TRUE(stage.contains(button)) << button.x() << "," << button.y();
    for (int n = 1; n <= 3; ++n) {
        const QGraphicsItem& chip = *favourites.chipsMC->chip(n);
        EXPECT_FALSE(button.intersects(chip.mapRectToScene(chip.boundingRect() | chip.childrenBoundingRect())))
            << "chip " << n;
    }
    // The names are child paths in the task bar, and they also tell in a failure message which
    // part was covered.
    for (const char* part : {"balanceMC", "betMC", "gameidMC", "history", "help"}) {
        const Clip* clip = favourites.taskBarMC->template child<Clip>(QString::fromLatin1(part));
        EXPECT_FALSE(button.intersects(clip->mapRectToScene(clip->boundingRect() | clip->childrenBoundingRect())))
            << part;
    }
    // The window is opened by its button before it is measured, so its area is the one a player
    // sees.
    this->tapOn(*favourites.favouritesBtn);
    ASSERT_TRUE(favourites.favouritesMC->isVisible());
    // The window's gold edge may stand out by its width.
    EXPECT_TRUE(
        stage.adjusted(-2, -2, 2, 2)
            .contains(favourites.favouritesMC->sceneBoundingRect() |
                      favourites.favouritesMC->mapRectToScene(favourites.favouritesMC->childrenBoundingRect())));
}

}  // namespace
}  // namespace roulette::test
