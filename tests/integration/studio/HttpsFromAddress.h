#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <memory>

class QSslSocket;

namespace roulette::test {

class StudioProcess;

// One HTTPS request to the studio from a chosen loopback source address (any of 127.0.0.0/8),
// as a stranger switching addresses sends it: the client socket is bound to the address before
// it connects, which QNetworkAccessManager cannot do. The request goes once the handshake is
// done; the answer is read until its announced length has come or the studio closes. It runs on the
// test's event loop, so many can be under way at once; answer() waits for one.
class HttpsFromAddress {
public:
    struct Answer {
        int status = 0;   // 0: no answer
        QByteArray head;  // status line and header fields
        QByteArray body;
        [[nodiscard]] QByteArray header(const QByteArray& name) const;
    };

    HttpsFromAddress(const StudioProcess& studio, const QString& source, const QByteArray& method,
                     const QString& pathAndQuery, const QList<QPair<QString, QString>>& form = {},
                     const QByteArray& extraHeaders = {});
    ~HttpsFromAddress();
    HttpsFromAddress(const HttpsFromAddress&) = delete;
    HttpsFromAddress& operator=(const HttpsFromAddress&) = delete;

    // The studio has answered and closed, or the connection failed.
    [[nodiscard]] bool done() const;
    // Waits (on the event loop, at most 30 s) and returns the answer.
    [[nodiscard]] Answer answer();

    // A blocking GET from `source`.
    [[nodiscard]] static Answer get(const StudioProcess& studio, const QString& source, const QString& pathAndQuery,
                                    const QByteArray& extraHeaders = {});
    // The loopback address numbered `n` in a /24 of its own (127.A.B.1): each `n` below 65536
    // is another address prefix.
    [[nodiscard]] static QString prefixAddress(int n);

private:
    [[nodiscard]] Answer parsed() const;
    // The answer's header and as much body as it announced have come.
    [[nodiscard]] bool whole() const;

    std::unique_ptr<QSslSocket> socket;
    QByteArray request;
    QByteArray received;
    bool finished = false;
};

}  // namespace roulette::test
