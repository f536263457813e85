#include "games/MobileTaskBar.h"

#include "display/TextField.h"
#include "platform/EventDispatcher.h"

#include "BarsFixture.h"

#include <QApplication>
#include <QGraphicsTextItem>
#include <QImage>
#include <QPixmap>
#include <QTextDocument>

namespace roulette::test {
namespace {

constexpr double kScreenScale = 0.9375;

// The task bar as the window shows it, scaled to the screen, drawn through the view after a
// first paint, so that what each readout draws comes from the picture the window keeps of it.
class TaskBarOnScreen : public BarsFixture {
protected:
    void SetUp() override {
        BarsFixture::SetUp();
        view.scale(kScreenScale, kScreenScale);
        bar = new MobileTaskBar(services);
        scene.addItem(bar);
        bar->setY(1024 - bar->height());
        bar->initialize();
        static_cast<void>(shown());
    }

    [[nodiscard]] QImage shown() { return windowPicture(view); }
    // Pixels of a readout's text colour (yellow titles, white values) in its field's area.
    [[nodiscard]] int inked(const QImage& image, const char* path) const {
        const auto* field = bar->child<TextField>(QString::fromLatin1(path));
        return inkedPixels(image, view, *field, QColor::fromRgb(static_cast<QRgb>(field->format().color)), 120);
    }

    MobileTaskBar* bar = nullptr;
};

TEST_F(TaskBarOnScreen, TitlesWithTheCurrencyAndTheNewAmountsAreDrawn) {
    setBalanceDocument({{"balance", "1000"}, {"currency_code", "\xE2\x82\xAC"}});
    GameState::state(GameState::BETS_OPEN);
    bar->updateBalance();
    bar->updateBet(20);
    bar->GameID("2");
    ASSERT_EQ(bar->balanceTitle(), "BALANCE (\xE2\x82\xAC)");
    const QImage image = shown();
    for (const char* path : {"balanceMC.title", "balanceMC.value", "betMC.title", "betMC.value", "gameidMC.value"}) {
        EXPECT_GT(inked(image, path), 10) << path;
    }
}

TEST_F(TaskBarOnScreen, TitlesFitTheirPanelsOnOneLine) {
    setBalanceDocument({{"balance", "1000"}, {"currency_code", "EUR"}});
    bar->updateBalance();
    for (const char* panel : {"balanceMC", "betMC", "gameidMC"}) {
        const QString name = QString::fromLatin1(panel);
        const auto* title = bar->child<TextField>(name + ".title");
        const auto* background = bar->child<Clip>(name + ".bg");
        const QRectF drawn = title->mapRectToScene(QRectF(0, 0, title->textItem().document()->idealWidth(), 0));
        EXPECT_LE(drawn.right(), background->sceneBoundingRect().right()) << panel;
        EXPECT_EQ(title->textItem().document()->lineCount(), 1) << panel;
    }
}

}  // namespace
}  // namespace roulette::test
