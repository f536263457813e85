/*
 * Relays TCP between clients and a server on the loopback interface, and spoils the traffic on
 * request. Each accepted client is paired in a Link with its own upstream socket, and the sockets'
 * signals drive the relaying, so the event loop must run. One mode shared by all links is looked
 * up whenever bytes arrive or a side disconnects, so a switch takes effect in the middle of a
 * connection. What both sides sent is recorded even when it is not passed on.
 */
#include "support/FaultyProxy.h"

#include "support/LoopbackTcpPeer.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

#include <stdexcept>

namespace roulette::test {

struct FaultyProxy::Link {
    QTcpSocket* client = nullptr;  // owned by the listening server
    std::unique_ptr<QTcpSocket> upstream = std::make_unique<QTcpSocket>();
    QByteArray toServer;  // what the client sent before the server's connection was up
    int clientTurns = 0;  // times the client spoke after the server (or first)
    // Starts true so that the client's first bytes count as turn 1. Further reads before the
    // server answers stay in the same turn: client, client, server, client makes 2.
    bool serverSpokeLast = true;
};

FaultyProxy::FaultyProxy(std::uint16_t serverPort) : server(std::make_unique<QTcpServer>()), target(serverPort) {
    if (!server->listen(QHostAddress::LocalHost, 0)) {
        throw std::runtime_error("FaultyProxy: cannot listen: " + server->errorString().toStdString());
    }
    listeningPort = server->serverPort();
    QObject::connect(server.get(), &QTcpServer::newConnection, server.get(), [this] {
        // One signal can stand for several waiting connections, so the queue is emptied each time.
        while (QTcpSocket* client = server->nextPendingConnection()) {
            ++accepted;
            auto link = std::make_unique<Link>();
            link->client = client;
            // The handlers keep this pointer. It stays valid while links grows, because the Link
            // is on the heap and only its owner moves.
            Link* raw = link.get();
            links.push_back(std::move(link));
            QObject::connect(client, &QTcpSocket::readyRead, client, [this, raw] { fromClient(*raw); });
            QObject::connect(raw->upstream.get(), &QTcpSocket::readyRead, raw->upstream.get(),
                             [this, raw] { fromServer(*raw); });
            QObject::connect(raw->upstream.get(), &QTcpSocket::connected, raw->upstream.get(), [raw] {
                raw->upstream->write(raw->toServer);
                raw->toServer.clear();
            });
            // An orderly end on one side ends the other, unless the proxy is silent.
            QObject::connect(client, &QTcpSocket::disconnected, client, [this, raw] {
                if (mode != Mode::Silent) {
                    raw->upstream->disconnectFromHost();
                }
            });
            QObject::connect(raw->upstream.get(), &QTcpSocket::disconnected, raw->upstream.get(), [this, raw] {
                if (mode != Mode::Silent) {
                    raw->client->disconnectFromHost();
                }
            });
            raw->upstream->connectToHost(QHostAddress::LocalHost, target);
        }
    });
}

FaultyProxy::~FaultyProxy() {
    // The client sockets go with the listening server, after the links: none may call back.
    for (auto& link : links) {
        // Without arguments, disconnect() drops the signal handlers and leaves the network
        // connection alone. It comes before abort(), whose disconnected signal would otherwise run
        // a handler on the link.
        link->client->disconnect();
        link->upstream->disconnect();
        link->upstream->abort();
    }
    server->close();
}

void FaultyProxy::fromClient(Link& link) {
    // Read even when silent, so the client's bytes are recorded and then dropped while its
    // connection stays open.
    const QByteArray bytes = link.client->readAll();
    fromClients += bytes.toStdString();
    if (mode == Mode::Silent) {
        return;
    }
    if (link.serverSpokeLast) {
        ++link.clientTurns;
        link.serverSpokeLast = false;
    }
    if (link.upstream->state() == QAbstractSocket::ConnectedState) {
        link.upstream->write(bytes);
    } else {
        // Kept in order until the connected handler writes them out in one go.
        link.toServer += bytes;
    }
}

void FaultyProxy::fromServer(Link& link) {
    QByteArray bytes = link.upstream->readAll();
    fromServers += bytes.toStdString();
    link.serverSpokeLast = true;
    if (mode == Mode::Silent) {
        return;
    }
    // The answers to a link's first client turn still pass. From its second turn on they are
    // dropped, and only their size is added to held.
    if (mode == Mode::HoldAnswers && link.clientTurns >= 2) {
        held += bytes.size();
        return;
    }
    if (rewriter) {
        std::string changed = bytes.toStdString();
        // Gets whatever one read returned, which need not be a whole message, and may change its
        // length; toClients counts the changed bytes, fromServers keeps the original ones.
        rewriter(changed);
        bytes = QByteArray::fromStdString(changed);
    }
    toClients += bytes.size();
    link.client->write(bytes);
    link.client->flush();
}

void FaultyProxy::holdAnswers() {
    mode = Mode::HoldAnswers;
}

void FaultyProxy::rewriteAnswers(std::function<void(std::string&)> rewrite) {
    rewriter = std::move(rewrite);
}

void FaultyProxy::goSilent() {
    mode = Mode::Silent;
}

void FaultyProxy::cutAll() {
    // Clients that connect after the cut are relayed normally again.
    mode = Mode::Forward;
    for (auto& link : links) {
        // The handlers go first on both sockets, so that resetting one side does not start an
        // orderly close of the other or reach a Link freed below.
        link->upstream->disconnect();
        link->client->disconnect();
        resetConnection(*link->client);
        resetConnection(*link->upstream);
    }
    links.clear();
}

}  // namespace roulette::test
