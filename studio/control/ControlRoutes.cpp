/*
 * Turns control requests into calls on the studio's parts and their results back into compact
 * JSON. The entry point checks the bearer token, then parses the body, then picks a route by exact
 * method and path; short routes are answered on the spot, the others by a method each. Game,
 * connection and camera actions go through the callbacks of Table, while faults, players and logs
 * are reached through references. Input is checked in full before anything is changed, so a 400
 * reply means that the request had no effect.
 */
#include "control/ControlRoutes.h"

#include "security/PlayerIds.h"
#include "security/SecretRandom.h"
#include "wallet/Wallet.h"
#include "web/FaultInjector.h"
#include "web/RemoteLog.h"
#include "web/RequestLog.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace roulette::studio {

namespace {

// The default argument makes a bare ok() answer {"ok":true}, for routes that have nothing to show.
HttpReply ok(const QJsonObject& object = {{QStringLiteral("ok"), true}}) {
    return HttpReply::json(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

HttpReply ok(const QJsonArray& array) {
    return HttpReply::json(QJsonDocument(array).toJson(QJsonDocument::Compact));
}

HttpReply failure(int status, const QString& message) {
    return HttpReply::json(
        QJsonDocument(QJsonObject{{QStringLiteral("error"), message}}).toJson(QJsonDocument::Compact), status);
}

// The balance goes out as decimal text, because JSON numbers are commonly read as doubles, which
// cannot hold many decimal fractions exactly.
QJsonObject playerJson(const PlayerRecord& player) {
    return {{QStringLiteral("user_id"), player.id},
            {QStringLiteral("name"), player.name},
            {QStringLiteral("real_play"), player.realPlay},
            {QStringLiteral("balance"), QString::fromStdString(player.balance.text())}};
}

}  // namespace

// The injector, wallet, ids and logs are kept as references and must outlive this object; the
// token and the callbacks are its own.
ControlRoutes::ControlRoutes(QString controlToken, Table tableControl, FaultInjector& faultInjector, Wallet& owner,
                             const PlayerIds& playerIds, RequestLog& requestLog, RemoteLog& lines)
    : token(std::move(controlToken)),
      table(std::move(tableControl)),
      faults(faultInjector),
      wallet(owner),
      ids(playerIds),
      requests(requestLog),
      remoteLog(lines) {}

HttpReply ControlRoutes::handle(const HttpRequest& request) {
    // The whole header value is compared, scheme and space included, so the right token after a
    // lower-case "bearer" is still refused.
    const QByteArray expected = "Bearer " + token.toLatin1();
    if (!SecretRandom::equalConstantTime(request.authorization.toStdString(), expected.toStdString())) {
        return failure(401, QStringLiteral("the control token is missing or wrong"));
    }
    // Without a body this stays an empty object and a route finds its fields missing: POST /cancel
    // then cancels whatever game is under way, while POST /results is refused.
    QJsonObject body;
    if (!request.body.isEmpty()) {
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(request.body, &error);
        // Valid JSON such as [1] is refused too, since the routes look fields up by name. This
        // runs before routing, so a broken body gives 400 even on an unknown path.
        if (error.error != QJsonParseError::NoError || !document.isObject()) {
            return failure(400, QStringLiteral("the body must be a JSON object"));
        }
        body = document.object();
    }
    const QString& path = request.path;
    const bool get = request.method == QLatin1String("GET");
    const bool post = request.method == QLatin1String("POST");
    const bool remove = request.method == QLatin1String("DELETE");
    // Paths are compared whole, so /connections and /connections/drop cannot shadow each other in
    // any order. A known path with the wrong method falls through to the 404 at the end.
    if (get && path == QLatin1String("/phase"))
        return ok(table.phase());
    if (get && path == QLatin1String("/games"))
        return games(request);
    if (get && path == QLatin1String("/camera"))
        return ok(table.camera());
    if (post && path == QLatin1String("/results"))
        return results(body);
    if (post && path == QLatin1String("/cancel")) {
        // A named game is cancelled only while it is the one under way, so a caller never
        // cancels a game that opened after it looked.
        const QString gameId = body.value(QStringLiteral("game_id")).toString();
        // The reply is the same whether or not the named game was still under way.
        if (gameId.isEmpty() || gameId == table.phase().value(QStringLiteral("game_id")).toString())
            table.cancelGame();
        return ok();
    }
    if (post && path == QLatin1String("/connections/drop")) {
        table.dropConnections();
        return ok();
    }
    if (post && path == QLatin1String("/connections"))
        return connections(body);
    if (post && path == QLatin1String("/rtmp"))
        return rtmpServer(body);
    if (get && path == QLatin1String("/rtmp")) {
        // An unset callback counts as no camera, like one that returns nothing; both give 409.
        const std::optional<QJsonObject> status = table.rtmpStatus ? table.rtmpStatus() : std::nullopt;
        return status ? ok(*status) : failure(409, QStringLiteral("the studio runs without a camera"));
    }
    if (get && path == QLatin1String("/faults"))
        return ok(faults.describe());
    if (remove && path == QLatin1String("/faults")) {
        faults.clear();
        return ok();
    }
    if (post && path == QLatin1String("/faults"))
        return fault(body);
    if (get && path == QLatin1String("/latency"))
        return ok(faults.latency().toJson());
    if (remove && path == QLatin1String("/latency")) {
        faults.setLatency({});
        return ok();
    }
    if (post && path == QLatin1String("/latency"))
        return latency(body);
    if (get && path == QLatin1String("/tls"))
        return ok(QJsonObject{{QStringLiteral("handshakes"), table.handshakesDone()}});
    if (get && path == QLatin1String("/player"))
        return player(request);
    if (post && path == QLatin1String("/balance"))
        return balance(body);
    if (get && path == QLatin1String("/requests"))
        return ok(requests.toJson());
    if (remove && path == QLatin1String("/requests")) {
        requests.clear();
        return ok();
    }
    if (get && path == QLatin1String("/remote-log"))
        return ok(remoteLog.toJson());
    if (get && path == QLatin1String("/ledger"))
        return ledger(request);
    return failure(404, QStringLiteral("no such control"));
}

// The list is checked to its end before queueResults is called, so [17,40] is refused as a whole
// and 17 is not queued.
HttpReply ControlRoutes::results(const QJsonObject& body) {
    const QJsonArray list = body.value(QStringLiteral("results")).toArray();
    QList<int> numbers;
    for (const QJsonValue& value : list) {
        // toInt gives -1 for a value that is not a whole number, so 17.5 fails the range check
        // just as 37 does.
        const int number = value.toInt(-1);
        if (!value.isDouble() || number < 0 || number > 36) {
            return failure(400, QStringLiteral("results must be numbers from 0 to 36"));
        }
        numbers.append(number);
    }
    // toArray gives an empty array when "results" is missing or not an array, so those cases end
    // here as well.
    if (numbers.isEmpty())
        return failure(400, QStringLiteral("\"results\" must list at least one number"));
    table.queueResults(numbers);
    return ok();
}

HttpReply ControlRoutes::games(const HttpRequest& request) {
    constexpr int kDefaultGames = 15;
    constexpr int kMostGames = 10000;
    bool valid = false;
    const int limit = request.value(QStringLiteral("limit")).toInt(&valid);
    // A missing, unreadable, zero or negative limit gives 15 games instead of an error;
    // limit=20000 is cut to 10000.
    return ok(table.games(valid && limit > 0 ? std::min(limit, kMostGames) : kDefaultGames));
}

HttpReply ControlRoutes::connections(const QJsonObject& body) {
    // toBool would read a missing field as false, which here means refusing players, so the type
    // is checked first.
    if (!body.value(QStringLiteral("accept")).isBool())
        return failure(400, QStringLiteral("\"accept\" must be true or false"));
    const bool accept = body.value(QStringLiteral("accept")).toBool();
    // Zero stands for a refusal without an end of its own.
    int seconds = 0;
    if (body.contains(QStringLiteral("seconds"))) {
        const QJsonValue value = body.value(QStringLiteral("seconds"));
        seconds = value.toInt(-1);
        // A time goes only with a refusal, so "seconds" beside "accept":true is an error. 2.5
        // becomes -1 in toInt and is refused; 30 passes.
        if (accept || !value.isDouble() || value.toDouble() != seconds || seconds < 1 || seconds > 3600)
            return failure(400, QStringLiteral("\"seconds\" must be a whole number from 1 to 3600 with a refusal"));
    }
    table.acceptConnections(accept, seconds);
    return ok();
}

HttpReply ControlRoutes::rtmpServer(const QJsonObject& body) {
    // A missing field must not pass for false, which would stop the server.
    if (!body.value(QStringLiteral("running")).isBool())
        return failure(400, QStringLiteral("\"running\" must be true or false"));
    QString error;
    // No value means there is no camera (409), false means the server is not as asked and error
    // says why (500), true means it is.
    const std::optional<bool> done = table.rtmpRunning(body.value(QStringLiteral("running")).toBool(), &error);
    if (!done)
        return failure(409, QStringLiteral("the studio runs without a camera"));
    if (!*done)
        return failure(500, error);
    return ok();
}

HttpReply ControlRoutes::fault(const QJsonObject& body) {
    const QString path = body.value(QStringLiteral("path")).toString();
    const auto parsed = Fault::fromJson(body);
    // Nothing is armed unless both the path and the fault itself are usable.
    if (!path.startsWith(QLatin1Char('/')) || !parsed)
        return failure(400, QStringLiteral("unusable fault"));
    faults.arm(path, *parsed);
    return ok();
}

HttpReply ControlRoutes::latency(const QJsonObject& body) {
    const auto parsed = Latency::fromJson(body);
    if (!parsed)
        return failure(400,
                       QStringLiteral("\"request_ms\" and \"handshake_ms\" must be whole numbers from 0 to 10000"));
    faults.setLatency(*parsed);
    return ok(parsed->toJson());
}

HttpReply ControlRoutes::player(const HttpRequest& request) {
    // The name wins when both are given; only user_id needs translating to a wallet id.
    const auto found = request.has(QStringLiteral("name"))
                           ? wallet.accountByName(request.value(QStringLiteral("name")))
                           : wallet.player(walletId(request.value(QStringLiteral("user_id"))));
    if (!found)
        return failure(404, QStringLiteral("no such player"));
    return ok(playerJson(*found));
}

HttpReply ControlRoutes::balance(const QJsonObject& body) {
    const QString playerId = walletId(body.value(QStringLiteral("user_id")).toString());
    // Going through QVariant lets the amount be a JSON string or a number: "250.5" and 250.5 both
    // reach Money::parse as the same text.
    const auto amount = Money::parse(body.value(QStringLiteral("balance")).toVariant().toString().toStdString());
    if (!amount)
        return failure(400, QStringLiteral("\"balance\" must be a plain decimal of at most 5 decimals"));
    if (!wallet.setBalance(playerId, *amount))
        return failure(404, QStringLiteral("no such player"));
    // The player is read again so that the reply shows the balance as stored; the dereference
    // relies on setBalance having just succeeded for this id.
    return ok(playerJson(*wallet.player(playerId)));
}

QString ControlRoutes::walletId(const QString& given) const {
    // An id with no public match is passed on as given: it may already be a wallet id, and if not,
    // the wallet lookup that follows decides.
    return ids.playerOf(given).value_or(given);
}

HttpReply ControlRoutes::ledger(const HttpRequest& request) {
    bool valid = false;
    int limit = request.value(QStringLiteral("limit")).toInt(&valid);
    // As with GET /games, a bad limit falls back to a default, here 200; the call below cuts
    // limit=50000 to 10000.
    if (!valid || limit <= 0)
        limit = 200;
    QJsonArray out;
    for (const LedgerEntry& entry :
         wallet.ledger(std::min(limit, 10000), walletId(request.value(QStringLiteral("user_id"))))) {
        out.append(QJsonObject{{QStringLiteral("seq"), entry.seq},
                               {QStringLiteral("time"), entry.time},
                               {QStringLiteral("user_id"), entry.playerId},
                               {QStringLiteral("game_id"), entry.gameId},
                               {QStringLiteral("kind"), entry.kind},
                               {QStringLiteral("amount"), QString::fromStdString(entry.amount.text())},
                               {QStringLiteral("balance"), QString::fromStdString(entry.balance.text())}});
    }
    return ok(out);
}

}  // namespace roulette::studio
