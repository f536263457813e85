#pragma once

#include "game/ConnectionGate.h"
#include "platform/Timer.h"
#include "security/TlsListener.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QSslConfiguration>
#include <QString>

#include <string>

class QHostAddress;

namespace roulette::studio {

class GameConnection;
class PlayerDirectory;
class SettledWinnings;
class TableRound;
struct ClientMessage;

// What the game server allows its clients.
struct GameServerLimits {
    int maxConnections = 1000;           // beyond: new connections are closed at once
    qint64 maxUnsentBytes = 256 * 1024;  // a client further behind in reading is dropped
    int listenBacklog = 1024;            // connections the kernel holds until they are accepted
    int connectionsPerWriter = 250;      // a broadcast to more is written by several threads
    int maxWriters = 4;                  // threads that write one broadcast, the event thread included
    // Connections not on the table (yet, or any more) hold at most this many of maxConnections.
    int maxUnsubscribed = 250;
    int maxPerHost = 50;              // connections from one address
    int maxPerPrefix = 200;           // connections from one IPv4 /24 or IPv6 /56
    qint64 subscribeWithinMs = 5000;  // from the accept to the table subscribe, or the connection is closed
    int maxPerPlayer = 10;            // connections of one player on the table; beyond, the table subscribe fails
};

// The game server: the XML socket of the table on the event loop of its TableRound.
//
// A client subscribes in two steps. Its session subscribe ("session-" + user id, game type
// "roulette", and in its `session` attribute the player's casino session) is answered with
// status "success" only when the directory knows that very session as the player's live one,
// and with "failure" otherwise: the user id is public, so it alone opens nothing. Then its
// table subscribe ("table-" + TableRound::kTableId, with a player id equal to the confirmed
// user) puts the connection on the table channel, answered with "success" as well (the client
// ignores that answer). From then on the connection receives every table message from the next
// one on: game, gamestate, timer, gameresult, canceled, and the winnings broadcasts of the
// other players.
//
// A kickout for the player is sent, and the connection taken off the table channel (it
// stays open), when the directory no longer knows the player's session at the start of a
// game, and on kickOutPlayer(). A second connection of the same player does not push the
// first out, but past `maxPerPlayer` of them on the table a table subscribe fails, so that
// one id does not fill the table (relayed winnings leave the id out).
// Messages that are not well-formed XML, or that the server does not answer, are dropped.
// A player's winnings broadcast is answered once per game (further ones of the same game are
// dropped) by relaying what the wallet settled for that player in that game, under the name
// the wallet gives the player, whatever amount and name the message carries; nothing when
// the wallet settled no win. Who gets a place is the ConnectionGate's decision on the limits
// (a connection it pushes out or refuses is closed at once, and so is one that has not
// reached the table `subscribeWithinMs` after its accept); a connection that falls
// `maxUnsentBytes` behind in reading is dropped.
//
// `round`, `players` and `winnings` must outlive the server.
class GameServer : public QObject {
    Q_OBJECT
public:
    GameServer(TableRound& round, const PlayerDirectory& players, const SettledWinnings& winnings,
               QObject* parent = nullptr, GameServerLimits limits = {});
    ~GameServer() override;

    // Connections accepted from now on speak TLS with `configuration` (the studio's HTTPS
    // certificate); a connection is handed to the game server only once its handshake has
    // finished, so abandoned handshakes hold nothing up. Without it the socket is plain TCP.
    void useTls(const QSslConfiguration& configuration, HandshakeLimits handshakes = {}) {
        server->useTls(configuration, handshakes);
    }
    // Listens on `address`; port 0 picks a free port. Returns the port, 0 on failure.
    [[nodiscard]] quint16 listen(const QHostAddress& address, quint16 port);
    // Closes every client connection (the clients see the connection closed).
    void dropAllConnections();
    // While false, connection attempts are refused (the listening socket is closed); true
    // listens again on the same address and port.
    void setAcceptingConnections(bool accepting);
    // Sends the kickout to every connection of `userId` and takes them off the table channel.
    void kickOutPlayer(const QString& userId);

    [[nodiscard]] quint16 port() const { return listeningPort; }
    // Connections that currently receive the table channel.
    [[nodiscard]] int tableConnectionCount() const;
    // Connections open now.
    [[nodiscard]] int connectionCount() const { return static_cast<int>(connections.size()); }
    // Connections of `userId` that receive the table channel.
    [[nodiscard]] int tableConnectionsOf(const QString& userId) const;

private:
    void acceptPending();
    void receive(GameConnection* connection, const std::string& text);
    void subscribeSession(GameConnection* connection, const ClientMessage& message);
    void subscribeTable(GameConnection* connection, const ClientMessage& message);
    void relayWinnings(GameConnection* connection, const ClientMessage& message);
    void kickOut(GameConnection* connection);
    void forgetUnknownPlayers();
    void broadcast(const QByteArray& message, const GameConnection* except = nullptr);
    void remember(const QString& gameId);
    // The gate's view of a connection.
    [[nodiscard]] static ConnectionGate::Key keyOf(const GameConnection* connection);
    void updateStage(GameConnection* connection);
    void closeConnections(const std::vector<ConnectionGate::Key>& keys);
    void closeOverdue();

    TableRound& round;
    const PlayerDirectory& players;
    const SettledWinnings& winnings;
    TlsListener* server;
    QList<GameConnection*> connections;
    QString boundAddress;
    quint16 listeningPort = 0;
    bool accepting = true;
    bool acceptQueued = false;  // acceptPending is due on the next turn of the event loop
    // The current and the previous game; winnings broadcasts name one of them.
    QString recentGames[2];
    // Per recent game, the session users whose winnings broadcast was answered.
    QHash<QString, QSet<QString>> relayedWinners;
    GameServerLimits limits;
    ConnectionGate gate;
    Timer subscribeDeadline;  // due when the next connection admitted falls overdue
};

}  // namespace roulette::studio
