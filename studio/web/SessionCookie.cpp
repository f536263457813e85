/*
 * Reads, sets and removes the cookie that carries a play session's token; which player it stands
 * for is looked up in SessionStore.
 */
#include "web/SessionCookie.h"

#include "wallet/SessionStore.h"

namespace roulette::studio {

std::optional<QString> SessionCookie::player(const HttpRequest& request, SessionStore& sessions) {
    const QString token = request.cookie(QString::fromLatin1(kName));
    if (token.isEmpty())
        return std::nullopt;
    return sessions.playerOf(token, SessionStore::Kind::Play);
}

void SessionCookie::set(HttpReply& reply, const QString& token) {
    reply.headers.append(
        {"Set-Cookie", QByteArray(kName) + "=" + token.toLatin1() + "; Path=/; Secure; HttpOnly; SameSite=Lax"});
}

void SessionCookie::clear(HttpReply& reply) {
    // A browser replaces a cookie of the same name and path, so Path matches the one in set();
    // Max-Age=0 expires it.
    reply.headers.append({"Set-Cookie", QByteArray(kName) + "=; Path=/; Max-Age=0; Secure; HttpOnly; SameSite=Lax"});
}

}  // namespace roulette::studio
