#pragma once

#include "web/HttpExchange.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace roulette::studio {

class FaultInjector;
class PlayerIds;
class RemoteLog;
class RequestLog;
class Wallet;

// The control API for tests and operators: JSON over plain HTTP on its own loopback port.
// Every request must carry "Authorization: Bearer <token>" with the control token of the
// data folder; without it nothing is answered but 401.
//
//   GET    /phase                      the table's phase, game id ("game_id") and number, betting
//                                      open, and the key its result is announced and listed by
//                                      ("result_id")
//   GET    /games?limit=N              the last N games played (15 unless given, at most 10000),
//                                      newest first: "game_id", "result_id", "result" (-1 cancelled)
//   GET    /camera                     the camera: "camera" (on or not), "rtmp" (its application
//                                      URL as viewers play it), "streams" (each with "publishing":
//                                      connected and publishing now), and "rest_frames": per game ("game_id",
//                                      "result_id") the stream timestamp (ms) of the first picture
//                                      with the ball at rest
//   POST   /results      {"results":[17,3]}   the next results, in order
//   POST   /cancel                     cancel the game under way
//   POST   /cancel       {"game_id":ID}       cancel game ID if it is the one under way
//   POST   /connections/drop           drop every game connection
//   POST   /connections  {"accept":false}     refuse or accept new game connections
//   POST   /connections  {"accept":false,"seconds":N}  refuse them for N seconds (1 to 3600), then
//                                      accept again; a later call replaces the pending return
//   POST   /rtmp         {"running":false}   stop the camera's RTMP server; true starts it again on
//                                      its port (409 without a camera, 500 when it cannot start);
//                                      a server stopped so stays stopped, one that ended on its
//                                      own is started again after a growing delay
//   GET    /rtmp                       the camera's RTMP server: "running", "pid" (while running),
//                                      "port" (the viewers'), "publish_port" (the camera's),
//                                      "restarts", "last_exit" (how the last child ended,
//                                      null while none did), "stopped" (on purpose)
//   GET    /faults, DELETE /faults     armed faults; disarm all
//   POST   /faults       {"path":"/cgibin/balance.jsp","kind":"http-error","status":503,"count":2}
//                        kinds: http-error, close, delay (delay_ms), malformed-xml, error-element (error_id)
//   GET    /latency, DELETE /latency   the standing latency of the casino web server; clear it
//   POST   /latency  {"request_ms":100,"handshake_ms":100}   every request answered and every
//                        TLS handshake taken up that much later, until cleared (0 to 10000 ms each)
//   GET    /tls                        {"handshakes":N}: TLS handshakes the casino web server
//                                      finished since it started
//   (an ID is the wallet's id or the public id a client knows)
//   GET    /player?user_id=ID | ?name=NAME   a player's wallet id, name, kind and balance
//   POST   /balance      {"user_id":ID,"balance":"250.5"}  set a balance (a ledger entry)
//   GET    /requests, DELETE /requests the request log (secret values redacted)
//   GET    /remote-log                 the remote log lines
//   GET    /ledger?user_id=ID&limit=N  ledger entries, newest first
class ControlRoutes {
public:
    struct Table {
        std::function<QJsonObject()> phase;
        std::function<QJsonObject()> camera;
        // The last `count` games played, newest first.
        std::function<QJsonArray(int count)> games;
        std::function<void(const QList<int>&)> queueResults;
        std::function<void()> cancelGame;
        std::function<void()> dropConnections;
        // Accept or refuse new game connections; a refusal with `seconds` > 0 ends by itself then.
        std::function<void(bool accept, int seconds)> acceptConnections;
        // Stops or starts the camera's RTMP server: nothing when there is no camera, else whether
        // it now runs as asked, with `error` set when not.
        std::function<std::optional<bool>(bool running, QString* error)> rtmpRunning;
        // The RTMP server's state as GET /rtmp shows it; nothing when there is no camera.
        std::function<std::optional<QJsonObject>()> rtmpStatus;
        std::function<int()> handshakesDone;
    };

    ControlRoutes(QString token, Table table, FaultInjector& faults, Wallet& wallet, const PlayerIds& ids,
                  RequestLog& requests, RemoteLog& remoteLog);

    [[nodiscard]] HttpReply handle(const HttpRequest& request);

private:
    HttpReply results(const QJsonObject& body);
    HttpReply games(const HttpRequest& request);
    HttpReply connections(const QJsonObject& body);
    HttpReply rtmpServer(const QJsonObject& body);
    HttpReply fault(const QJsonObject& body);
    HttpReply latency(const QJsonObject& body);
    HttpReply player(const HttpRequest& request);
    HttpReply balance(const QJsonObject& body);
    HttpReply ledger(const HttpRequest& request);
    // The wallet id named by `given`, a wallet id or a public id.
    [[nodiscard]] QString walletId(const QString& given) const;

    QString token;
    Table table;
    FaultInjector& faults;
    Wallet& wallet;
    const PlayerIds& ids;
    RequestLog& requests;
    RemoteLog& remoteLog;
};

}  // namespace roulette::studio
