#pragma once

#include "display/Clip.h"
#include "platform/EventDispatcher.h"
#include "platform/EventNames.h"
#include "platform/Lifetime.h"
#include "platform/Timer.h"

#include <cstdint>
#include <functional>
#include <string>

namespace roulette {

class CountdownTimer;
class ShapeClip;
class TextField;
struct Platform;

// The status panel at the top of the game screen: the betting countdown `timerMC` on the
// panel background `bg`, and below it, on a plate, one line of message `statusMsg` with the
// fate of the bets, the winning number or the amount won (inside the panel beside the countdown
// while the zoomed table lies under it, `placeMessageBeside`). The shell places the result wheel
// inside it.
//
// The message shows the text of the current game state code (`updateStatus`); it is visible
// only from `showBetStatus` or `showGameResult` until the next `startTimer`. Two repeating
// 400 ms timers blink: the message colour ("gameMessagesTxt" / "winningMessagesTxt") after
// `showBetStatus` and `showGameResult` until the next `updateStatus`, and the countdown's
// visibility from the countdown's end until `startTimer`, `showBetStatus` or `clearBlinking`.
//
// Events, without arguments: "WarnEndBetting" when 5 s of betting remain and the state was not
// yet BETS_CLOSING (the state is then set to BETS_CLOSING); "TimerEnded" when the countdown has
// run out, once per `startTimer`, never after a stop by BETS_REJECTED or CANCELLED.
class GameStatus : public Clip, public EventDispatcher {
public:
    static constexpr double kMessageSize = 14;
    static constexpr double kResultSize = 16;
    static constexpr int kBlinkMs = 400;
    static constexpr int kRevealMs = 500;
    // Size of the panel graphic `MGameStatusBG`, without its rim.
    static constexpr double kPanelWidth = 360;
    static constexpr double kPanelHeight = 64;

    explicit GameStatus(Platform& platform, QGraphicsItem* parent = nullptr);

    // Prepares the panel: art, countdown "00" in green, message "pleasewait" hidden. Once.
    void initialize();
    // Places the message and its plate under the panel, hidden. Once, after `initialize`.
    void setForMobile();
    // Puts the message inside the panel right of the countdown, without its plate (true), or
    // back below the panel (false): beside it, it covers nothing of the zoomed table under the
    // panel.
    void placeMessageBeside(bool beside);
    [[nodiscard]] bool messageBeside() const { return beside; }
    // Shows the message of the current state code (see the class comment); stops the message blink.
    void updateStatus();
    // Starts a game's betting countdown; hides the message.
    void startTimer(int seconds);
    // Reveals the message with the fate of the bets, sliding it in under the panel, blinking.
    void showBetStatus();
    // Shows the winning number and its colour ("17 BLACK"), blinking.
    void showGameResult(const std::string& result);
    // Shows the amount won; the blink of `showGameResult` goes on.
    void showWinningAmount(double amount);
    // Shows what the game paid back that is no more than the stake ("RETURN: €10"), steady in
    // the message colour: a return is not celebrated as a win.
    void showReturnAmount(double amount);
    // Stops the countdown blink and shows the countdown.
    void clearBlinking();
    // Takes the message and its plate down at once, the blink stopped: what it told (a result,
    // the fate of the bets) no longer holds, as when the game channel is lost.
    void clearMessage();

    [[nodiscard]] Clip* bg() const { return background; }
    [[nodiscard]] TextField* statusMsg() const { return message; }
    [[nodiscard]] CountdownTimer* timerMC() const { return countdown; }
    [[nodiscard]] ShapeClip* messagePlate() const { return plate; }
    [[nodiscard]] std::string messageText() const;
    [[nodiscard]] bool messageShown() const;
    [[nodiscard]] std::uint32_t messageColor() const { return colour; }
    [[nodiscard]] bool messageBlinking() const { return messageBlink.running(); }
    [[nodiscard]] bool countdownBlinking() const { return countdownBlink.running(); }

    // Runs after every change of the message's text or visibility (for the observer).
    std::function<void()> onMessageChanged;

private:
    void applyFormat(double size);
    void setMessage(const std::string& text);
    void showMessage(bool shown);
    void timeEndingSoon();
    void timeOver();
    [[nodiscard]] double panelBottom() const;
    // Where the message rests: beside the countdown or below the panel.
    [[nodiscard]] double messageTop() const;

    Platform& platform;
    Clip* background = nullptr;
    ShapeClip* panelArt = nullptr;
    ShapeClip* plate = nullptr;
    TextField* message = nullptr;
    CountdownTimer* countdown = nullptr;
    Timer messageBlink;
    Timer countdownBlink;
    bool winningColour = false;
    bool beside = false;
    std::uint32_t colour = 0;
    double size = kMessageSize;
    Lifetime lifetime;
};

}  // namespace roulette
