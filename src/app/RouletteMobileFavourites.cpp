// The favourite bets' half of RouletteMobile: the window, the button that opens it and the
// tip that says what a favourite could not place.
#include "app/RouletteMobile.h"

#include "app/MobileFavourites.h"
#include "display/ShapeClip.h"
#include "display/TextField.h"
#include "games/BetSpots.h"
#include "games/ChipGraphic.h"
#include "games/FavouriteTexts.h"
#include "games/MobileChips.h"
#include "login/MobileStartup.h"
#include "media/VideoManager.h"
#include "tables/MobileHelp.h"
#include "tables/PanelArt.h"
#include "ui/ToolTip.h"
#include "utilities/Features.h"
#include "utilities/GlobalConfig.h"

#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace roulette {
namespace {

constexpr double kButtonWidth = RouletteMobile::kFavouritesButtonWidth;
constexpr double kButtonHeight = 52;
constexpr double kButtonMargin = RouletteMobile::kFavouritesButtonMargin;
constexpr double kTipMargin = 24;
constexpr double kTipTop = 20;

// A five-pointed star of that outer radius around (cx, cy).
QPainterPath star(double cx, double cy, double radius) {
    QPainterPath path;
    for (int i = 0; i < 10; ++i) {
        const double r = i % 2 == 0 ? radius : radius * 0.45;
        const double angle = -std::numbers::pi / 2 + i * std::numbers::pi / 5;
        const QPointF point(cx + r * std::cos(angle), cy + r * std::sin(angle));
        if (i == 0)
            path.moveTo(point);
        else
            path.lineTo(point);
    }
    path.closeSubpath();
    return path;
}

// The button that opens the favourites: a plate with a gold star over its label.
Clip* makeFavouritesButton() {
    auto* button = new Clip;
    button->setName(QStringLiteral("favouritesBtn"));
    button->addChild(QStringLiteral("bg"),
                     PanelArt::plate(QRectF(0, 0, kButtonWidth, kButtonHeight), QColor(0x22, 0x22, 0x22), 8));
    button->addChild(QStringLiteral("iconMC"),
                     new ShapeClip(star(kButtonWidth / 2, 18, 13), QBrush(QColor(0xd4, 0xaf, 0x37))));
    const TextFormat format{.size = 11, .bold = true, .color = 0xFFFFFF, .align = TextAlign::Center};
    auto* label = button->addChild(QStringLiteral("label"), PanelArt::label(format, kButtonWidth));
    label->setText(QString::fromStdString(FavouriteTexts::get("favouritesbutton")));
    label->setY(33);
    button->setButtonMode(true);
    button->setMouseChildren(false);
    return button;
}

}  // namespace

void RouletteMobile::setupFavourites() {
    if (!Features::enabled(Feature::Favourites)) {
        return;
    }
    favouritesMC = new MobileFavourites(platform, *betSpotsMC, [this]() -> BetSpots& { return tableInFront(); });
    favouritesMC->setName(QStringLiteral("favouritesMC"));
    favouritesBtn = makeFavouritesButton();
    // The button lies over the tables and under the windows; the window under the popups.
    stageRoot->addChild(favouritesBtn->name(), favouritesBtn);
    favouritesBtn->stackBefore(helpMC);
    stageRoot->addChild(favouritesMC->name(), favouritesMC);
    favouritesMC->stackBefore(mobileStartupMC);

    // At the right end of the chip row; above the row when the chips offered reach that far.
    QRectF row;
    const int offered = std::min(static_cast<int>(chipsMC->chipsArray().size()), MobileChips::kChipGraphics);
    for (int n = 1; n <= offered; ++n) {
        const ChipGraphic& chip = *chipsMC->chip(n);
        row |= stageRoot->mapRectFromItem(&chip, chip.boundingRect() | chip.childrenBoundingRect());
    }
    const double x = GlobalConfig::STAGE_WIDTH - kButtonMargin - kButtonWidth;
    double y = row.center().y() - kButtonHeight / 2;
    if (row.right() + kButtonMargin > x) {
        y = row.top() - kButtonMargin - kButtonHeight;
    }
    favouritesBtn->setPos(x, y);

    favouritesBtn->onTap = [this](Clip&) { favouritesMC->showFavourites(); };
    favouritesMC->onPlaced = [this] { betSpotsMC->updateBets(); };
    favouritesMC->onTip = [this](const std::string& text) {
        const double width = (GlobalConfig::STAGE_WIDTH - 2 * kTipMargin) / tooltipMC->scale();
        tooltipMC->hideTip();
        tooltipMC->showTip(QString::fromStdString(text), *videoMC, QStringLiteral("absolute"),
                           QStringLiteral("absolute"), kTipMargin, kTipTop, 0, true, true, width);
    };
}

}  // namespace roulette
