#include "app/BotPlayer.h"

#include "app/FavouriteQuestion.h"
#include "app/MobileFavourites.h"
#include "app/RouletteMobile.h"
#include "app/ZoomedTablePages.h"
#include "display/Clip.h"
#include "display/PointerRouter.h"
#include "games/BetSpot.h"
#include "games/BetSpots.h"
#include "games/CalledBetsBar.h"
#include "games/ChipGraphic.h"
#include "games/FavouriteBets.h"
#include "games/MobileBettingOptions.h"
#include "games/MobileChips.h"
#include "games/MobileTaskBar.h"
#include "login/InputField.h"
#include "platform/Device.h"
#include "platform/Platform.h"
#include "platform/Timer.h"
#include "tables/BetSpotCatalogue.h"
#include "ui/PopupWindow.h"
#include "utilities/Debug.h"
#include "utilities/Utils.h"

#include <QApplication>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QMouseEvent>
#include <QPainterPath>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace roulette {

namespace {

void sendMouse(QGraphicsView& view, QEvent::Type type, QPointF scenePos, Qt::MouseButtons buttons) {
    const QPointF local = view.mapFromScene(scenePos);
    const QPointF global = view.viewport()->mapToGlobal(local);
    QMouseEvent event(type, local, global, Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(view.viewport(), &event);
}

constexpr double kOffStage = 100;

bool shown(const QGraphicsItem* item) {
    return item != nullptr && item->isVisible();
}

// The names from the stage down to the item, "stage.zoomMask.betSpotsZoomInMC.neighbourBetsMC.nb17",
// so that a trace tells which of two alike items (the two tables' racetracks) a touch reached.
std::string pathOf(const QGraphicsItem* item) {
    if (item == nullptr) {
        return "nothing";
    }
    QStringList names;
    for (; item != nullptr; item = item->parentItem()) {
        if (const QString name = Clip::nameOf(*item); !name.isEmpty()) {
            names.prepend(name);
        }
    }
    return names.join('.').toStdString();
}

// The spot a tap names, or -1 for another target: "bsK" is spot K, and so is the racetrack's
// area "nbK" of a number, whose straight-up spot the tap reaches where the racetrack is a panel.
int spotOf(const BotPlan::Action& action) {
    if (action.kind != BotPlan::Kind::Tap) {
        return -1;
    }
    const int index = static_cast<int>(Utils::toNumber(action.name.substr(2)));
    if (action.name.rfind("bs", 0) == 0 ||
        (action.name.rfind("nb", 0) == 0 && BetSpotCatalogue::numberOfStraight(index))) {
        return index;
    }
    return -1;
}

}  // namespace

BotPlayer::BotPlayer(RouletteMobile& app, QGraphicsView& window, Platform& services,
                     std::vector<BotPlan::Action> actions)
    : shell(app), view(window), platform(services), plan(std::move(actions)) {}

void BotPlayer::bettingOpened(int game) {
    gameLifetime = std::make_unique<Lifetime>();  // drops the steps still due from an earlier game
    pending = BotPlan::forGame(plan, game);
    position = 0;
    Debug::log("BOT: game " + std::to_string(game) + ", " + std::to_string(pending.size()) + " actions");
    next();
}

void BotPlayer::next() {
    if (position >= pending.size()) {
        return;
    }
    const BotPlan::Action& action = pending[position];
    const int wait = kPauseMs + (action.kind == BotPlan::Kind::Wait ? action.waitMs : 0);
    delayCall(platform.scheduler, Milliseconds(wait), gameLifetime->token(), [this] {
        // An action that first had to bring the betting table in front runs again after the pause.
        if (!comingInFront && bringBettingTable(pending[position])) {
            comingInFront = true;
        } else {
            comingInFront = false;
            perform(pending[position]);
            ++position;
        }
        next();
    });
}

bool BotPlayer::bringBettingTable(const BotPlan::Action& action) {
    ZoomedTablePages* pages = shell.zoomedPages();
    const bool onTables = action.kind == BotPlan::Kind::Tap || action.kind == BotPlan::Kind::Special ||
                          action.kind == BotPlan::Kind::Neighbours || action.kind == BotPlan::Kind::Zoom;
    if (pages == nullptr || !onTables || shell.popup().showing()) {
        return false;
    }
    const bool mainInFront = shell.overviewPart(0)->parentItem() == &shell.tableInFront();
    const int spot = spotOf(action);
    const int page = spot >= 0 ? std::max(pages->pageOf(spot), 0) : std::max(pages->page(), 0);
    if (mainInFront && action.kind != BotPlan::Kind::Zoom) {
        return tap(shell.overviewPart(page), "the main table's half to " + action.name);
    }
    if (!mainInFront && spot >= 0 && pages->page() != ZoomedTablePages::kWhole && page != pages->page()) {
        (void)tap(shell.pageButton(), "the page of " + action.name);
    }
    return false;
}

void BotPlayer::perform(const BotPlan::Action& action) {
    ++ran;
    // A popup covers the table as it would for a player, who closes it with OK first.
    // The popup closes as the finger goes down; the finger is lifted off the stage, because a
    // bet spot takes a chip from a finger lifted over it.
    if (PopupWindow& popup = shell.popup(); popup.showing()) {
        (void)tap(popup.child<Clip>(QStringLiteral("window.okBtn")), "OK of the popup", Lift::OffStage);
    }
    BetSpots& table = shell.tableInFront();
    MobileBettingOptions& options = shell.bettingOptions();
    switch (action.kind) {
        case BotPlan::Kind::Chip: {
            MobileChips& chips = shell.chips();
            const auto& values = chips.chipsArray();
            for (std::size_t i = 0; i < values.size(); ++i) {
                if (std::abs(Utils::toNumber(values[i]) - action.value) < 1e-9) {
                    (void)tap(chips.chip(static_cast<int>(i) + 1), "chip " + values[i]);
                    return;
                }
            }
            Debug::log("BOT: line " + std::to_string(action.line) + ": no chip worth " +
                       Utils::shortestDecimal(action.value));
            return;
        }
        case BotPlan::Kind::Tap: {
            QGraphicsItem* target = nullptr;
            const int number = static_cast<int>(Utils::toNumber(action.name.substr(2)));
            if (action.name.rfind("bs", 0) == 0) {
                target = table.spot(number);
            } else if (Clip* racetrack = table.racetrack(); shown(racetrack)) {
                target = racetrack->child<Clip>(QString::fromStdString(action.name));
            } else if (table.neighbourMode()) {
                // The racetrack as a panel: its sectors are buttons, its numbers the page's.
                Clip* sector = table.calledBetsBar()->button(QString::fromStdString(action.name));
                target = sector != nullptr ? sector : table.spot(number);
            }
            (void)tap(target, action.name);
            return;
        }
        case BotPlan::Kind::Repeat:
            (void)tap(options.repeatMC(), "repeat");
            return;
        case BotPlan::Kind::Double:
            (void)tap(options.doubleBetMC(), "double");
            return;
        case BotPlan::Kind::Undo:
            (void)tap(options.undoMC(), "undo");
            return;
        case BotPlan::Kind::Racetrack:
            (void)tap(options.nsMC(), "racetrack");
            return;
        case BotPlan::Kind::Zoom:
            // Where the main table's halves take the arrow's place, the one of the page shown.
            if (Clip* arrow = table.panelArrowbtn(); !shown(arrow) && shell.zoomedPages() != nullptr) {
                (void)tap(shell.overviewPart(std::max(shell.zoomedPages()->page(), 0)), "zoom");
            } else {
                (void)tap(arrow, "zoom");
            }
            return;
        case BotPlan::Kind::Shake:
            shake();
            return;
        case BotPlan::Kind::Stats:
            (void)tap(shell.taskBar().child<Clip>(QStringLiteral("statistics")), "stats");
            return;
        case BotPlan::Kind::Wait:
            return;
        case BotPlan::Kind::Special:
        case BotPlan::Kind::Neighbours:
            useCalledBets(action);
            return;
        case BotPlan::Kind::Save:
        case BotPlan::Kind::Favourite:
            useFavourites(action);
            return;
    }
}

// Places a called bet or sets the neighbour count with the buttons shown beside the racetrack
// of the table in front, as the player would: the racetrack is brought up first with its
// button when it is down, and put down again after.
void BotPlayer::useCalledBets(const BotPlan::Action& action) {
    BetSpots& table = shell.tableInFront();
    CalledBetsBar* bar = table.calledBetsBar();
    if (bar == nullptr) {
        Debug::log("BOT: called bets are switched off");
        return;
    }
    MobileBettingOptions& options = shell.bettingOptions();
    const bool wasShown = bar->isVisible();
    if (!wasShown) {
        (void)tap(options.nsMC(), "racetrack");
    }
    if (action.kind == BotPlan::Kind::Neighbours) {
        const int wanted = std::clamp(action.count, CalledBets::kMinNeighbours, CalledBets::kMaxNeighbours);
        while (bar->isVisible() && bar->shownCount() != wanted) {
            const bool more = bar->shownCount() < wanted;
            if (!tap(bar->button(more ? QStringLiteral("more") : QStringLiteral("less")), more ? "more" : "less")) {
                break;
            }
        }
    } else {
        const CalledBet& bet = action.special;
        QString name = QStringLiteral("jeuZero");
        if (bet.kind == CalledBet::Kind::FinaleEnPlein) {
            if (!bar->finalesOpen()) {
                (void)tap(bar->button(QStringLiteral("finales")), "finales");
            }
            name = QStringLiteral("finale%1").arg(bet.first);
        } else if (bet.kind == CalledBet::Kind::FinaleACheval) {
            if (!bar->chevalOpen()) {
                (void)tap(bar->button(QStringLiteral("cheval")), "à cheval");
            }
            name =
                QStringLiteral("cheval%1%2").arg(std::min(bet.first, bet.second)).arg(std::max(bet.first, bet.second));
        }
        (void)tap(bar->button(name), "special " + name.toStdString());
    }
    if (!wasShown && bar->isVisible()) {
        (void)tap(options.nsMC(), "racetrack");
    }
}

// Opens the favourites' window with its button and saves or places the favourite named, as
// the player would: typing the name and pressing SAVE (and YES to a replace), or touching the
// favourite's row; the window is closed again when it stays open.
void BotPlayer::useFavourites(const BotPlan::Action& action) {
    MobileFavourites* window = shell.favourites();
    if (window == nullptr || shell.favouritesButton() == nullptr) {
        Debug::log("BOT: favourites are switched off");
        return;
    }
    if (!window->isVisible()) {
        (void)tap(shell.favouritesButton(), "favourites");
    }
    if (action.kind == BotPlan::Kind::Save) {
        window->nameInput().setText(QString::fromStdString(action.name));
        (void)tap(&window->saveButton(), "save " + action.name);
        if (window->question().asking()) {
            (void)tap(window->question().yesButton(), "yes, replace " + action.name);
        }
    } else {
        const auto& list = window->store().list();
        const auto named = std::find_if(list.begin(), list.end(), [&action](const Favourite& favourite) {
            return FavouriteBets::sameName(favourite.name, action.name);
        });
        Clip* row = named == list.end() ? nullptr : window->row(static_cast<int>(named - list.begin()) + 1);
        if (row == nullptr) {
            Debug::log("BOT: no favourite named " + action.name);
        } else {
            (void)tap(row->child<Clip>(QStringLiteral("bg")), "favourite " + action.name);
        }
    }
    if (window->isVisible()) {
        (void)tap(&window->closeButton(), "close the favourites");
    }
}

// The middle of what the item draws, or where that falls outside its shapes (an area on the
// curve of the racetrack), the point of its shapes nearest to the middle, so that a tap lands on
// the item itself and not on a neighbour.
QPointF BotPlayer::pointOn(const QGraphicsItem& item) {
    const QRectF area = item.boundingRect() | item.childrenBoundingRect();
    QPainterPath drawn = item.shape();
    for (const QGraphicsItem* child : item.childItems()) {
        drawn |= item.mapFromItem(child, child->shape());
    }
    const QPointF middle = area.center();
    if (drawn.isEmpty() || drawn.contains(middle)) {
        return middle;
    }
    constexpr int kSteps = 24;
    QPointF best = middle;
    double bestDistance = -1;
    for (int i = 0; i <= kSteps; ++i) {
        for (int j = 0; j <= kSteps; ++j) {
            const QPointF p(area.left() + area.width() * i / kSteps, area.top() + area.height() * j / kSteps);
            const QPointF d = p - middle;
            const double distance = d.x() * d.x() + d.y() * d.y();
            if (drawn.contains(p) && (bestDistance < 0 || distance < bestDistance)) {
                best = p;
                bestDistance = distance;
            }
        }
    }
    return best;
}

bool BotPlayer::tap(QGraphicsItem* item, const std::string& what, Lift lift) {
    if (!shown(item)) {
        Debug::log("BOT: " + what + " is not on the screen");
        return false;
    }
    const QPointF at = item->mapToScene(pointOn(*item));
    // What takes the touch (a clip at opacity 0 too, as a racetrack area is), and what is drawn there.
    std::string landing;
    std::string under;
    if (view.scene() != nullptr) {
        const Clip* reached = PointerRouter::hitTest(*view.scene(), at).target;
        landing =
            " on " + pathOf(reached) + (reached == item || item->isAncestorOf(reached) ? "" : ", which covers it,");
        for (QGraphicsItem* hit : view.scene()->items(at)) {
            under += ' ';
            under += Clip::nameOf(*hit).toStdString();
        }
    }
    Debug::log("BOT: tap " + what + " at " + std::to_string(at.x()) + "," + std::to_string(at.y()) + landing + " over" +
               under);
    sendMouse(view, QEvent::MouseButtonPress, at, Qt::LeftButton);
    sendMouse(view, QEvent::MouseButtonRelease, lift == Lift::OnTarget ? at : QPointF(-kOffStage, -kOffStage),
              Qt::NoButton);
    return true;
}

void BotPlayer::shake() {
    Debug::log("BOT: shake");
    if (!platform.device.onAccelerometer) {
        return;
    }
    // A rest, a jolt well above the threshold on every axis, and a rest again.
    platform.device.onAccelerometer({0, 0, 0});
    platform.device.onAccelerometer({2, 2, 2});
    platform.device.onAccelerometer({0, 0, 0});
}

}  // namespace roulette
