#pragma once

#include <QString>

namespace roulette::studio {

// Who may join the game channel. The studio's wallet implements it; the game server asks
// it on every session subscribe and again at the start of every game.
class PlayerDirectory {
public:
    virtual ~PlayerDirectory() = default;

    // True when `userId` is a player with a live session. An empty `sessionId` asks for any
    // live session of that player; a non-empty one (the game server always passes the one the
    // session subscribe carried) asks for that very session.
    [[nodiscard]] virtual bool knowsPlayer(const QString& userId, const QString& sessionId) const = 0;
};

}  // namespace roulette::studio
