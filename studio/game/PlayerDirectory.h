#pragma once

#include <QString>

namespace roulette::studio {

// Who may join the game channel. The studio's wallet implements it; the game server asks
// it on every session subscribe and again at the start of every game.
class PlayerDirectory {
public:
    virtual ~PlayerDirectory() = default;

    // True when `userId` is a player with a live session. The game channel's subscribe
    // carries only the user id ("session-" + USER_ID), so the game server passes an empty
    // `sessionId`, which asks for any live session of that player; a non-empty one asks for
    // that very session.
    [[nodiscard]] virtual bool knowsPlayer(const QString& userId, const QString& sessionId) const = 0;
};

}  // namespace roulette::studio
