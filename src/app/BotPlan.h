#pragma once

#include "tables/CalledBets.h"

#include <optional>
#include <string>
#include <vector>

namespace roulette {

// A bet plan for the bot: one action per line, run in order each time betting opens.
//
//   chip VALUE   pick the chip worth VALUE          tap NAME   a spot "bs20" or racetrack area "nb0"
//   repeat       the repeat button                  double     the double button
//   undo         the undo button                    racetrack  the racetrack toggle
//   zoom         the arrow of the table in front    shake      a shake of the device
//   wait MS      a pause of MS milliseconds         stats      the task bar's statistics button
//   special jeuzero | special finale D | special cheval A/B
//                a called bet: jeu zéro, finale en plein on digit D, finale à cheval on A/B
//   neighbours N the count of the racetrack's neighbour bets, 1 to 9 on each side
//   save NAME    the favourites window: the main table's stakes saved as NAME (replacing one)
//   favourite NAME  the favourites window: the favourite NAME placed on the table in front
//
// A spot and a racetrack area are named by their index, not by a number on them: "bs20" and
// "nb20" are both 17; "nb2" is 0, "nb4" to "nb39" are 1 to 36, and "nb0", "nb1" and "nb3" are
// the tiers, orphelins and voisins du zéro. Where the racetrack is a panel of buttons (the phone),
// a sector's tap reaches its button and a number's its straight-up spot, which then places the
// neighbour bet.
//
// A line may start with "N:" (N from 1) to run only in the N-th game of the run. Blank lines
// and lines starting with "#" are ignored. Anything else is an error naming its line.
class BotPlan {
public:
    enum class Kind {
        Chip,
        Tap,
        Repeat,
        Double,
        Undo,
        Racetrack,
        Zoom,
        Shake,
        Wait,
        Special,
        Neighbours,
        Save,
        Favourite,
        Stats
    };
    struct Action {
        Kind kind = Kind::Wait;
        std::string name;         // tap: the spot or area; save, favourite: the favourite
        double value = 0;         // chip: its value
        int waitMs = 0;           // wait
        CalledBet special;        // special: the bet, valid by CalledBets
        int count = 0;            // neighbours: 1 to 9
        std::optional<int> game;  // only in this game of the run
        int line = 0;
    };
    struct Parsed {
        std::vector<Action> actions;
        std::string error;  // "line N: ..." when the plan is not valid; then `actions` is empty
    };

    [[nodiscard]] static Parsed parse(const std::string& text);
    // The actions of the `game`-th game (1 for the first), in plan order.
    [[nodiscard]] static std::vector<Action> forGame(const std::vector<Action>& plan, int game);
};

}  // namespace roulette
