#pragma once

#include "display/Clip.h"
#include "platform/EventDispatcher.h"
#include "platform/EventNames.h"

#include <functional>
#include <optional>
#include <string>
#include <utility>

namespace roulette {

class TextField;
struct Platform;

// The bar at the bottom of the screen: three readouts, `balanceMC` (the balance left after the
// current bet), `betMC` (the total bet) and `gameidMC` (the game number), each with a `title`,
// a `value` and a `bg`; and three buttons, `history`, `help` and `cashier`, each with a `bg`
// (frame "on") and an `iconMC` (frame "off"). The readouts start at "0", "0" and "--".
//
// Where the "statistics" addition is on, a fourth button `statistics` stands left of `history`
// and the game number readout gives it room.
//
// Notifications, without arguments: "help", "history" and "statistics". The cashier announces nothing: it
// opens the casino site's deposit page in the device's browser, and is shown only to real-money
// players (on iOS only when the mobile settings' "opt2" is "true").
class MobileTaskBar : public Clip, public EventDispatcher {
public:
    static constexpr const char* HELP = events::kHelp;
    static constexpr const char* HISTORY = events::kHistory;
    static constexpr const char* STATISTICS = events::kStatistics;
    static constexpr const char* CASHIER = "cashier";

    // The bar's background is drawn once, at creation; the device's sound volume is set to 1.
    explicit MobileTaskBar(Platform& platform, QGraphicsItem* parent = nullptr);

    // The bar `width` × `height` with its readouts and buttons along its bottom edge, the
    // readouts sharing what the buttons leave of the width, so that the part above them is free
    // (for the chip selector of a narrow screen). A hidden button leaves its room to the
    // readouts; `initialize` lays the bar out again once it knows whether the cashier shows.
    void layOutTall(double width, double height);
    // Whether the bar is laid out tall (the phone's), with its readouts and buttons in one row
    // at the bottom.
    [[nodiscard]] bool tall() const { return tallSize.has_value(); }
    // Button wiring, the cashier's visibility, the titles and the colours.
    void initialize();
    // Hides the buttons, or shows again those the bar has: the cashier only where
    // `initialize` found it is for this player. Hidden buttons keep their room.
    void showButtons(bool shown);
    // Shows the bet and the balance document's balance less the bet (never below 0).
    void updateBet(double amount);
    // Shows the balance document's balance, less `totalBet` while the bets are not sent yet,
    // and the currency code in the titles.
    void updateBalance(double totalBet = 0);
    // While held, the balance readout keeps what it shows and remembers what it was given: a
    // balance loaded while a result is on its way to the screen already holds the winnings,
    // which must not show before the number and the winnings do. Releasing shows the last
    // balance given meanwhile. Holding twice is holding once.
    void holdBalance();
    void releaseBalance();
    [[nodiscard]] bool balanceHeld() const { return held; }
    // The bet last given to `updateBet`; 0 (no bet) before the first call.
    [[nodiscard]] double getCurrentBet() const;
    [[nodiscard]] bool hasCurrentBet() const { return currentBet.has_value(); }
    [[nodiscard]] double getBalanceAfterBet() const { return balanceAfterBet; }
    // The game number readout.
    void GameID(const std::string& gameNumber);
    [[nodiscard]] std::string GameID() const;

    // What the readouts show, for the observer and tests.
    [[nodiscard]] std::string balanceText() const;
    [[nodiscard]] std::string betText() const;
    [[nodiscard]] std::string balanceTitle() const;
    [[nodiscard]] std::string betTitle() const;

    // Runs after every change of a readout's value (for the observer).
    std::function<void()> onReadoutsChanged;

private:
    void openCashier();
    [[nodiscard]] TextField* field(const char* panel, const char* part) const;
    void setField(const char* panel, const char* part, const std::string& text);
    // The balance readout's value, or what it shows once released while it is held.
    void showBalance(double amount);

    Platform& platform;
    // The size given to layOutTall, once it has been called.
    std::optional<std::pair<double, double>> tallSize;
    std::optional<double> currentBet;
    double balanceAfterBet = 0;
    // Whether the cashier is this player's (decided by `initialize`; until then it is).
    bool cashierOffered = true;
    bool held = false;
    std::optional<double> balanceDue;
};

}  // namespace roulette
