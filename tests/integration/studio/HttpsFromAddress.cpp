/*
 * Sends one HTTP request over TLS from a chosen local address and collects the reply. The
 * constructor builds the request, hooks the socket's signals and starts connecting; the handlers
 * then run on the event loop, filling one buffer and setting the flag that ends the wait. The
 * reply is parsed afresh from that buffer whenever it is needed.
 */
#include "HttpsFromAddress.h"

#include "StudioProcess.h"
#include "support/WaitUntil.h"

#include <QHostAddress>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QUrl>

#include <chrono>

using namespace std::chrono_literals;

namespace roulette::test {

HttpsFromAddress::HttpsFromAddress(const StudioProcess& studio, const QString& source, const QByteArray& method,
                                   const QString& pathAndQuery, const QList<QPair<QString, QString>>& form,
                                   const QByteArray& extraHeaders)
    : socket(std::make_unique<QSslSocket>()) {
    QByteArray body;
    for (const auto& [key, value] : form)
        body += (body.isEmpty() ? "" : "&") + QUrl::toPercentEncoding(key) + '=' + QUrl::toPercentEncoding(value);
    // The extra headers go in as given, so each must end with its own CRLF: the next field or the
    // blank line follows directly.
    request =
        method + ' ' + pathAndQuery.toUtf8() + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n" + extraHeaders;
    if (method == "POST") {
        request +=
            "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " + QByteArray::number(body.size()) +
            "\r\n";
    }
    request += "\r\n" + body;

    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setCaCertificates(QSslCertificate::fromPath(studio.caFile()));
    socket->setSslConfiguration(tls);
    QObject::connect(socket.get(), &QSslSocket::encrypted, socket.get(), [this] { socket->write(request); });
    QObject::connect(socket.get(), &QSslSocket::readyRead, socket.get(), [this] {
        received += socket->readAll();
        finished = finished || whole();
    });
    QObject::connect(socket.get(), &QSslSocket::disconnected, socket.get(), [this] {
        received += socket->readAll();
        finished = true;
    });
    QObject::connect(socket.get(), &QAbstractSocket::errorOccurred, socket.get(),
                     [this](QAbstractSocket::SocketError error) {
                         // A close by the studio also arrives as an error; it is left to the
                         // disconnected handler, which first takes the bytes still unread.
                         if (error != QAbstractSocket::RemoteHostClosedError)
                             finished = true;
                     });
    if (!socket->bind(QHostAddress(source), 0)) {
        finished = true;
        return;
    }
    socket->connectToHostEncrypted(QStringLiteral("127.0.0.1"), studio.httpsPort());
}

HttpsFromAddress::~HttpsFromAddress() {
    // The handlers use members that are destroyed before the socket, so they are detached before
    // aborting or destroying it can emit a signal.
    socket->disconnect();
    socket->abort();
}

bool HttpsFromAddress::done() const {
    return finished;
}

HttpsFromAddress::Answer HttpsFromAddress::answer() {
    (void)waitUntil([this] { return finished; }, 30s);
    return parsed();
}

bool HttpsFromAddress::whole() const {
    const Answer answer = parsed();
    return answer.status != 0 && answer.body.size() >= answer.header("Content-Length").toLongLong();
}

HttpsFromAddress::Answer HttpsFromAddress::parsed() const {
    Answer out;
    const qsizetype end = received.indexOf("\r\n\r\n");
    // Until the blank line has come the status stays 0, which keeps whole() false. The prefix is
    // nine characters long, so "HTTP/1.1 404" yields 404.
    if (!received.startsWith("HTTP/1.1 ") || end < 0)
        return out;
    out.status = received.mid(9, 3).toInt();
    out.head = received.left(end);
    out.body = received.mid(end + 4);
    return out;
}

QByteArray HttpsFromAddress::Answer::header(const QByteArray& name) const {
    for (const QByteArray& line : head.split('\n')) {
        const qsizetype colon = line.indexOf(':');
        // Splitting at line feeds leaves a carriage return on the line, which trimming the value
        // removes; the first field of that name wins.
        if (colon > 0 && line.left(colon).trimmed().toLower() == name.toLower())
            return line.mid(colon + 1).trimmed();
    }
    return {};
}

HttpsFromAddress::Answer HttpsFromAddress::get(const StudioProcess& studio, const QString& source,
                                               const QString& pathAndQuery, const QByteArray& extraHeaders) {
    HttpsFromAddress request(studio, source, "GET", pathAndQuery, {}, extraHeaders);
    return request.answer();
}

QString HttpsFromAddress::prefixAddress(int n) {
    return QStringLiteral("127.%1.%2.1").arg(1 + n / 256).arg(n % 256);
}

}  // namespace roulette::test
