#include "display/cycle/CycleFixture.h"

#include "games/CountdownTimer.h"
#include "games/GameStatus.h"
#include "platform/FrameTicker.h"

#include <QCoreApplication>
#include <QPaintEvent>
#include <QRegion>

namespace roulette::test {
namespace {

// What the window repaints: the union of every paint event's region.
class PaintRecorder : public QObject {
public:
    QRegion painted;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            painted += static_cast<QPaintEvent*>(event)->region();
        }
        return false;
    }
};

// The laid-out screen in its window: while nothing but the blinking markers and the countdown
// moves, nothing else is repainted (no timer repaints an item that did not change).
class StillScreenTest : public CycleFixture {
protected:
    void SetUp() override {
        CycleFixture::SetUp();
        view->resize(static_cast<int>(StageView::kDefaultWidth), static_cast<int>(StageView::kDefaultHeight));
        view->show();
        run(1);
    }
    // `seconds` of virtual time frame by frame, Qt painting what each frame changed.
    void run(int seconds) {
        for (int frame = 0; frame < seconds * FrameTicker::kFramesPerSecond; ++frame) {
            test.scheduler.advance(1000 / FrameTicker::kFramesPerSecond);
            for (int round = 0; round < 3; ++round) {
                QCoreApplication::processEvents();
            }
        }
    }
    QRegion paintedOver(int seconds) {
        PaintRecorder recorder;
        view->viewport()->installEventFilter(&recorder);
        run(seconds);
        view->viewport()->removeEventFilter(&recorder);
        return recorder.painted;
    }
    // Where an item and its children lie on the window, with the margin Qt repaints around
    // antialiased art.
    QRegion onWindow(const QGraphicsItem* item) const {
        if (item == nullptr) {
            return {};
        }
        const QRectF area = item->mapRectToScene(item->boundingRect() | item->childrenBoundingRect());
        return view->mapFromScene(area).boundingRect().adjusted(-3, -3, 3, 3);
    }
    QRegion markers() const {
        QRegion area;
        for (BetSpots* table : {shell->betSpotsMC, shell->betSpotsZoomInMC}) {
            area += onWindow(table->placeBetsBlink());
            area += onWindow(table->gameProgressBlink());
        }
        return area;
    }
};

TEST_F(StillScreenTest, BetweenGamesOnlyTheBlinkingMarkerIsRepainted) {
    const QRegion painted = paintedOver(5);
    EXPECT_FALSE(painted.isEmpty());  // the marker blinks
    EXPECT_TRUE(painted.subtracted(markers()).isEmpty())
        << "repainted outside the markers: " << painted.subtracted(markers()).boundingRect().x() << ","
        << painted.subtracted(markers()).boundingRect().y();
}

TEST_F(StillScreenTest, WhileBettingRunsOnlyTheCountdownAndTheMarkersAreRepainted) {
    openGame(1, 30);
    run(1);
    const QRegion painted = paintedOver(5);
    const QRegion moving = markers() + onWindow(shell->gameStatusMC->timerMC());
    EXPECT_FALSE(painted.subtracted(markers()).isEmpty());  // the countdown went down
    EXPECT_TRUE(painted.subtracted(moving).isEmpty())
        << "repainted outside what moves: " << painted.subtracted(moving).boundingRect().x() << ","
        << painted.subtracted(moving).boundingRect().y();
}

}  // namespace
}  // namespace roulette::test
