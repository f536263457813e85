#pragma once

#include "wallet/BetBook.h"
#include "wallet/TableRules.h"
#include "wallet/Wallet.h"

#include <QByteArray>
#include <QString>

#include <vector>

namespace roulette::studio {

// The XML documents of the casino web server, written with pugixml so every value is
// escaped. Roots are named after the document; the client never examines root names.
class CasinoDocuments {
public:
    static constexpr const char* kTableName = "Studio Roulette";
    static constexpr const char* kCurrencySymbol = "\u20ac";
    static constexpr const char* kCurrencyCode = "EUR";
    // The table's three live streams, low to high quality ("low_mob", "med_mob", "high_mob").
    static constexpr const char* kLowStream = "table1_low";
    static constexpr const char* kMediumStream = "table1_med";
    static constexpr const char* kHighStream = "table1_high";
    // The high stream's picture, the largest the camera sends: the video settings announce it,
    // and the client refuses pictures far past it.
    static constexpr int kHighStreamWidth = 640;
    static constexpr int kHighStreamHeight = 480;

    // The launch answer; `session` is the play session the launch opened (also its cookie),
    // which the client's game channel subscribe carries.
    [[nodiscard]] static QByteArray launch(const QString& userId, const QString& tableId, const QString& session);
    [[nodiscard]] static QByteArray globalUrls();
    // `videoHost` is the video server as the client names it, "host" or "host:port".
    [[nodiscard]] static QByteArray settings(const QString& videoHost);
    [[nodiscard]] static QByteArray state(const TableRules& rules);
    [[nodiscard]] static QByteArray tableConfig(const TableRules& rules);
    // Every spot of the catalogue; "online"/"true" only for a request with a live session.
    [[nodiscard]] static QByteArray gameData(bool online);
    [[nodiscard]] static QByteArray balance(const PlayerRecord& player, const QString& publicId);
    [[nodiscard]] static QByteArray betsAccepted(Money balance);
    // A document holding only the common error element with `id`.
    [[nodiscard]] static QByteArray error(const char* rootName, const QString& id);
    // The results, in their order, under `recentresults` in a root named `rootName`, each by
    // its result's key: the history ("history") and the statistics ("statistics") documents.
    [[nodiscard]] static QByteArray recentResults(const char* rootName,
                                                  const std::vector<BetBook::GameResult>& results);
    // The player's games, each with its result's key as `game_id` and its winning number.
    [[nodiscard]] static QByteArray gameHistory(const std::vector<BetBook::HistoryItem>& items);
    [[nodiscard]] static QByteArray mobileSettings();
    [[nodiscard]] static QByteArray logged();

    struct Member {
        QString memberId;
        QString userName;
        QString siteSession;
        QString loginTicket;
    };
    [[nodiscard]] static QByteArray siteLoginAccepted(const Member& member);
    [[nodiscard]] static QByteArray siteLoginRefused();
    [[nodiscard]] static QByteArray gameSession(const QString& session);
    [[nodiscard]] static QByteArray gameSessionRefused();
};

}  // namespace roulette::studio
