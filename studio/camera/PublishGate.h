#pragma once

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>
#include <QTcpServer>

class QTcpSocket;

namespace roulette::studio {

// What the studio's nginx asks before it lets anyone publish (nginx-rtmp's on_publish): a
// loopback HTTP listener that answers 2xx only for a publish whose URL carries this studio
// run's key. The key is made afresh at every start and only the camera gets it, so a local
// process that publishes the table's stream names first (after an RTMP restart, say) is
// refused and the camera still gets its streams. Nothing logs the key.
//
// nginx reads an answer until the connection closes, so each connection carries one request
// and is closed once answered. Any local process can reach the listener: a request is small
// and quick or it is dropped, and past kMostOpen connections the oldest goes, so no stranger
// holds the camera's checks up.
class PublishGate : public QObject {
    Q_OBJECT
public:
    static constexpr int kMostOpen = 32;
    static constexpr qsizetype kMostRequestBytes = 8 * 1024;
    static constexpr int kRequestMs = 2000;

    explicit PublishGate(QObject* parent = nullptr);
    ~PublishGate() override;

    // Listens on 127.0.0.1 on a free port; false when it cannot.
    [[nodiscard]] bool listen();
    // Where nginx sends its publish notifications, "http://127.0.0.1:PORT/publish".
    [[nodiscard]] QString publishUrl() const;
    // The query a publish URL carries for the gate to let it in, "key=...".
    [[nodiscard]] QString publishQuery() const { return QStringLiteral("key=") + key; }

private:
    void accept();
    void read(QTcpSocket* socket);
    // The status for one whole request (head and form body).
    [[nodiscard]] int verdict(const QByteArray& head, const QByteArray& body) const;

    QString key;
    QTcpServer server;
    QHash<QTcpSocket*, QByteArray> requests;  // what each open connection sent so far
    QList<QTcpSocket*> open;                  // oldest first
};

}  // namespace roulette::studio
