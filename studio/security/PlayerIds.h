#pragma once

#include <QString>

#include <optional>
#include <string>

namespace roulette::studio {

// The id a player goes by outside the studio: the wallet's id followed by a keyed MAC of it
// ("f0123456789abcdef.<32 hex digits>"). The casino hands it only to that player's own
// session; the game channel and the casino's documents take only ids whose MAC matches, so
// a wallet id alone, or one seen anywhere else, lets nobody act as that player.
class PlayerIds {
public:
    explicit PlayerIds(std::string key);

    [[nodiscard]] QString publicId(const QString& playerId) const;
    // The wallet id inside `publicId` when its MAC matches; nothing otherwise.
    [[nodiscard]] std::optional<QString> playerOf(const QString& publicId) const;

private:
    [[nodiscard]] std::string mac(const QString& playerId) const;

    std::string key;
};

}  // namespace roulette::studio
