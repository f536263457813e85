/*
 * Answers the casino web server's requests: handle() picks a function by path, and that function
 * checks the request, asks the wallet, bets or sessions held in setup, and wraps the outcome in a
 * CasinoDocuments document. Launches open a play session and hand its token out in both the
 * document and the cookie; later requests are tied to a player through that cookie, by caller() or
 * directly. Refusals the client understands are XML error documents, while other failures are
 * plain text with an HTTP status. Bets alone are answered later, from the bet queue's callback.
 */
#include "web/CasinoRoutes.h"

#include "security/PlayerIds.h"
#include "tables/StatisticsDocument.h"
#include "ui/LanguageOverlay.h"
#include "wallet/BetBook.h"
#include "wallet/BetQueue.h"
#include "wallet/SessionStore.h"
#include "wallet/Wallet.h"
#include "web/CasinoDocuments.h"
#include "web/HelpDocuments.h"
#include "web/RemoteLog.h"
#include "web/SessionCookie.h"

#include <QFile>
#include <QRegularExpression>

#include <string>
#include <utility>
#include <vector>

namespace roulette::studio {

namespace {

HttpReply notFound() {
    return HttpReply::text(404, "not found\n");
}

}  // namespace

// Members are initialised in the order the class declares them, so setup must be declared before
// newFreePlayers, which reads the launch limits from the member because the parameter has been
// moved from.
CasinoRoutes::CasinoRoutes(Setup routesSetup) : setup(std::move(routesSetup)), newFreePlayers(setup.launchLimits) {}

// Returns true with the reply filled in when the path is one of these, and false with the reply
// untouched otherwise, so that the caller can try elsewhere. The branches are tried in order, and
// HEAD is treated like GET.
bool CasinoRoutes::handle(const HttpRequest& request, HttpReply* reply) {
    const QString& path = request.path;
    // Comes before the method check because log lines are posted; behind it, a POST would be
    // turned away as not ours.
    if (path == QLatin1String("/player/logging.jsp")) {
        *reply = remoteLogLine(request);
        return true;
    }
    if (request.method != QLatin1String("GET") && request.method != QLatin1String("HEAD"))
        return false;
    if (path == QLatin1String("/cgibin/mobile_launcher.jsp")) {
        *reply = freePlayLaunch(request);
    } else if (path == QLatin1String("/player/mobileGameLauncher.jsp")) {
        *reply = realPlayLaunch(request);
    } else if (path == QLatin1String("/player/games/assets/globalurls.xml")) {
        *reply = HttpReply::xml(CasinoDocuments::globalUrls());
    } else if (path == QLatin1String("/player/games/assets/settings.xml")) {
        *reply = HttpReply::xml(CasinoDocuments::settings(setup.videoHost));
    } else if (const QString code = languageCode(path); !code.isEmpty()) {
        *reply = language(code);
    } else if (path == QLatin1String("/player/games/styles/generic.xml")) {
        *reply = asset(QStringLiteral("style.xml"));
    } else if (path == QLatin1String("/cgibin/roulette/state.jsp")) {
        *reply = state(request);
    } else if (path == QLatin1String("/cgibin/roulette/gamedata.jsp")) {
        *reply = gameData(request);
    } else if (path == QLatin1String("/cgibin/tableconfig.jsp")) {
        *reply = tableConfig(request);
    } else if (path == QLatin1String("/cgibin/balance.jsp") || path == QLatin1String("/cgibin/balance_free.jsp")) {
        *reply = balance(request);
    } else if (path == QLatin1String("/cgibin/roulette/placebets.jsp")) {
        *reply = placeBets(request);
    } else if (path == QLatin1String("/cgibin/roulette/history.jsp")) {
        *reply = recentResults(request);
    } else if (path == QLatin1String("/cgibin/roulette/statistics.jsp")) {
        *reply = statistics(request);
    } else if (const QByteArray help = HelpDocuments::of(helpCode(path)); !help.isEmpty()) {
        *reply = HttpReply::xml(help);
    } else if (path == QLatin1String("/player/audit/mobileXML.jsp")) {
        *reply = gameHistory(request);
    } else if (path == QLatin1String("/mobile/mobile_settings.xml")) {
        *reply = HttpReply::xml(CasinoDocuments::mobileSettings());
    } else {
        return false;
    }
    return true;
}

// The player comes from the cookie's session and never from the request's user_id. A user_id may
// be missing, but one that is given must name the same player, and an unknown one fails that test
// as well. Callers must look at errorId before they use playerId.
CasinoRoutes::Caller CasinoRoutes::caller(const HttpRequest& request) {
    const auto player = SessionCookie::player(request, setup.sessions);
    if (!player)
        return {QString(), QString::fromLatin1(kSessionExpired)};
    const QString named = request.value(QStringLiteral("user_id"));
    if (!named.isEmpty() && setup.ids.playerOf(named) != *player) {
        return {QString(), QString::fromLatin1(kNotYourSession)};
    }
    return {*player, QString()};
}

HttpReply CasinoRoutes::freePlayLaunch(const HttpRequest& request) {
    // A returning free-play player keeps the id the launcher gave before; any other id,
    // a real-play account's above all, gets a new free-play player.
    QString playerId;
    const auto returning = setup.ids.playerOf(request.value(QStringLiteral("user_id")));
    const auto known = returning ? setup.wallet.player(*returning) : std::nullopt;
    // The wallet's record decides, not the id's form: an unknown id and a real-play account both
    // leave playerId empty and lead to a new player.
    if (known && !known->realPlay)
        playerId = known->id;
    if (playerId.isEmpty()) {
        // Only new players count against the limit for the peer, so returning ones can launch
        // freely. Asking before createFreePlayer() means that a refused launch leaves no player
        // behind.
        if (!newFreePlayers.allow(request.peer))
            return HttpReply::tooManyAttempts();
        playerId = setup.wallet.createFreePlayer(request.value(QStringLiteral("email")));
        if (playerId.isEmpty())
            return HttpReply::text(503, "free play has no room now, try again later\n");
    }
    // The same token goes into the document, for the game channel, and into the cookie, for the
    // requests that follow.
    const QString token = setup.sessions.open(playerId, SessionStore::Kind::Play);
    if (token.isEmpty())
        return HttpReply::text(500, "the launch failed\n");
    HttpReply reply = HttpReply::xml(CasinoDocuments::launch(setup.ids.publicId(playerId), setup.tableId, token));
    SessionCookie::set(reply, token);
    return reply;
}

HttpReply CasinoRoutes::realPlayLaunch(const HttpRequest& request) {
    // The session in the URL is good for this one launch: the player goes on with a new one in
    // the cookie, so a URL that leaked (a history, a log, a proxy) opens nothing afterwards.
    const auto player = setup.sessions.redeem(request.value(QStringLiteral("JSESSIONID")), SessionStore::Kind::Play);
    if (!player)
        return HttpReply::xml(CasinoDocuments::error("launch", QString::fromLatin1(kSessionExpired)));
    // The new session is for the player the redeemed one belonged to; no user id from the request
    // is looked at.
    const QString token = setup.sessions.open(*player, SessionStore::Kind::Play);
    if (token.isEmpty())
        return HttpReply::text(500, "the launch failed\n");
    HttpReply reply = HttpReply::xml(CasinoDocuments::launch(setup.ids.publicId(*player), setup.tableId, token));
    SessionCookie::set(reply, token);
    return reply;
}

// The name is joined to the assets folder as it is, so callers must pass a fixed name and not text
// from a request. The file is read anew each time, so a changed one is served without a restart.
HttpReply CasinoRoutes::asset(const QString& file) const {
    QFile source(setup.assetsDir + QLatin1Char('/') + file);
    if (!source.open(QIODevice::ReadOnly))
        return notFound();
    return HttpReply::xml(source.readAll());
}

// Gives "de" for /player/games/languages/de.xml and an empty string for DE.xml or deu.xml, which
// lets handle() go on to its other paths. The code becomes part of a file name in language(), so
// the pattern must not let through dots or slashes.
QString CasinoRoutes::languageCode(const QString& path) {
    static const QRegularExpression document(QStringLiteral("^/player/games/languages/([a-z]{2})\\.xml$"));
    const QRegularExpressionMatch match = document.match(path);
    return match.hasMatch() ? match.captured(1) : QString();
}

// The plain and the _android document give the same code and so the same help. Other paths give an
// empty code, for which HelpDocuments::of() has to return nothing, or the branches after it in
// handle() would not be reached.
QString CasinoRoutes::helpCode(const QString& path) {
    static const QRegularExpression document(
        QStringLiteral("^/player/games/help/([a-z]{2})/roulette/mobile(_android)?\\.xml$"));
    const QRegularExpressionMatch match = document.match(path);
    return match.hasMatch() ? match.captured(1) : QString();
}

HttpReply CasinoRoutes::language(const QString& code) const {
    // The client's English table with the language's own words over it, so a language holds
    // only what it says otherwise and every key the client knows is in every document.
    QFile base(setup.assetsDir + QStringLiteral("/language.xml"));
    QFile words(setup.assetsDir + QStringLiteral("/languages/") + code + QStringLiteral(".xml"));
    // A language without a file of its own is not found, rather than answered in plain English.
    if (!base.open(QIODevice::ReadOnly) || !words.open(QIODevice::ReadOnly))
        return notFound();
    // The merge gets views that own nothing, so both texts are kept in named variables until it is
    // done.
    const QByteArray baseText = base.readAll();
    const QByteArray wordsText = words.readAll();
    const LanguageOverlay::Result merged = LanguageOverlay::merge(std::string_view(baseText.data(), baseText.size()),
                                                                  std::string_view(wordsText.data(), wordsText.size()));
    if (!merged.error.empty())
        return HttpReply::text(500, "the language document is damaged\n");
    return HttpReply::xml(QByteArray::fromStdString(merged.document));
}

// Needs no session: the rules are the same for everyone, and only the table has to be right.
HttpReply CasinoRoutes::state(const HttpRequest& request) const {
    if (request.value(QStringLiteral("table_id")) != setup.tableId) {
        return HttpReply::xml(CasinoDocuments::error("state", QString::fromLatin1(kUnknownTable)));
    }
    return HttpReply::xml(CasinoDocuments::state(setup.bets.tableRules()));
}

HttpReply CasinoRoutes::tableConfig(const HttpRequest& request) const {
    if (request.value(QStringLiteral("table_id")) != setup.tableId) {
        return HttpReply::xml(CasinoDocuments::error("tableconfig", QString::fromLatin1(kUnknownTable)));
    }
    return HttpReply::xml(CasinoDocuments::tableConfig(setup.bets.tableRules()));
}

HttpReply CasinoRoutes::gameData(const HttpRequest& request) {
    // A missing session or another table is no error here; the caller gets the whole catalogue
    // marked offline.
    const bool seated = SessionCookie::player(request, setup.sessions).has_value() &&
                        request.value(QStringLiteral("table_id")) == setup.tableId;
    return HttpReply::xml(CasinoDocuments::gameData(seated));
}

HttpReply CasinoRoutes::balance(const HttpRequest& request) {
    const Caller who = caller(request);
    if (!who.errorId.isEmpty())
        return HttpReply::xml(CasinoDocuments::error("balance", who.errorId));
    const auto player = setup.wallet.player(who.playerId);
    // A session can name a player the wallet no longer finds; the client is then told the same as
    // for an expired session.
    if (!player)
        return HttpReply::xml(CasinoDocuments::error("balance", QString::fromLatin1(kSessionExpired)));
    return HttpReply::xml(CasinoDocuments::balance(*player, setup.ids.publicId(player->id)));
}

HttpReply CasinoRoutes::placeBets(const HttpRequest& request) {
    const Caller who = caller(request);
    if (!who.errorId.isEmpty())
        return HttpReply::xml(CasinoDocuments::error("placebets", who.errorId));
    if (request.value(QStringLiteral("table_id")) != setup.tableId) {
        return HttpReply::xml(CasinoDocuments::error("placebets", QString::fromLatin1(kUnknownTable)));
    }
    std::vector<std::pair<std::string, std::string>> pairs;
    // Every query key not listed here is handed to the parser as a bet, so a new request parameter
    // must be added to this list. Repeated keys are passed on as they come.
    static const QStringList kRequestKeys = {QStringLiteral("table_id"), QStringLiteral("game_id"),
                                             QStringLiteral("user_id"), QStringLiteral("vt_id")};
    for (const auto& [key, value] : request.query) {
        if (!kRequestKeys.contains(key))
            pairs.emplace_back(key.toStdString(), value.toStdString());
    }
    const auto batch = BetBatch::parse(pairs);
    if (!batch)
        return HttpReply::xml(CasinoDocuments::error("placebets", QString::fromLatin1(kInvalidBet)));
    // Answered once the batch is committed, together with the others that came with it.
    HttpReply reply;
    // Runs after this function has returned, so it holds copies of what it needs and not the
    // request. The window is read now, which ties the bets to the moment they arrived and not to
    // when the queue gets to them. The routes object must outlive the pending reply, as it is
    // captured by pointer.
    reply.later = [this, playerId = who.playerId, gameId = request.value(QStringLiteral("game_id")), taken = *batch,
                   window = setup.window()](std::function<void(const HttpReply&)> write) {
        // The callback keeps its own copy of write, since it may be called once the enclosing
        // function is over. An empty errorId means accepted.
        setup.betQueue.submit(playerId, gameId, taken, window, [write](const BetBook::Outcome& outcome) {
            write(outcome.errorId.isEmpty() ? HttpReply::xml(CasinoDocuments::betsAccepted(outcome.balance))
                                            : HttpReply::xml(CasinoDocuments::error("placebets", outcome.errorId)));
        });
    };
    return reply;
}

HttpReply CasinoRoutes::recentResults(const HttpRequest& request) const {
    if (request.value(QStringLiteral("table_id")) != setup.tableId) {
        return HttpReply::xml(CasinoDocuments::error("history", QString::fromLatin1(kUnknownTable)));
    }
    bool ok = false;
    // A count that is missing, unreadable or not positive becomes 15, and a large one is held to
    // 100: 0 gives 15, 40 stays 40 and 250 gives 100.
    int count = request.value(QStringLiteral("count")).toInt(&ok);
    if (!ok || count <= 0)
        count = 15;
    return HttpReply::xml(CasinoDocuments::recentResults("history", setup.bets.recentResults(std::min(count, 100))));
}

HttpReply CasinoRoutes::statistics(const HttpRequest& request) const {
    if (request.value(QStringLiteral("table_id")) != setup.tableId) {
        return HttpReply::xml(CasinoDocuments::error("statistics", QString::fromLatin1(kUnknownTable)));
    }
    bool ok = false;
    const int count = request.value(QStringLiteral("count")).toInt(&ok);
    // Stricter than the history: a count of 0 is an error here, not replaced by a default, and one
    // above kMaxCount is refused, not lowered. The results are also asked for settled games only.
    if (!ok || count < 1 || count > StatisticsDocument::kMaxCount) {
        return HttpReply::xml(CasinoDocuments::error("statistics", QString::fromLatin1(kInvalidCount)));
    }
    return HttpReply::xml(
        CasinoDocuments::recentResults("statistics", setup.bets.recentResults(count, BetBook::Games::Settled)));
}

// Whose games are listed follows from the session, so naming another player's user_id gets an
// error and not that player's history.
HttpReply CasinoRoutes::gameHistory(const HttpRequest& request) {
    const Caller who = caller(request);
    if (!who.errorId.isEmpty())
        return HttpReply::xml(CasinoDocuments::error("gamehistory", who.errorId));
    return HttpReply::xml(CasinoDocuments::gameHistory(setup.bets.history(who.playerId, 50)));
}

HttpReply CasinoRoutes::remoteLogLine(const HttpRequest& request) {
    if (request.method != QLatin1String("POST"))
        return HttpReply::text(405, "use POST\n");
    // The client posts its lines from its session, a few a game: anything else is no client's.
    const auto player = SessionCookie::player(request, setup.sessions);
    if (!player)
        return HttpReply::text(403, "no session\n");
    // Body and query are counted together, so a line split over both is held to the same limit.
    if (request.body.size() + request.rawQuery.size() > RemoteLog::kMaxRequestBytes)
        return HttpReply::text(413, "log line too long\n");
    // Counted per player, not per peer as new free-play launches are, and only after the size
    // check, so an overlong line uses up none of the player's allowance.
    if (!remoteLogLines.allow(*player))
        return HttpReply::tooManyAttempts();
    setup.remoteLog.add(request.value(QStringLiteral("action")), request.value(QStringLiteral("id")),
                        request.value(QStringLiteral("user_id")), request.value(QStringLiteral("casino_id")));
    return HttpReply::xml(CasinoDocuments::logged());
}

}  // namespace roulette::studio
