#pragma once

#include "web/FreeLaunchBudget.h"
#include "web/HttpExchange.h"
#include "web/RateLimiter.h"
#include "web/RemoteLog.h"

#include <QString>

#include <functional>

namespace roulette::studio {

class BetBook;
class BetQueue;
class PlayerIds;
class SessionStore;
class Wallet;
struct GameWindow;

// The casino web server's documents for the game: launch, URL list, settings, language,
// style, state, bet-spot data, table configuration, balance, place bets, recent results,
// statistics, help, game history and the remote log (only from a live session, short
// requests, at a client's pace per player). Every answer that concerns one player's money is
// given only to that player's own session (the cookie); a "user_id" in the query that is
// not the session's player's public id is refused with an error element, never answered.
// Players are named by their public ids (PlayerIds) in every document. Free-play launches
// that make a new player have a budget per client address prefix and one overall
// (FreeLaunchBudget); beyond them the answer is 429, while a returning player's launch always
// gets in. The wallet keeps a bounded number of free-play players; when none can make room
// the answer is 503.
class CasinoRoutes {
public:
    struct Setup {
        Wallet& wallet;
        SessionStore& sessions;
        BetBook& bets;
        BetQueue& betQueue;  // takes the place-bets batches; answered once committed
        RemoteLog& remoteLog;
        const PlayerIds& ids;
        std::function<GameWindow()> window;  // the table's current game
        QString tableId;
        QString assetsDir;  // holds language.xml, style.xml and languages/CODE.xml (AssetsFolder)
        QString videoHost;
        FreeLaunchLimits launchLimits = {};  // for launches that make a new free-play player
    };

    // Error ids of the documents.
    static constexpr const char* kSessionExpired = "2400";
    static constexpr const char* kNotYourSession = "10003";
    static constexpr const char* kUnknownTable = "1004";
    static constexpr const char* kInvalidBet = "1005";
    static constexpr const char* kInvalidCount = "1003";

    explicit CasinoRoutes(Setup setup);

    // Answers the request when its path is one of these documents; false otherwise.
    [[nodiscard]] bool handle(const HttpRequest& request, HttpReply* reply);

private:
    HttpReply freePlayLaunch(const HttpRequest& request);
    HttpReply realPlayLaunch(const HttpRequest& request);
    HttpReply asset(const QString& file) const;
    // The two-letter code of a language document's path; empty for any other path.
    [[nodiscard]] static QString languageCode(const QString& path);
    // The two-letter code of a help document's path (either variant's); empty for any other path.
    [[nodiscard]] static QString helpCode(const QString& path);
    HttpReply language(const QString& code) const;
    HttpReply state(const HttpRequest& request) const;
    HttpReply tableConfig(const HttpRequest& request) const;
    HttpReply gameData(const HttpRequest& request);
    HttpReply balance(const HttpRequest& request);
    HttpReply placeBets(const HttpRequest& request);
    HttpReply recentResults(const HttpRequest& request) const;
    // The table's last `count` results (1 to 1000), cancelled games left out, newest first.
    HttpReply statistics(const HttpRequest& request) const;
    HttpReply gameHistory(const HttpRequest& request);
    HttpReply remoteLogLine(const HttpRequest& request);

    // The session's player, when the request has one and its "user_id" (if any) is that player.
    struct Caller {
        QString playerId;
        QString errorId;  // set when the request may not be answered
    };
    [[nodiscard]] Caller caller(const HttpRequest& request);

    Setup setup;
    FreeLaunchBudget newFreePlayers;
    RateLimiter remoteLogLines{RemoteLog::kLinesAtOnce, RemoteLog::kMsPerLine};  // per player
};

}  // namespace roulette::studio
