/*
 * Runs the whole shell against a fake server and socket to see that a connection indicator appears
 * in the task bar, follows the channel's state and explains itself in a tooltip. A test calls
 * `start` to choose the features and build the client, then `layOut` to enter free play, and after
 * that drives the last socket by hand. The indicator is looked up on the stage by type, so its
 * absence can be tested as well as its text.
 */
#include "ShellFixture.h"

#include "display/base/PointerEvents.h"

#include "app/ConnectionWatch.h"
#include "app/RouletteMobileAndroid.h"
#include "games/ConnectionIndicator.h"
#include "games/MobileTaskBar.h"
#include "ui/ToolTip.h"
#include "utilities/GlobalConfig.h"

#include <QGraphicsScene>

namespace roulette::test {
namespace {

// Every item of type T on the stage.
template <class T>
std::vector<T*> itemsOf(const StageView& view) {
    std::vector<T*> found;
    for (QGraphicsItem* item : view.stage().items()) {
        // The cast also accepts classes derived from T, and items of other types are passed over.
        if (auto* typed = dynamic_cast<T*>(item)) {
            found.push_back(typed);
        }
    }
    return found;
}

enum class Variant { Tablet, Android };

// The shell of either variant, with the connection addition on or off, on a casino whose
// answers take 25 ms.
class ConnectionShell : public ShellFixture, public ::testing::WithParamInterface<Variant> {
protected:
    // The client works on the view by reference, so it is destroyed while the base fixture still
    // holds that view.
    ~ConnectionShell() override { client.reset(); }

    void start(bool featureOn) {
        if (!featureOn) {
            // The list is replaced before the client is built, so the shell starts without the
            // addition; with `featureOn` the default list stays as it is.
            GlobalConfig::FEATURES = "statistics,favourites,specialbets,summary,speech";
        }
        // This delay is what the indicator later reports as "25 ms".
        test.http.setLatency(Milliseconds(25));
        view = std::make_unique<StageView>(test.frames);
        if (GetParam() == Variant::Android) {
            client = std::make_unique<RouletteMobileAndroid>(platform, *view);
        } else {
            client = std::make_unique<RouletteMobile>(platform, *view);
        }
    }
    void layOut() {
        client->startScreen().chooseFreePlay();
        settle();
        // A failed ASSERT leaves this helper but not the calling test, which goes on to its own
        // checks.
        ASSERT_TRUE(client->laidOut());
    }
    [[nodiscard]] ConnectionIndicator* indicator() const {
        const auto found = itemsOf<ConnectionIndicator>(*view);
        // Null stands for "not on the stage", which the tests check before the layout and with the
        // addition off.
        return found.empty() ? nullptr : found.front();
    }
    // `at(0)` throws when there is no task bar, so call this after `layOut`.
    [[nodiscard]] MobileTaskBar& taskBar() const { return *itemsOf<MobileTaskBar>(*view).at(0); }

    std::unique_ptr<RouletteMobile> client;
};

TEST_P(ConnectionShell, IndicatorAppearsInTheTaskBarAtTheLayoutAndFollowsTheChannel) {
    start(true);
    EXPECT_EQ(indicator(), nullptr) << "nothing before the layout";
    layOut();
    ConnectionIndicator* shown = indicator();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->parentItem(), &taskBar());
    EXPECT_EQ(shown->name(), ConnectionWatch::kIndicatorName);
    EXPECT_TRUE(shown->isVisible());
    const QRectF stage(0, 0, GlobalConfig::STAGE_WIDTH, GlobalConfig::STAGE_HEIGHT);
    // The item's own rectangle and its children's are united, since a child may reach beyond its
    // parent's bounds.
    EXPECT_TRUE(stage.contains(shown->sceneBoundingRect() | shown->mapRectToScene(shown->childrenBoundingRect())));
    EXPECT_EQ(shown->text(), "offline") << "the channel is still connecting";

    test.lastSocket()->acceptConnect();
    settle();
    EXPECT_EQ(shown->text(), "25 ms") << "the median of the start-up's requests";
    EXPECT_EQ(shown->colour(), ConnectionIndicator::kGood);

    test.lastSocket()->peerClose();
    test.scheduler.runPending();
    EXPECT_EQ(shown->text(), "0/20 \u00b7 5 s");
    EXPECT_EQ(shown->colour(), ConnectionIndicator::kSlow);
    // The 6,000 ms cover the 5 s shown and one second more: the count goes from 0 to 1, and 4 s of
    // the next wait are left.
    test.scheduler.advance(6000);
    EXPECT_EQ(shown->text(), "1/20 \u00b7 4 s");
}

// On the phone's stage the main betting table lies over the task bar as it is laid out now,
// so the tap through the window is tried on the tablet's.
using ConnectionShellTap = ConnectionShell;

TEST_P(ConnectionShellTap, TapOnTheStageShowsTheFiguresInTheShellsTooltip) {
    start(true);
    layOut();
    test.lastSocket()->acceptConnect();
    settle();
    // The tap goes in through the view as a mouse event, so the view is given the stage's size and
    // shown first.
    view->resize(static_cast<int>(GlobalConfig::STAGE_WIDTH), static_cast<int>(GlobalConfig::STAGE_HEIGHT));
    view->show();
    const ConnectionIndicator& shown = *indicator();
    const QPointF at = shown.mapToScene((shown.boundingRect() | shown.childrenBoundingRect()).center());
    test::tap(*view, at);

    ToolTip* tip = nullptr;
    // The stage may hold several tooltips; the one looked for is told apart by its name.
    for (ToolTip* each : itemsOf<ToolTip>(*view)) {
        tip = each->name() == QStringLiteral("tooltipMC") ? each : tip;
    }
    ASSERT_NE(tip, nullptr);
    EXPECT_TRUE(tip->isVisible());
    // The first 22 characters are exactly this phrase; the figures after it are left unchecked.
    EXPECT_EQ(tip->text().toStdString().substr(0, 22), "Game server: connected");
    EXPECT_LE(tip->mapRectToScene(tip->childrenBoundingRect()).bottom(), taskBar().y());
    EXPECT_EQ(observedCount("tip"), 1U) << "the observer sees the tip";
}

TEST_P(ConnectionShell, NothingOfItWithTheAdditionOff) {
    start(false);
    layOut();
    // Connecting and closing are the events that change the indicator in the first test, so they
    // are played here too before its absence is checked, both by type and by name.
    test.lastSocket()->acceptConnect();
    settle();
    test.lastSocket()->peerClose();
    settle();

    EXPECT_EQ(indicator(), nullptr);
    EXPECT_EQ(taskBar().child<Clip>(QString::fromLatin1(ConnectionWatch::kIndicatorName)), nullptr);
}

std::string variantName(const ::testing::TestParamInfo<Variant>& variant) {
    return variant.param == Variant::Android ? "android" : "tablet";
}

INSTANTIATE_TEST_SUITE_P(Variants, ConnectionShell, ::testing::Values(Variant::Tablet, Variant::Android), variantName);
// The alias gives the tap test a suite name of its own, and so its own list of variants: two tests
// on two variants and this one on the tablet make five runs.
INSTANTIATE_TEST_SUITE_P(Variants, ConnectionShellTap, ::testing::Values(Variant::Tablet), variantName);

}  // namespace
}  // namespace roulette::test
