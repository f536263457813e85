#pragma once

#include <QString>

#include <optional>

namespace roulette::studio {

class WalletDatabase;

// Sessions of players. A token is 32 random bytes in hex, handed to the client once; the
// store keeps only its SHA-256, so the wallet file holds no usable session. Kinds:
//   Play  - the cookie of a player at the table (free or real play), idle expiry 12 h;
//   Site  - the casino site's session (TRVSessionID), which travels in the deposit page's
//           URL: good for kSiteSeconds after the login and afterwards only while the player
//           has played within kSiteSeconds (at most 12 h idle), so a URL that leaked is
//           worthless minutes after the player left, however often it is opened;
//   Login - the one-time ticket from the site login to the game authentication, 5 min.
class SessionStore {
public:
    enum class Kind { Play, Site, Login };
    static constexpr qint64 kSiteSeconds = 15 * 60;

    explicit SessionStore(WalletDatabase& database);

    // A new session for the player; its token, or empty on failure.
    [[nodiscard]] QString open(const QString& playerId, Kind kind);
    // The player of a live session of that kind, refreshing its idle time (to the minute);
    // nothing for an unknown, expired or other-kind token.
    [[nodiscard]] std::optional<QString> playerOf(const QString& token, Kind kind);
    // Like playerOf, but the session ends: a ticket is good for one use only.
    [[nodiscard]] std::optional<QString> redeem(const QString& token, Kind kind);
    // Whether the player has any live play session.
    [[nodiscard]] bool hasPlaySession(const QString& playerId) const;
    void close(const QString& token);
    // Ends every session of the player, of every kind: a logout ends the site and the game together.
    void closeAll(const QString& playerId);
    // Deletes every expired session; the studio runs it at start.
    void purgeExpired();

private:
    WalletDatabase& database;
};

}  // namespace roulette::studio
