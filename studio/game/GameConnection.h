#pragma once

#include "platform/XmlSocket.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <string>

class QTcpSocket;

namespace roulette::studio {

// One client's connection to the game server: the TCP socket split into zero-ended
// messages, and what the client has subscribed to. A client that sends more than
// XmlSocket::kMaxMessageBytes without a zero byte is disconnected, and so is one that falls
// more than `maxUnsentBytes` behind in reading what it is sent.
//
// messageReceived fires once per message, in arrival order; closed fires once, on a later turn
// of the event loop than whatever ended the connection (a send among them), after which
// nothing else fires and the owner deletes the connection.
class GameConnection : public QObject {
    Q_OBJECT
public:
    // Takes ownership of `socket`.
    GameConnection(QTcpSocket* socket, QObject* parent, qint64 maxUnsentBytes);
    ~GameConnection() override;

    // One message followed by its zero byte, as it goes on the wire.
    [[nodiscard]] static QByteArray frame(const QByteArray& message);
    // Sends one message followed by its zero byte; ignored once closing.
    void send(const QByteArray& message);
    // Sends bytes made by frame(), handing them to the kernel at once when nothing is queued,
    // so a broadcast written connection after connection reaches each one as the loop gets to
    // it. Ignored once closing.
    void sendFramed(const QByteArray& framed);
    // sendFramed in three steps, so that a broadcast can make the middle one, the only system
    // call, on several threads at once while the event thread waits:
    //   the socket's descriptor when the bytes may go straight to the kernel, else -1 (closing,
    //   bytes already queued, or a TLS connection, whose bytes the socket must encrypt; a
    //   client too far behind is dropped here);
    [[nodiscard]] int directDescriptor(const QByteArray& framed);
    //   the bytes of `framed` the kernel took on `descriptor` (any thread, touches no Qt object);
    [[nodiscard]] static qint64 sendDirect(int descriptor, const QByteArray& framed);
    //   the rest through the socket's buffer.
    void finishFramed(const QByteArray& framed, qint64 sent);
    // Ends the connection after sending what is queued.
    void disconnectFromClient();
    // Aborts the connection; `closed` follows on the next turn of the event loop, so a
    // caller walking the owner's connections is not disturbed.
    void drop();

    // The user whose session subscribe was confirmed on this connection, and the casino
    // session it came with; empty when none.
    QString sessionUser;
    QString session;
    // The connection receives the table channel.
    bool onTable = false;

signals:
    void messageReceived(const std::string& text);
    void closed();

private:
    void readAvailable();

    QTcpSocket* socket;
    qint64 maxUnsent;
    ZeroByteFramer framer;
    bool plain;
    bool closing = false;
};

}  // namespace roulette::studio
