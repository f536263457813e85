#pragma once

// The windows that open over the table (help, game history, statistics, favourites, the table
// limits' list, the summary after a return), each opened as the player or the shell opens it,
// on a laid-out shell of either variant.
#include "display/cycle/TableCases.h"

#include "app/MobileFavourites.h"
#include "tables/MissedGamesSummary.h"
#include "tables/MobileGameHistory.h"
#include "tables/MobileHelp.h"
#include "tables/MobileStatistics.h"
#include "tables/SummaryPanel.h"
#include "tables/TableLimits.h"

#include <QImage>
#include <QPainter>

#include <functional>
#include <string>
#include <vector>

namespace roulette::test {

// The windows of a shell of either variant in reach.
template <class Shell>
class WindowsOf : public Shell {
public:
    using Shell::betSpotsMC;
    using Shell::betSpotsZoomInMC;
    using Shell::gameHistoryMC;
    using Shell::gameStatusMC;
    using Shell::helpMC;
    using Shell::Shell;
    using Shell::stageRoot;
    using Shell::statisticsMC;
    using Shell::summaryMC;
    using Shell::tableLimitsMC;
};

struct Window {
    const char* name;
    // Opens the window and gives the clip that shows it.
    std::function<Clip*()> open;
};

class WindowShell : public VariantShell {
protected:
    using Windows = WindowsOf<RouletteMobile>;

    void beforeLayout() override {
        VariantShell::beforeLayout();
        documents["/cgibin/roulette/history.jsp"] =
            "<history><game id=\"g1\" result=\"17\" bet=\"10\" win=\"0\"/></history>";
    }
    RouletteMobile& layOut() override { return layOutAs<WindowsOf>(); }
    template <class Member>
    auto* part(Member member) {
        if (GetParam().variant == Variant::Android) {
            return static_cast<WindowsOf<RouletteMobileAndroid>&>(*client).*member;
        }
        return static_cast<WindowsOf<RouletteMobile>&>(*client).*member;
    }
    // The stage as drawn now, in the scene's units (those of the stage).
    QImage render() {
        settle();
        QGraphicsScene& scene = *view->scene();
        const QRectF area(0, 0, GlobalConfig::STAGE_WIDTH, GlobalConfig::STAGE_HEIGHT);
        QImage picture(area.size().toSize(), QImage::Format_ARGB32);
        picture.fill(Qt::black);
        QPainter painter(&picture);
        scene.render(&painter, area, area);
        return picture;
    }
    std::vector<Window> windows() {
        return {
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
    }
};

inline const auto kBothVariants =
    testing::Values(Case{Variant::Tablet, Table::Main}, Case{Variant::Android, Table::Main});

inline std::string variantName(const testing::TestParamInfo<Case>& variant) {
    return variant.param.variant == Variant::Android ? "android" : "tablet";
}

}  // namespace roulette::test
