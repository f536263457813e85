#include "game/GameServer.h"

#include "game/GameConnection.h"
#include "game/GameMessages.h"
#include "game/PlayerDirectory.h"
#include "game/ResultKey.h"
#include "game/SettledWinnings.h"
#include "game/SourceAddress.h"
#include "game/TableRound.h"

#include <QHostAddress>
#include <QLoggingCategory>
#include <QTcpSocket>

#include <algorithm>
#include <thread>
#include <vector>

namespace roulette::studio {

namespace {

Q_LOGGING_CATEGORY(lcGame, "roulette.studio.game")

const QString kGameType = QStringLiteral("roulette");

// Table subscribes and winnings broadcasts must name exactly this channel.
QString tableChannel() {
    return QStringLiteral("table-") + QLatin1String(TableRound::kTableId);
}

}  // namespace

GameServer::GameServer(TableRound& table, const PlayerDirectory& directory, const SettledWinnings& settled,
                       QObject* parent, GameServerLimits serverLimits)
    : QObject(parent),
      round(table),
      players(directory),
      winnings(settled),
      server(new TlsListener(std::nullopt, {}, this)),
      limits(serverLimits),
      gate({serverLimits.maxConnections, serverLimits.maxUnsubscribed, serverLimits.maxPerHost,
            serverLimits.maxPerPrefix, serverLimits.subscribeWithinMs}),
      subscribeDeadline(table.scheduler(), Milliseconds(0), 1) {
    // Connections are taken a batch (the listener's pending ones: over TLS those whose handshake
    // has finished) per turn of the event loop, so that a connection accepted reads its
    // subscribe before a flood behind it in the kernel's queue can push it out.
    connect(server, &QTcpServer::pendingConnectionAvailable, this, [this] {
        if (!acceptQueued) {
            acceptQueued = true;
            QMetaObject::invokeMethod(this, &GameServer::acceptPending, Qt::QueuedConnection);
        }
    });
    subscribeDeadline.onTimer = [this] { closeOverdue(); };
    // A full table reconnecting at once (after a network fault) waits in the kernel's queue
    // instead of having its connection attempts dropped and retried a second later.
    server->setListenBacklogSize(limits.listenBacklog);

    connect(&round, &TableRound::roundStarted, this, [this](const QString& gameId) {
        remember(gameId);
        forgetUnknownPlayers();
        broadcast(GameMessages::game(gameId, round.gameNumber()));
        broadcast(GameMessages::gameState(gameId, "BETS_OPEN"));
        broadcast(GameMessages::timer(gameId, round.timing().bettingSeconds));
    });
    connect(&round, &TableRound::bettingClosingSoon, this,
            [this](const QString& gameId) { broadcast(GameMessages::gameState(gameId, "BETS_CLOSING_SOON")); });
    connect(&round, &TableRound::bettingClosed, this,
            [this](const QString& gameId) { broadcast(GameMessages::gameState(gameId, "BETS_CLOSED")); });
    // A result and a cancellation are named by the result's key, not by the game id.
    connect(&round, &TableRound::resultDrawn, this, [this](const QString& gameId, int number) {
        broadcast(GameMessages::gameResult(ResultKey::forGame(gameId), number));
    });
    connect(&round, &TableRound::gameCancelled, this,
            [this](const QString& gameId) { broadcast(GameMessages::canceled(ResultKey::forGame(gameId))); });
}

GameServer::~GameServer() = default;

quint16 GameServer::listen(const QHostAddress& address, quint16 port) {
    // A QTcpServer that is already listening refuses to listen again, so closing first lets this
    // be called for a new address.
    server->close();
    if (!server->listen(address, port)) {
        qCWarning(lcGame) << "game server cannot listen on" << address.toString() << port << ":"
                          << server->errorString();
        // Zero also keeps setAcceptingConnections() from reopening a port that was never bound.
        listeningPort = 0;
        return 0;
    }
    boundAddress = address.toString();
    listeningPort = server->serverPort();
    // While connections are refused the port is bound only to settle its number, then released;
    // setAcceptingConnections(true) later opens that same port. The returned port is therefore not
    // zero although nothing listens yet.
    if (!accepting) {
        server->close();
    }
    return listeningPort;
}

void GameServer::dropAllConnections() {
    // Each connection leaves the list when its closed signal arrives on a later turn of the event
    // loop, so connectionCount() does not fall to zero at once.
    const auto current = connections;
    for (GameConnection* connection : current) {
        connection->disconnectFromClient();
    }
}

// Connections that are already open stay open. If listening again fails, the port number is kept,
// so another call with true tries once more.
void GameServer::setAcceptingConnections(bool accept) {
    accepting = accept;
    if (!accept) {
        server->close();
    } else if (listeningPort != 0 && !server->isListening()) {
        if (!server->listen(QHostAddress(boundAddress), listeningPort)) {
            qCWarning(lcGame) << "game server cannot listen again on port" << listeningPort << ":"
                              << server->errorString();
        }
    }
}

void GameServer::kickOutPlayer(const QString& userId) {
    for (GameConnection* connection : std::as_const(connections)) {
        // Connections without a confirmed session have an empty sessionUser, so an empty id would
        // otherwise match all of them.
        if (!userId.isEmpty() && connection->sessionUser == userId) {
            kickOut(connection);
        }
    }
}

int GameServer::tableConnectionCount() const {
    int count = 0;
    for (const GameConnection* connection : connections) {
        count += connection->onTable ? 1 : 0;
    }
    return count;
}

int GameServer::tableConnectionsOf(const QString& userId) const {
    return static_cast<int>(std::count_if(connections.begin(), connections.end(), [&](const GameConnection* other) {
        return other->onTable && other->sessionUser == userId;
    }));
}

void GameServer::acceptPending() {
    acceptQueued = false;
    int refused = 0;
    std::vector<ConnectionGate::Key> pushedOut;
    while (QTcpSocket* socket = server->nextPendingConnection()) {
        auto* connection = new GameConnection(socket, this, limits.maxUnsentBytes);
        const ConnectionGate::Admission admission =
            accepting
                ? gate.admit(keyOf(connection), SourceAddress::of(socket->peerAddress()), round.scheduler().nowMs())
                : ConnectionGate::Admission{};
        if (!admission.admitted) {
            refused += accepting ? 1 : 0;
            socket->abort();
            delete connection;
            continue;
        }
        pushedOut.insert(pushedOut.end(), admission.pushedOut.begin(), admission.pushedOut.end());
        connections.append(connection);
        connect(connection, &GameConnection::messageReceived, this, [this, connection](const std::string& text) {
            receive(connection, text);
            updateStage(connection);
        });
        connect(connection, &GameConnection::closed, this, [this, connection] {
            gate.forget(keyOf(connection));
            connections.removeOne(connection);
            connection->deleteLater();
        });
    }
    if (refused > 0)
        qCInfo(lcGame) << refused << "game connections refused: every place they would take is a player's";
    if (!pushedOut.empty())
        qCInfo(lcGame) << pushedOut.size() << "game connections not on the table closed to make room for newer ones";
    closeConnections(pushedOut);
    if (!subscribeDeadline.running())
        closeOverdue();
}

void GameServer::receive(GameConnection* connection, const std::string& text) {
    const ClientMessage message = GameMessages::read(text);
    switch (message.kind) {
        case ClientMessage::Kind::SessionSubscribe:
            subscribeSession(connection, message);
            break;
        case ClientMessage::Kind::TableSubscribe:
            subscribeTable(connection, message);
            break;
        case ClientMessage::Kind::OtherSubscribe:
            connection->send(GameMessages::subscribeAnswer(message.channel, false));
            break;
        case ClientMessage::Kind::Winnings:
            relayWinnings(connection, message);
            break;
        case ClientMessage::Kind::Unreadable:
            qCInfo(lcGame) << "unreadable message dropped," << text.size() << "bytes";
            break;
        case ClientMessage::Kind::Ignored:
            break;
    }
}

void GameServer::subscribeSession(GameConnection* connection, const ClientMessage& message) {
    // The id is no secret (the table subscribe and a kickout carry it, on a plain channel for
    // anyone on the path to read): only a live casino session of that very player opens it.
    const bool known = !message.userId.isEmpty() && !message.session.isEmpty() && message.gameType == kGameType &&
                       players.knowsPlayer(message.userId, message.session);
    if (!known) {
        connection->sessionUser.clear();
        connection->session.clear();
        connection->onTable = false;
        connection->send(GameMessages::subscribeAnswer(message.channel, false));
        return;
    }
    if (connection->sessionUser != message.userId) {
        connection->onTable = false;
    }
    connection->sessionUser = message.userId;
    connection->session = message.session;
    connection->send(GameMessages::subscribeAnswer(message.channel, true));
}

void GameServer::subscribeTable(GameConnection* connection, const ClientMessage& message) {
    const bool allowed = message.channel == tableChannel() && !connection->sessionUser.isEmpty() &&
                         message.userId == connection->sessionUser &&
                         (connection->onTable || tableConnectionsOf(connection->sessionUser) < limits.maxPerPlayer);
    connection->onTable = allowed;
    connection->send(GameMessages::subscribeAnswer(message.channel, allowed));
    // A player who joins, or comes back after a drop, learns which game is under way: without
    // it a client back in the middle of a game cannot tell whether the next result is its own.
    if (allowed && !round.gameId().isEmpty()) {
        connection->send(GameMessages::game(round.gameId(), round.gameNumber()));
    }
}

void GameServer::relayWinnings(GameConnection* connection, const ClientMessage& message) {
    // Only a player on the table announces, only its own win, only for a recent game here.
    const bool valid = connection->onTable && message.channel == tableChannel() &&
                       message.userId == connection->sessionUser &&
                       message.tableId == QLatin1String(TableRound::kTableId) && !message.gameId.isEmpty() &&
                       (message.gameId == recentGames[0] || message.gameId == recentGames[1]);
    // Once per player and game, relayed or not: a repeating sender neither floods the table
    // nor the wallet with questions.
    if (!valid || relayedWinners[message.gameId].contains(connection->sessionUser))
        return;
    relayedWinners[message.gameId].insert(connection->sessionUser);
    // The amount and the name are the wallet's: a client can announce no win it did not get.
    const std::optional<SettledWin> win = winnings.settledWin(connection->sessionUser, message.gameId);
    if (!win)
        return;
    ClientMessage settled = message;
    settled.win = win->amount;
    settled.userName = win->name;
    broadcast(GameMessages::winnings(settled), connection);
}

void GameServer::kickOut(GameConnection* connection) {
    connection->send(GameMessages::kickout(connection->sessionUser));
    connection->sessionUser.clear();
    connection->session.clear();
    connection->onTable = false;
    updateStage(connection);
}

void GameServer::forgetUnknownPlayers() {
    for (GameConnection* connection : std::as_const(connections)) {
        if (!connection->sessionUser.isEmpty() && !players.knowsPlayer(connection->sessionUser, connection->session)) {
            kickOut(connection);
        }
    }
}

void GameServer::broadcast(const QByteArray& message, const GameConnection* except) {
    // Framed once; every connection gets the same bytes.
    const QByteArray framed = GameConnection::frame(message);
    std::vector<GameConnection*> targets;
    std::vector<int> descriptors;
    std::size_t direct = 0;
    for (GameConnection* connection : std::as_const(connections)) {
        if (connection->onTable && connection != except) {
            targets.push_back(connection);
            descriptors.push_back(connection->directDescriptor(framed));
            direct += descriptors.back() < 0 ? 0 : 1;
        }
    }
    // The system calls take most of a broadcast's time, the last connection waiting for all the
    // others: at a large plain table they are shared among threads, the event thread one of
    // them. TLS connections are written by their sockets, on the event thread, in order.
    std::vector<qint64> sent(targets.size(), 0);
    const auto sendRange = [&](std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to; ++i)
            sent[i] = descriptors[i] < 0 ? 0 : GameConnection::sendDirect(descriptors[i], framed);
    };
    const std::size_t threads =
        std::clamp<std::size_t>(direct / static_cast<std::size_t>(std::max(limits.connectionsPerWriter, 1)), 1,
                                static_cast<std::size_t>(std::max(limits.maxWriters, 1)));
    std::vector<std::thread> helpers;
    const std::size_t share = (targets.size() + threads - 1) / threads;
    for (std::size_t t = 1; t < threads; ++t)
        helpers.emplace_back(sendRange, t * share, std::min(targets.size(), (t + 1) * share));
    sendRange(0, std::min(targets.size(), share));
    for (std::thread& helper : helpers)
        helper.join();
    for (std::size_t i = 0; i < targets.size(); ++i)
        targets[i]->finishFramed(framed, sent[i]);
}

void GameServer::remember(const QString& gameId) {
    // The oldest game's set must go before its id is overwritten. After games A, B and C the ids
    // kept are C and B, and the set for A is gone.
    relayedWinners.remove(recentGames[1]);
    recentGames[1] = recentGames[0];
    recentGames[0] = gameId;
}

ConnectionGate::Key GameServer::keyOf(const GameConnection* connection) {
    return reinterpret_cast<quintptr>(connection);
}

void GameServer::updateStage(GameConnection* connection) {
    using Stage = ConnectionGate::Stage;
    gate.setStage(keyOf(connection), connection->onTable                  ? Stage::OnTable
                                     : !connection->sessionUser.isEmpty() ? Stage::SessionConfirmed
                                                                          : Stage::Connected);
}

void GameServer::closeConnections(const std::vector<ConnectionGate::Key>& keys) {
    if (keys.empty())
        return;
    const auto current = connections;
    for (GameConnection* connection : current) {
        if (std::find(keys.begin(), keys.end(), keyOf(connection)) != keys.end())
            connection->drop();
    }
}

void GameServer::closeOverdue() {
    const qint64 now = round.scheduler().nowMs();
    const std::vector<ConnectionGate::Key> overdue = gate.takeOverdue(now);
    if (!overdue.empty())
        qCInfo(lcGame) << overdue.size() << "game connections closed: not on the table" << limits.subscribeWithinMs
                       << "ms after their accept";
    closeConnections(overdue);
    if (const std::optional<std::int64_t> next = gate.nextDeadline()) {
        subscribeDeadline.setDelay(Milliseconds(std::max<std::int64_t>(*next - now, 0)));
        subscribeDeadline.start();
    }
}

}  // namespace roulette::studio
