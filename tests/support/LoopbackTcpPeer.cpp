/*
 * Listens on a free loopback port, plain or with TLS, and plays the server side for a client under
 * test. Each accepted connection takes over as the current client, and sending, receiving, closing
 * and resetting act on that one alone. Accepting, reading and the later parts of a segmented send
 * happen in event-loop callbacks, so nothing arrives until the test turns the loop. The server
 * object owns the sockets; the client pointer only borrows one.
 */
#include "support/LoopbackTcpPeer.h"

#include "support/TestCa.h"

#include <QFile>
#include <QHostAddress>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <sys/socket.h>

#include <algorithm>
#include <stdexcept>

namespace roulette::test {

namespace {

std::unique_ptr<QTcpServer> listenerFor(LoopbackTcpPeer::Security security) {
    using Security = LoopbackTcpPeer::Security;
    if (security == Security::Plain) {
        return std::make_unique<QTcpServer>();
    }
    const TestCa& ca = TestCa::instance();
    std::string certificate = ca.serverCertificateFile();
    std::string key = ca.serverKeyFile();
    // Only the rogue certificate brings its own key. The expired and elsewhere ones were issued
    // for the server's key, so that key stays selected for them.
    if (security == Security::RogueTls) {
        certificate = ca.rogueCertificateFile();
        key = ca.rogueKeyFile();
    } else if (security == Security::ExpiredTls) {
        certificate = ca.expiredCertificateFile();
    } else if (security == Security::ElsewhereTls) {
        certificate = ca.elsewhereCertificateFile();
    }
    QFile keyFile(QString::fromStdString(key));
    if (!keyFile.open(QIODevice::ReadOnly)) {
        throw std::runtime_error("the test TLS peer cannot read its key");
    }
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setLocalCertificate(QSslCertificate::fromPath(QString::fromStdString(certificate)).value(0));
    // The algorithm has to be named to parse the key, and TestCa makes EC keys.
    configuration.setPrivateKey(QSslKey(&keyFile, QSsl::Ec));
    configuration.setPeerVerifyMode(QSslSocket::VerifyNone);
    auto server = std::make_unique<QSslServer>();
    server->setSslConfiguration(configuration);
    return server;
}

}  // namespace

LoopbackTcpPeer::LoopbackTcpPeer(Security security) : server(listenerFor(security)) {
    if (!server->listen(QHostAddress::LocalHost, 0)) {
        throw std::runtime_error("the test TCP peer cannot listen on 127.0.0.1");
    }
    listeningPort = server->serverPort();
    // Raised for each connection ready to talk: over TLS once its handshake has finished.
    QObject::connect(server.get(), &QTcpServer::pendingConnectionAvailable, server.get(), [this] {
        // One signal may stand for several waiting connections, so the queue is drained and the
        // last one taken becomes the client.
        while (QTcpSocket* next = server->nextPendingConnection()) {
            // Sockets are children of the server and go with it.
            ++accepted;
            client = next;
            // Bytes and unsent parts belong to the previous connection and must not leak into this
            // one.
            bytes.clear();
            queued.clear();
            next->setSocketOption(QAbstractSocket::LowDelayOption, 1);
            QObject::connect(next, &QTcpSocket::readyRead, next, [this, next] {
                if (next == client) {
                    bytes += next->readAll().toStdString();
                }
            });
        }
    });
}

LoopbackTcpPeer::~LoopbackTcpPeer() = default;

bool LoopbackTcpPeer::clientConnected() const {
    return client && client->state() == QAbstractSocket::ConnectedState;
}

void LoopbackTcpPeer::send(const std::string& data) {
    if (!client) {
        throw std::logic_error("LoopbackTcpPeer::send without a client");
    }
    client->write(data.data(), static_cast<qint64>(data.size()));
    client->flush();
}

void LoopbackTcpPeer::sendSegments(std::vector<std::string> parts, std::chrono::milliseconds gap) {
    queued = std::move(parts);
    // Reversed so that pop_back takes the parts in order: a, b, c is stored as c, b, a.
    std::reverse(queued.begin(), queued.end());
    sendNext(gap);
}

// With three parts and a 20 ms gap, the first leaves at once, the others after about 20 and 40 ms.
// The client is the timer's context, so a destroyed socket cancels the pending step.
void LoopbackTcpPeer::sendNext(std::chrono::milliseconds gap) {
    if (queued.empty() || !client) {
        return;
    }
    send(queued.back());
    queued.pop_back();
    if (!queued.empty()) {
        QTimer::singleShot(gap, client, [this, gap] { sendNext(gap); });
    }
}

void LoopbackTcpPeer::closeClient() {
    if (client) {
        client->disconnectFromHost();
    }
}

void LoopbackTcpPeer::resetClient() {
    if (!client) {
        return;
    }
    resetConnection(*client);
}

void resetConnection(QTcpSocket& socket) {
    // A zero linger time makes the close send a reset instead of an orderly end.
    const linger resetOnClose{1, 0};
    ::setsockopt(static_cast<int>(socket.socketDescriptor()), SOL_SOCKET, SO_LINGER, &resetOnClose,
                 sizeof(resetOnClose));
    // The linger option must already be set here, since abort closes the descriptor immediately
    // and discards Qt's write buffer.
    socket.abort();
}

}  // namespace roulette::test
