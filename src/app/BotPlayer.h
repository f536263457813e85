#pragma once

#include "app/BotPlan.h"
#include "platform/Lifetime.h"

#include <QPointF>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

class QGraphicsItem;
class QGraphicsView;

namespace roulette {

class RouletteMobile;
struct Platform;

// Plays a bet plan each time betting opens, through the paths a player's touches take: a
// press and a release on the window at the middle of the target, and accelerometer readings
// for a shake. The actions of one game run in plan order with a pause before each; a target
// that is not there (a spot unknown to the table, a hidden racetrack) is traced and skipped.
// A popup in front is closed with its OK button before an action, as a player would. On the
// phone the bets go on the zoomed table, brought in front and turned to the page that holds
// the spot first.
// A new game abandons what is left of the previous one.
class BotPlayer {
public:
    static constexpr int kPauseMs = 300;  // longer than the zoomed panel's slide

    BotPlayer(RouletteMobile& shell, QGraphicsView& view, Platform& platform, std::vector<BotPlan::Action> plan);
    BotPlayer(const BotPlayer&) = delete;
    BotPlayer& operator=(const BotPlayer&) = delete;

    // Starts the actions of the `game`-th game of the run.
    void bettingOpened(int game);
    // The actions run so far, for tests.
    [[nodiscard]] std::size_t actionsRun() const { return ran; }

private:
    void next();
    void perform(const BotPlan::Action& action);
    // Where the zoomed table is the one offered for betting, an action on a table is taken
    // there, as a player would: from the main table its half that holds the spot brings the
    // zoomed table in (true: the action waits for its slide), and the page button turns to the
    // page that holds the spot.
    bool bringBettingTable(const BotPlan::Action& action);
    enum class Lift { OnTarget, OffStage };
    // False when there is no such item or it is hidden.
    static QPointF pointOn(const QGraphicsItem& item);
    void useCalledBets(const BotPlan::Action& action);
    void useFavourites(const BotPlan::Action& action);
    bool tap(QGraphicsItem* item, const std::string& what, Lift lift = Lift::OnTarget);
    void shake();

    RouletteMobile& shell;
    QGraphicsView& view;
    Platform& platform;
    std::vector<BotPlan::Action> plan;
    std::vector<BotPlan::Action> pending;
    std::size_t position = 0;
    std::size_t ran = 0;
    bool comingInFront = false;  // the action due has brought the betting table in front
    // The steps still due belong to the game they were planned for; a new game ends them.
    std::unique_ptr<Lifetime> gameLifetime;
};

}  // namespace roulette
