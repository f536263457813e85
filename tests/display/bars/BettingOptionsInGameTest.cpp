// The betting options bar in the window through a betting round of the whole client.
#include "display/cycle/CycleFixture.h"

#include "display/TextField.h"
#include "games/MobileBettingOptions.h"

#include <QApplication>
#include <QImage>
#include <QPixmap>

namespace roulette::test {
namespace {

// Shrinks the 768 × 1024 stage to a 720 × 960 window, so the label is drawn scaled, not pixel for
// pixel.
constexpr double kScreenScale = 0.9375;
constexpr int kStraight17 = 20;

class BettingOptionsInGame : public CycleFixture {
protected:
    void beforeLayout() override {
        // The texts go in before the closing tag, so the document stays well formed; this has to
        // happen before the layout reads them.
        std::string& texts = documents["/player/games/languages/en.xml"];
        texts.insert(texts.rfind("</language>"), "<rebet>REPEAT</rebet><doublebet>DOUBLE</doublebet><undo>UNDO</undo>");
    }
    void SetUp() override {
        CycleFixture::SetUp();
        view->resize(static_cast<int>(768 * kScreenScale), static_cast<int>(1024 * kScreenScale));
        view->show();
        static_cast<void>(shown());
    }

    [[nodiscard]] QImage shown() {
        QApplication::processEvents();
        return view->viewport()->grab().toImage();
    }
    // Dark pixels of a label's text inside the button's label area in the window.
    [[nodiscard]] int inked(const QImage& image, const Clip& button) const {
        const auto* label = button.child<TextField>(QStringLiteral("label"));
        // Cut to the picture, so pixelColor() is never asked for a point outside it.
        const QRect area =
            view->mapFromScene(label->mapRectToScene(label->childrenBoundingRect())).boundingRect() & image.rect();
        int count = 0;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) {
                const QColor pixel = image.pixelColor(x, y);
                // The channels add up to at most 765; below 150 means nearly black, so 50, 50, 49
                // counts and 50, 50, 50 does not.
                count += pixel.red() + pixel.green() + pixel.blue() < 150 ? 1 : 0;
            }
        }
        return count;
    }
};

// The window is painted once before the bet, so a label picture cached while undo was closed would
// still show in the second grab and fail the count.
TEST_F(BettingOptionsInGame, UndoShowsItsLabelOnceAChipIsOnTheTable) {
    openGame(7);
    test.scheduler.advance(300);
    ASSERT_TRUE(shell->bettingOptionsMC->isVisible());
    static_cast<void>(shown());
    bet(kStraight17, 5);
    ASSERT_TRUE(MobileBettingOptions::open(*shell->bettingOptionsMC->undoMC()));
    const QImage image = shown();
    EXPECT_GT(inked(image, *shell->bettingOptionsMC->undoMC()), 20) << "UNDO";
}

}  // namespace
}  // namespace roulette::test
