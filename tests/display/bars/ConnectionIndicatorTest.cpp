/*
 * Checks the connection indicator inside a real task bar: where it fits, when it redraws, which
 * colours reach the window and what a tap shows. The tests feed progress and round trips into a
 * ConnectionStatus, call refresh() where the indicator has to catch up, and then read its text,
 * colour, redraw count or drawn area. Each test runs on four stages, tablet and phone, in real and
 * in free play.
 */
#include "games/ConnectionIndicator.h"

#include "display/TextField.h"
#include "games/MobileTaskBar.h"
#include "net/ConnectionStatus.h"
#include "net/SocketManager.h"
#include "ui/ToolTip.h"

#include "BarsFixture.h"

#include <QTextDocument>

#include <vector>

namespace roulette::test {
namespace {

using State = SocketManager::ConnectionState;

SocketManager::Progress progressOf(State state, int attempt = 0, std::int64_t nextAttemptMs = -1) {
    SocketManager::Progress progress;
    progress.state = state;
    progress.attempt = attempt;
    progress.nextAttemptMs = nextAttemptMs;
    return progress;
}

// The two stages the task bar is shown on: the tablet's, with the bar at the bottom, and the
// phone's, with the bar raised 160 above the bottom; in free play (no cashier) or real play.
struct StageCase {
    const char* name;
    double width;
    double height;
    double barRise;
    bool freePlay;
};

// A laid-out task bar on a stage with the indicator in it, fed by a status on virtual time.
class ConnectionIndicatorTest : public BarsFixture, public ::testing::WithParamInterface<StageCase> {
protected:
    // The base SetUp writes 768 × 1024 into GlobalConfig, so the case's own sizes must come after
    // it. The view keeps the larger size, and a phone stage lies in its top-left corner. The scene
    // owns the bar and the tip once they are added; TearDown clears it while `status`, which the
    // indicator was given, still exists.
    void SetUp() override {
        BarsFixture::SetUp();
        const StageCase stage = GetParam();
        GlobalConfig::STAGE_WIDTH = stage.width;
        GlobalConfig::STAGE_HEIGHT = stage.height;
        GlobalConfig::FREE_PLAY = stage.freePlay;
        bar = new MobileTaskBar(services);
        scene.addItem(bar);
        // Places the bar by its bottom edge: on the phone that is 800 - 160 = 640, on the tablet
        // 1024.
        bar->setY(stage.height - stage.barRise - bar->height());
        bar->initialize();
        tip = new ToolTip(platform.frames);
        tip->setScale(2);
        scene.addItem(tip);
        indicator = bar->addChild(QStringLiteral("connectionMC"), new ConnectionIndicator(status));
        indicator->useToolTip(tip);
        indicator->fitInto(*bar, stage.width);
    }

    // Joins the item's own bounds with its children's, as a container may draw nothing itself.
    [[nodiscard]] QRectF drawn(const QGraphicsItem& item) const {
        return item.mapRectToScene(item.boundingRect() | item.childrenBoundingRect());
    }
    // Where a readout's text is drawn: a title from its left, a value from its right.
    [[nodiscard]] QRectF inked(const char* path) const {
        const auto* field = bar->child<TextField>(QString::fromLatin1(path));
        // Uses the width of the text, not of the field, which may be much wider than what is seen.
        // For a value aligned right, a text 60 wide in a field of 200 starts at 140.
        const double width = field->textItem().document()->idealWidth();
        const double left = field->format().align == TextAlign::Right ? field->fieldWidth() - width : 0;
        return field->mapRectToScene(QRectF(left, 0, width, field->textHeight()));
    }

    ConnectionStatus status{platform.scheduler};
    MobileTaskBar* bar = nullptr;
    ToolTip* tip = nullptr;
    ConnectionIndicator* indicator = nullptr;
};

// The readouts are filled with long values first, so the free space is at its smallest. The
// indicator's area is then taken in three states, and each must lie within the stage and the bar
// and touch no button or readout.
TEST_P(ConnectionIndicatorTest, FitsInTheTaskBarClearOfItsReadoutsAndButtons) {
    setBalanceDocument({{"balance", "123456.78"}, {"currency_code", "EUR"}});
    bar->updateBalance();
    bar->updateBet(99999);
    bar->GameID("123456789");
    const QRectF stage(0, 0, GetParam().width, GetParam().height);
    const QRectF barArea = drawn(*bar->child<Clip>(QStringLiteral("bg")));
    // The widest labels it shows: a reconnect count, a round trip of seconds, and offline.
    status.progress(progressOf(State::Reconnecting, 20, 5000));
    std::vector<QRectF> shown{drawn(*indicator)};
    status.progress(progressOf(State::Open));
    status.roundTrip(Milliseconds(59999));
    indicator->refresh();
    shown.push_back(drawn(*indicator));
    status.progress(progressOf(State::GivenUp, 20));
    indicator->refresh();
    shown.push_back(drawn(*indicator));

    for (const QRectF& area : shown) {
        EXPECT_TRUE(stage.contains(area)) << GetParam().name;
        EXPECT_TRUE(barArea.contains(area)) << GetParam().name;
        for (const char* button : {"history", "help", "cashier"}) {
            const Clip* control = bar->child<Clip>(QString::fromLatin1(button));
            // A hidden button takes no room on screen, so the indicator may overlap its place.
            if (control->isVisible()) {
                EXPECT_FALSE(area.intersects(drawn(*control))) << GetParam().name << " " << button;
            }
        }
        for (const char* text :
             {"balanceMC.title", "balanceMC.value", "betMC.title", "betMC.value", "gameidMC.title", "gameidMC.value"}) {
            EXPECT_FALSE(area.intersects(inked(text))) << GetParam().name << " " << text;
        }
    }
    EXPECT_DOUBLE_EQ(shown[0].right(), shown[1].right()) << "the right edge stays where it was put";
}

TEST_P(ConnectionIndicatorTest, RedrawsOnlyWhenItsTextOrColourChanges) {
    status.progress(progressOf(State::Open));
    indicator->refresh();
    EXPECT_EQ(indicator->text(), "connected");
    EXPECT_EQ(indicator->colour(), ConnectionIndicator::kGood);
    // Later counts are compared with this one, so drawing done during the set-up doesn't matter.
    const int first = indicator->redraws();

    // The samples 40, 40, 350 have the median 40, so the text changes once, to "40 ms", and the
    // refreshes after that must not draw again.
    status.roundTrip(Milliseconds(40));
    indicator->refresh();
    status.roundTrip(Milliseconds(40));
    status.roundTrip(Milliseconds(350));
    indicator->refresh();  // the median is still 40 ms
    indicator->refresh();
    EXPECT_EQ(indicator->text(), "40 ms");
    EXPECT_EQ(indicator->redraws(), first + 1);

    // Now 40, 40, 350, 400, 500 have the median 350, which changes both text and colour but may
    // cost just one redraw.
    status.roundTrip(Milliseconds(400));
    status.roundTrip(Milliseconds(500));
    indicator->refresh();
    EXPECT_EQ(indicator->text(), "350 ms");
    EXPECT_EQ(indicator->colour(), ConnectionIndicator::kSlow);
    // The median of all eight samples would lie below 2000, so old ones have to drop out. Over the
    // last five, 400, 500, 2000, 2000, 2000, it is 2000.
    for (int i = 0; i < 3; ++i) {
        status.roundTrip(Milliseconds(2000));
    }
    indicator->refresh();
    EXPECT_EQ(indicator->text(), "2000 ms");
    EXPECT_EQ(indicator->colour(), ConnectionIndicator::kBad);
    EXPECT_EQ(indicator->redraws(), first + 3);
    EXPECT_EQ(platform.scheduler.pendingCount(), 0U) << "no timer of its own";
}

TEST_P(ConnectionIndicatorTest, DotAndTextAreDrawnInTheSeverityColour) {
    status.progress(progressOf(State::Reconnecting, 2, 4000));
    indicator->refresh();
    // Stops the test here if the text is wrong, because the pixel counts below would then say
    // nothing. Attempt 2 and 4000 ms give "2/20 · 4 s".
    ASSERT_EQ(indicator->text(), "2/20 \u00b7 4 s");
    const QImage image = windowPicture(view);
    const QColor amber = QColor::fromRgb(ConnectionIndicator::kSlow);
    const auto* dot = indicator->child<Clip>(QStringLiteral("dot"));
    const QColor middle = image.pixelColor(view.mapFromScene(dot->sceneBoundingRect().center()));
    EXPECT_EQ(middle.name(), amber.name());
    // Glyph edges are blended with the background, so the text gets a wide tolerance and a low
    // count. The next check uses a narrower one, to find leftovers of the kGood colour without
    // taking other shades for it.
    EXPECT_GT(inkedPixels(image, view, *indicator->child<TextField>(QStringLiteral("text")), amber, 120), 10);
    EXPECT_EQ(inkedPixels(image, view, *indicator, QColor::fromRgb(ConnectionIndicator::kGood), 60), 0);
}

TEST_P(ConnectionIndicatorTest, TapShowsTheFiguresAboveTheTaskBar) {
    // The longest figures a slow link gives: the last attempt, and round trips of seconds.
    status.progress(progressOf(State::Reconnecting, 20, 5000));
    // Out of order on purpose for a median: sorted they are 1200, 1800, 2000, 4500, 12000, with
    // 2000 in the middle.
    for (const int sample : {1200, 4500, 2000, 12000, 1800}) {
        status.roundTrip(Milliseconds(sample));
    }
    indicator->refresh();
    tapOn(*indicator);

    EXPECT_TRUE(tip->isVisible());
    EXPECT_EQ(tip->text().toStdString(), status.details());
    const QRectF area = drawn(*tip);
    // The bar sits directly in the scene, so its y is a scene position and can be compared with
    // the drawn area.
    EXPECT_LE(area.bottom(), bar->y());
    EXPECT_GE(area.left(), 0);
    EXPECT_LE(area.right(), GetParam().width);
    // Together these two say that the tip and the indicator overlap sideways, so the tip appears
    // over what was tapped and not elsewhere on the stage.
    EXPECT_LT(area.left(), drawn(*indicator).right());
    EXPECT_GT(area.right(), drawn(*indicator).left());
}

// The case name becomes part of the test name, where GoogleTest accepts just letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Stages, ConnectionIndicatorTest,
    ::testing::Values(StageCase{"tablet", 768, 1024, 0, false}, StageCase{"tablet_free", 768, 1024, 0, true},
                      StageCase{"phone", 480, 800, 160, false}, StageCase{"phone_free", 480, 800, 160, true}),
    [](const ::testing::TestParamInfo<StageCase>& stage) { return std::string(stage.param.name); });

}  // namespace
}  // namespace roulette::test
