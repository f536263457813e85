#pragma once

#include "web/HttpExchange.h"

#include <QString>

#include <optional>

namespace roulette::studio {

class SessionStore;

// The player's session cookie: set by the launchers and the game authentication, read by
// every request that answers for one player.
class SessionCookie {
public:
    static constexpr const char* kName = "JSESSIONID";

    // The player of the request's live play session; nothing without one.
    [[nodiscard]] static std::optional<QString> player(const HttpRequest& request, SessionStore& sessions);
    // Adds the Set-Cookie header for `token` (Secure, HttpOnly, whole site).
    static void set(HttpReply& reply, const QString& token);
    // Adds a Set-Cookie header that removes the cookie.
    static void clear(HttpReply& reply);
};

}  // namespace roulette::studio
