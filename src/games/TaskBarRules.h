#pragma once

#include <string>
#include <string_view>

namespace roulette {

// What the task bar's readouts and cashier button show. No state of its own; the `current...`
// readers take their inputs from the stores and the registry.
class TaskBarRules {
public:
    TaskBarRules() = delete;

    // The balance left after the bet: balance − bet, never below 0.
    [[nodiscard]] static double balanceAfterBet(double balance, double bet);
    // The balance shown after a balance refresh: net of the bets on the table while they have
    // not been sent (state below SENDING_BETS), never below 0.
    [[nodiscard]] static double balanceShown(double balance, double totalBet, int state);
    // A readout title with the currency: "BALANCE (EUR)"; the plain title without a code.
    [[nodiscard]] static std::string title(std::string_view text, std::string_view currencyCode);
    // The cashier is for real-money players: hidden in free play; on iOS only with "opt2".
    [[nodiscard]] static bool cashierShown(bool freePlay, bool opt2, std::string_view platform);
    // The casino site's deposit page for a site session.
    [[nodiscard]] static std::string depositUrl(std::string_view siteUrl, std::string_view sessionId);

    // `cashierShown` for the registry and the mobile settings document.
    [[nodiscard]] static bool currentCashierShown();
};

}  // namespace roulette
