/*
 * Works out the task bar's amounts, titles, cashier visibility and deposit link as plain functions
 * of their arguments. Only currentCashierShown() reads global settings, and it hands them to
 * cashierShown() for the decision.
 */
#include "games/TaskBarRules.h"

#include "games/GameState.h"
#include "platform/HttpTransport.h"
#include "utilities/DocumentEntries.h"
#include "utilities/GlobalConfig.h"
#include "utilities/Utils.h"

namespace roulette {

double TaskBarRules::balanceAfterBet(double balance, double bet) {
    const double left = Utils::floatCorrection(balance - bet);
    return left < 0 ? 0 : left;
}

double TaskBarRules::balanceShown(double balance, double totalBet, int state) {
    // With a balance of 100 and bets of 30 this gives 70 before SENDING_BETS and 100 from that
    // state on.
    const double amount = state < GameState::SENDING_BETS ? balance - totalBet : balance;
    const double shown = Utils::floatCorrection(amount);
    return shown < 0 ? 0 : shown;
}

std::string TaskBarRules::title(std::string_view text, std::string_view currencyCode) {
    if (currencyCode.empty()) {
        return std::string(text);
    }
    return std::string(text) + " (" + std::string(currencyCode) + ")";
}

bool TaskBarRules::cashierShown(bool freePlay, bool opt2, std::string_view platform) {
    // Free play hides the cashier whatever the other inputs say; "opt2" matters only when the
    // platform is exactly "iOS".
    return !freePlay && (opt2 || platform != "iOS");
}

std::string TaskBarRules::depositUrl(std::string_view siteUrl, std::string_view sessionId) {
    return std::string(siteUrl) + "/Contents/Deposit/Options.aspx?TRVSessionID=" + urlEncode(std::string(sessionId));
}

bool TaskBarRules::currentCashierShown() {
    const bool opt2 = DocumentEntries::text(DocumentEntries::entry(GlobalConfig::MOBILE_SETTINGS, "opt2")) == "true";
    return cashierShown(GlobalConfig::FREE_PLAY, opt2, GlobalConfig::MOBILE_PLATFORM);
}

}  // namespace roulette
