#pragma once

#include "web/AccountLoginDelay.h"
#include "web/HttpExchange.h"
#include "web/RateLimiter.h"

#include <QObject>
#include <QThreadPool>

#include <functional>

namespace roulette::studio {

class PlayerIds;
class SessionStore;
class Wallet;
struct OperatorSecrets;

// The casino site and the game authentication: the site login (checks the account's
// password and hands out a site session and a one-time login ticket), the game
// authentication (checks the operator id, operator password and terminal id, redeems the
// ticket for the member it was made for, and opens the play session; members are named by
// their public ids), the logout page (named by the game's cookie or the site session, it ends
// every session of the player), and the registration and deposit pages. A login's
// password check and a registration's password hashing run on a worker thread, never on the
// event loop. Each client address prefix (AddressPrefix) has a budget of logins, one of game
// authentications and one of registrations; beyond it the answer is 429. Logins for one
// account wait longer as its failures mount (AccountLoginDelay), which slows guessing from
// many addresses without locking the player out.
class SiteRoutes {
public:
    SiteRoutes(Wallet& wallet, SessionStore& sessions, const OperatorSecrets& secrets, const PlayerIds& ids);

    // Answers the request when its path is a site page; false otherwise.
    [[nodiscard]] bool handle(const HttpRequest& request, HttpReply* reply);

private:
    HttpReply login(const HttpRequest& request);
    HttpReply loggedIn(const QString& playerId, const QString& name);
    HttpReply authenticate(const HttpRequest& request);
    HttpReply logout(const HttpRequest& request);
    HttpReply registration(const HttpRequest& request);
    HttpReply depositPage(const HttpRequest& request);
    HttpReply index() const;
    // An answer given later: `work` runs on a worker thread (it must not touch the wallet,
    // whose connection belongs to the event thread) from `holdMs` after the request on, then
    // `answer` on the event thread with its result.
    template <typename Result>
    HttpReply onWorker(std::function<Result()> work, std::function<HttpReply(const Result&)> answer, int holdMs = 0);

    Wallet& wallet;
    SessionStore& sessions;
    const OperatorSecrets& secrets;
    const PlayerIds& ids;
    RateLimiter loginAttempts{10, 1000};
    AccountLoginDelay accountDelays;
    RateLimiter authentications{10, 1000};
    RateLimiter registrations{10, 1000};
    // Password checks and hashes report back through `receiver`; the pool is declared after it, so it is
    // destroyed first and waits for the checks under way.
    QObject receiver;
    QThreadPool checks;
};

}  // namespace roulette::studio
