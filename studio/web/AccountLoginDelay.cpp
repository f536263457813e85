/*
 * Keeps, for each account, its recent failures and the address prefixes with an attempt under way,
 * and turns their sum into a wait. Each begin() that returns a delay needs one end(), or its
 * prefix stays blocked for that account.
 */
#include "web/AccountLoginDelay.h"

#include <algorithm>

namespace roulette::studio {

namespace {
constexpr qsizetype kAccountsBeforeCleanup = 4096;
}

AccountLoginDelay::AccountLoginDelay() {
    clock.start();
}

std::optional<int> AccountLoginDelay::begin(const QString& account, const QString& prefix) {
    const qint64 now = clock.elapsed();
    if (accounts.size() >= kAccountsBeforeCleanup)
        forgetQuietAccounts(now);
    // Taken after the cleanup, which could otherwise erase the entry this reference points to.
    Account& entry = accounts[account];
    if (entry.failures > 0 && now - entry.lastFailureMs > kForgetMs)
        entry.failures = 0;
    if (entry.waiting.contains(prefix))
        return std::nullopt;
    const int delay = delayFor(entry.failures + static_cast<int>(entry.waiting.size()));
    entry.waiting.insert(prefix);
    return delay;
}

void AccountLoginDelay::end(const QString& account, const QString& prefix, bool succeeded) {
    const auto found = accounts.find(account);
    if (found == accounts.end())
        return;
    found->waiting.remove(prefix);
    if (succeeded) {
        found->failures = 0;
    } else {
        ++found->failures;
        found->lastFailureMs = clock.elapsed();
    }
}

int AccountLoginDelay::delayFor(int attemptsBefore) {
    if (attemptsBefore < kFreeAttempts)
        return 0;
    // With 3 free attempts, 3 before give 1000 ms, 4 give 2000, 6 give 8000 and 7 the cap of
    // 10000. Stopping at 16 doublings keeps the shift within an int.
    const int doublings = std::min(attemptsBefore - kFreeAttempts, 16);
    return std::min(kFirstDelayMs << doublings, kLongestDelayMs);
}

void AccountLoginDelay::forgetQuietAccounts(qint64 nowMs) {
    for (auto it = accounts.begin(); it != accounts.end();) {
        if (it->waiting.isEmpty() && (it->failures == 0 || nowMs - it->lastFailureMs > kForgetMs))
            it = accounts.erase(it);
        else
            ++it;
    }
}

}  // namespace roulette::studio
