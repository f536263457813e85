// One modal at a time: a popup that comes up over an open window (help, game history,
// statistics, favourites, the table limits' list, the summary after a return) puts that window
// away, so that the window's text never shows through the popup's backdrop, on both variants.
#include "display/cycle/TableCases.h"

#include "app/MobileFavourites.h"
#include "tables/MissedGamesSummary.h"
#include "tables/MobileGameHistory.h"
#include "tables/MobileHelp.h"
#include "tables/MobileStatistics.h"
#include "tables/SummaryPanel.h"
#include "tables/TableLimits.h"
#include "ui/PopupWindow.h"

#include <QImage>
#include <QPainter>

#include <cstdlib>
#include <functional>
#include <string>

namespace roulette::test {
namespace {

// The windows of a shell of either variant in reach.
template <class Shell>
class WindowsOf : public Shell {
public:
    using Shell::gameHistoryMC;
    using Shell::helpMC;
    using Shell::Shell;
    using Shell::statisticsMC;
    using Shell::summaryMC;
    using Shell::tableLimitsMC;
};

struct Window {
    const char* name;
    // Opens the window as the player (or the shell) does and gives the clip that shows it.
    std::function<Clip*()> open;
};

template <class Shell>
WindowsOf<Shell>& windows(RouletteMobile& shell) {
    return static_cast<WindowsOf<Shell>&>(shell);
}

class OneModal : public VariantShell {
protected:
    void beforeLayout() override {
        VariantShell::beforeLayout();
        documents["/cgibin/roulette/history.jsp"] =
            "<history><game id=\"g1\" result=\"17\" bet=\"10\" win=\"0\"/></history>";
    }
    RouletteMobile& layOut() override {
        view = std::make_unique<StageView>(test.frames);
        if (GetParam().variant == Variant::Android) {
            client = std::make_unique<WindowsOf<RouletteMobileAndroid>>(platform, *view);
        } else {
            client = std::make_unique<WindowsOf<RouletteMobile>>(platform, *view);
        }
        view->resize(768, 1024);
        view->show();
        client->startScreen().chooseFreePlay();
        settle();
        return *client;
    }
    template <class Member>
    auto* part(Member member) {
        if (GetParam().variant == Variant::Android) {
            return windows<RouletteMobileAndroid>(*client).*member;
        }
        return windows<RouletteMobile>(*client).*member;
    }
    QImage render() {
        settle();
        QGraphicsScene& scene = *view->scene();
        const QRectF stageArea(0, 0, GlobalConfig::STAGE_WIDTH, GlobalConfig::STAGE_HEIGHT);
        QImage picture(stageArea.size().toSize(), QImage::Format_ARGB32);
        picture.fill(Qt::black);
        QPainter painter(&picture);
        scene.render(&painter, stageArea, stageArea);
        return picture;
    }
};

// Pixels of the stage outside `popupBox` that differ between two pictures by more than a
// faint shade (the sum of the three channel differences over 24).
int differingPixels(const QImage& a, const QImage& b, const QRectF& within, const QRectF& popupBox) {
    int count = 0;
    const QRect area = within.toAlignedRect() & a.rect();
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (popupBox.contains(x, y)) {
                continue;
            }
            const QColor p = a.pixelColor(x, y);
            const QColor q = b.pixelColor(x, y);
            count += std::abs(p.red() - q.red()) + std::abs(p.green() - q.green()) + std::abs(p.blue() - q.blue()) > 24
                         ? 1
                         : 0;
        }
    }
    return count;
}

TEST_P(OneModal, APopupPutsEveryOpenWindowAwayAndNothingOfItShowsThrough) {
    using Windows = WindowsOf<RouletteMobile>;
    const Window windowsToOpen[] = {
        {"help",
         [this]() -> Clip* {
             part(&Windows::helpMC)->showHelp();
             return part(&Windows::helpMC);
         }},
        {"history",
         [this]() -> Clip* {
             part(&Windows::gameHistoryMC)->showHistory();
             return part(&Windows::gameHistoryMC);
         }},
        {"statistics",
         [this]() -> Clip* {
             part(&Windows::statisticsMC)->showStatistics();
             return part(&Windows::statisticsMC);
         }},
        {"favourites",
         [this]() -> Clip* {
             client->favourites()->showFavourites();
             return client->favourites();
         }},
        {"limits",
         [this]() -> Clip* {
             part(&Windows::tableLimitsMC)->showAllLimits();
             return part(&Windows::tableLimitsMC)->limitsPopup();
         }},
        {"summary",
         [this]() -> Clip* {
             MissedGames missed;
             missed.results = {{"r1", 17}, {"r2", 0}};
             missed.balanceBefore = "100";
             missed.balanceAfter = "100";
             part(&Windows::summaryMC)->show(missed);
             return part(&Windows::summaryMC);
         }},
    };
    const std::string message = "The table is closed. Tap OK and choose another table.";
    client->popup().showError("Error (#id#)", message, "1004");
    const QImage alone = render();
    const Clip& box = *client->popup().child<Clip>("window");
    const QRectF popupBox = box.mapRectToScene(box.boundingRect() | box.childrenBoundingRect());
    client->popup().popupClose();

    for (const Window& window : windowsToOpen) {
        SCOPED_TRACE(window.name);
        Clip* shown = window.open();
        settle();
        ASSERT_NE(shown, nullptr);
        ASSERT_TRUE(shown->isVisible());
        const QRectF area = shown->mapRectToScene(shown->boundingRect() | shown->childrenBoundingRect());
        client->popup().showError("Error (#id#)", message, "1004");
        const QImage over = render();
        EXPECT_FALSE(shown->isVisible());
        EXPECT_EQ(differingPixels(alone, over, area, popupBox), 0);
        client->popup().popupClose();
        EXPECT_FALSE(shown->isVisible()) << "put away, not hidden for the popup's time only";
    }
}

INSTANTIATE_TEST_SUITE_P(Variants, OneModal,
                         testing::Values(Case{Variant::Tablet, Table::Main}, Case{Variant::Android, Table::Main}),
                         [](const testing::TestParamInfo<Case>& variant) {
                             return std::string(variant.param.variant == Variant::Android ? "android" : "tablet");
                         });

}  // namespace
}  // namespace roulette::test
