#include "games/MobileTaskBar.h"

#include "display/TextField.h"
#include "platform/EventDispatcher.h"
#include "utilities/GlobalConfig.h"

#include "BarsFixture.h"

#include <QApplication>
#include <QGraphicsTextItem>
#include <QImage>
#include <QPixmap>
#include <QTextDocument>

#include <algorithm>
#include <map>
#include <string>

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

// The bar of both variants, with and without the statistics button: every button lies inside the
// bar and clear of the readouts, and every title with its currency fits its readout on one line.
struct BarCase {
    const char* name;
    bool tall;  // the phone's bar, 480 × 160, in free play
    const char* features;
};

class TaskBarLayouts : public BarsFixture, public testing::WithParamInterface<BarCase> {
protected:
    // The case's bar, initialised; the phone plays for free only, without the cashier, the
    // tablet's real play shows it.
    MobileTaskBar* makeBar() {
        GlobalConfig::FEATURES = GetParam().features;
        GlobalConfig::FREE_PLAY = GetParam().tall;
        auto* bar = new MobileTaskBar(services);
        scene.addItem(bar);
        if (GetParam().tall) {
            bar->layOutTall(width, 160);
        }
        bar->initialize();
        return bar;
    }
    static QRectF areaOf(const Clip& control) {
        return control.sceneBoundingRect() | control.mapRectToScene(control.childrenBoundingRect());
    }
    const double width = GetParam().tall ? 480 : 768;
};

TEST_P(TaskBarLayouts, ButtonsAndTitlesFitBesideEachOther) {
    setBalanceDocument({{"balance", "1000"}, {"currency_code", "EUR"}});
    MobileTaskBar* bar = makeBar();
    bar->updateBalance();
    EXPECT_EQ(bar->child<Clip>("statistics") != nullptr, std::string(GetParam().features).empty() == false);
    double readoutsEnd = 0;
    for (const char* panel : {"balanceMC", "betMC", "gameidMC"}) {
        const QString name = QString::fromLatin1(panel);
        const auto* title = bar->child<TextField>(name + ".title");
        const QRectF background = bar->child<Clip>(name + ".bg")->sceneBoundingRect();
        const QRectF drawn = title->mapRectToScene(QRectF(0, 0, title->textItem().document()->idealWidth(), 0));
        EXPECT_LE(drawn.right(), background.right()) << panel;
        EXPECT_EQ(title->textItem().document()->lineCount(), 1) << panel;
        readoutsEnd = std::max(readoutsEnd, background.right());
    }
    for (const char* button : {"statistics", "history", "help", "cashier"}) {
        const Clip* control = bar->child<Clip>(QString::fromLatin1(button));
        if (control == nullptr || !control->isVisible()) {
            continue;
        }
        const QRectF area = areaOf(*control);
        EXPECT_GT(area.left(), readoutsEnd) << button;
        EXPECT_LE(area.right(), width) << button;
        EXPECT_GE(area.width(), 48) << button;
    }
}

// Buttons hidden (by the two-finger tap) keep their room while the titles change, and come back
// where they were: the cashier only where the player has it.
TEST_P(TaskBarLayouts, HiddenButtonsComeBackInTheirPlaces) {
    setBalanceDocument({{"balance", "1000"}});
    MobileTaskBar* bar = makeBar();
    bar->updateBalance();
    std::map<std::string, QRectF> before;
    for (const char* button : {"statistics", "history", "help", "cashier"}) {
        if (const Clip* control = bar->child<Clip>(QString::fromLatin1(button))) {
            before[button] = areaOf(*control);
        }
    }
    bar->showButtons(false);
    setBalanceDocument({{"balance", "1000"}, {"currency_code", "EUR"}});
    bar->updateBalance();  // longer titles: the tall bar shares its width again
    bar->showButtons(true);
    const QRectF balance = bar->child<Clip>("balanceMC.bg")->sceneBoundingRect();
    const QRectF gameNumber = bar->child<Clip>("gameidMC.bg")->sceneBoundingRect();
    for (const auto& [button, area] : before) {
        const Clip* control = bar->child<Clip>(QString::fromStdString(button));
        EXPECT_EQ(control->isVisible(), button != "cashier" || !GetParam().tall) << button;
        EXPECT_EQ(areaOf(*control), area) << button;
        EXPECT_FALSE(control->isVisible() && areaOf(*control).intersects(balance | gameNumber)) << button;
    }
}

INSTANTIATE_TEST_SUITE_P(Variants, TaskBarLayouts,
                         testing::Values(BarCase{"TabletWithStatistics", false, "statistics"},
                                         BarCase{"TabletWithout", false, ""},
                                         BarCase{"PhoneWithStatistics", true, "statistics"},
                                         BarCase{"PhoneWithout", true, ""}),
                         [](const testing::TestParamInfo<BarCase>& each) { return std::string(each.param.name); });

}  // namespace
}  // namespace roulette::test
