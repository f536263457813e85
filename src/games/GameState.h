#pragma once

#include "platform/EventDispatcher.h"
#include "platform/EventNames.h"
#include "platform/EventParams.h"

namespace roulette {

// The client's one current state code, shared by the whole process, and the name of every
// code. Other parts compare the numbers (betting open is BETS_OPEN <= code < BETS_CLOSED,
// bets not sent is code < SENDING_BETS), so the numbers are fixed.
//
// Writing the state stores the number, any number, and when it differs from the code before,
// then raises kChanged with the new code (argument 0) on the one instance (`getInstance`).
// Writing the current code again raises nothing.
// Only the observer and the screenshot at a state listen: what the panels do never depends on
// the event, they read `state()` when they need it.
class GameState : public EventDispatcher {
public:
    static constexpr const char* kChanged = events::kGameStateChanged;

    static constexpr int INITIALISING = 0;
    static constexpr int NO_GAME = 1;
    static constexpr int BETS_OPEN = 2;
    static constexpr int WAITING_FOR_BETS = 3;
    static constexpr int PLACING_BETS = 4;
    static constexpr int BETS_CLOSING = 5;
    static constexpr int BETS_CLOSED = 6;
    static constexpr int SENDING_BETS = 7;
    static constexpr int BETS_ACCEPTED = 8;
    static constexpr int NOT_ALL_BETS_ACCEPTED = 9;
    static constexpr int BETS_REJECTED = 10;
    static constexpr int WAITING_FOR_DECISION = 11;
    static constexpr int WAITING_FOR_INSURANCE = 12;
    static constexpr int DECISION_CLOSING = 13;
    static constexpr int WAITING_FOR_CARD = 14;
    static constexpr int DEALING = 15;
    static constexpr int DEAL_HIDDEN = 16;
    static constexpr int WAITING_FOR_RESULT = 20;
    static constexpr int CANCELLED = 21;
    static constexpr int SOCKET_FAILURE = 22;
    static constexpr int RESULT = 23;
    static constexpr int GAME_OVER = 24;
    static constexpr int WHEEL_POWERED_OFF = 51;
    static constexpr int WHEEL_SWITCHED_ON = 52;
    static constexpr int NO_BALL_IN_WHEEL = 53;
    static constexpr int BALL_WRONG_DIRECTION = 54;
    static constexpr int SENSOR_BROKEN = 55;
    static constexpr int BALL_LAUNCH_FAILED_RETRYING = 56;
    static constexpr int UNDEFINED_ERROR = 57;
    static constexpr int UNKNOWN_GAME_STATE = 58;
    static constexpr int MOBILE_STARTUP = 101;
    static constexpr int MOBILE_FREE_PLAY = 102;
    static constexpr int MOBILE_REAL_PLAY = 103;
    static constexpr int MOBILE_LOGGED_IN = 104;
    static constexpr int MOBILE_LOGIN_FAILED = 105;

    // The source of kChanged.
    static GameState& getInstance() {
        static GameState instance;
        return instance;
    }

    // The current code; INITIALISING until the first write.
    [[nodiscard]] static int state() { return CURRENT_STATE; }
    // Replaces the current code with any number, known or not, and reports a change.
    static void state(int code) {
        if (code == CURRENT_STATE) {
            return;
        }
        CURRENT_STATE = code;
        getInstance().dispatchEvent(EventParams(kChanged, {code}));
    }

private:
    GameState() = default;

    static inline int CURRENT_STATE = INITIALISING;
};

}  // namespace roulette
