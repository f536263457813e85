#pragma once

#include <QElapsedTimer>
#include <QHash>
#include <QSet>
#include <QString>

#include <optional>

namespace roulette::studio {

// Slows password guessing against one account without ever locking its player out: every
// login attempt for the account waits before its check, the longer the more attempts failed
// lately or are waiting now (none for the first kFreeAttempts, then kFirstDelayMs, doubling, to
// kLongestDelayMs), and a success starts it over. Nothing is refused for the account's sake,
// so the right password always gets in, kLongestDelayMs late at worst whatever a stranger
// sends. From one address prefix only one attempt per account waits at a time, so a stranger
// tries one password per prefix per delay instead of as many as the studio can check.
// Failures are forgotten kForgetMs after the last one.
class AccountLoginDelay {
public:
    static constexpr int kFreeAttempts = 3;
    static constexpr int kFirstDelayMs = 1000;
    static constexpr int kLongestDelayMs = 10000;
    static constexpr qint64 kForgetMs = 15 * 60 * 1000;

    AccountLoginDelay();

    // An attempt for `account` from `prefix` begins: how long its check waits; nothing when
    // one from that prefix is waiting already.
    [[nodiscard]] std::optional<int> begin(const QString& account, const QString& prefix);
    // The attempt's check is done.
    void end(const QString& account, const QString& prefix, bool succeeded);

private:
    struct Account {
        int failures = 0;
        qint64 lastFailureMs = 0;
        QSet<QString> waiting;  // prefixes with an attempt under way
    };
    [[nodiscard]] static int delayFor(int attemptsBefore);
    void forgetQuietAccounts(qint64 nowMs);

    QElapsedTimer clock;
    QHash<QString, Account> accounts;
};

}  // namespace roulette::studio
