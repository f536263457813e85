/*
 * Serves HTTPS requests by copying each one into a plain Request, recording it, and passing it to
 * the handler registered for its path. The nested Server does the translation to and from Qt's
 * HTTP types, while the outer object owns the routes and the record of requests. The constructor
 * loads the certificate and key, sets up TLS and only then listens. Everything runs on the event
 * loop of the thread that created the server.
 */
#include "support/LoopbackHttpsServer.h"

#include "support/TestCa.h"

#include <QAbstractHttpServer>
#include <QFile>
#include <QHostAddress>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QHttpServerResponse>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QUrl>
#include <QUrlQuery>

#include <stdexcept>

namespace roulette::test {
namespace {

// Throws with the path when the file can't be opened, so that case is told apart from a file whose
// content doesn't parse, which the constructor detects later.
QByteArray readFile(const std::string& path) {
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly)) {
        throw std::runtime_error("cannot read " + path);
    }
    return file.readAll();
}

std::string methodName(QHttpServerRequest::Method method) {
    switch (method) {
        case QHttpServerRequest::Method::Get:
            return "GET";
        case QHttpServerRequest::Method::Post:
            return "POST";
        case QHttpServerRequest::Method::Put:
            return "PUT";
        case QHttpServerRequest::Method::Delete:
            return "DELETE";
        case QHttpServerRequest::Method::Head:
            return "HEAD";
        default:
            return "OTHER";
    }
}

const std::string& certificateFile(const TestCa& ca, ServerCertificate certificate) {
    switch (certificate) {
        case ServerCertificate::Rogue:
            return ca.rogueCertificateFile();
        case ServerCertificate::Expired:
            return ca.expiredCertificateFile();
        case ServerCertificate::OtherHost:
            return ca.elsewhereCertificateFile();
        case ServerCertificate::SignedByTestCa:
            // Leaves the switch for the return below it, which also covers a value outside the
            // enumeration.
            break;
    }
    return ca.serverCertificateFile();
}

}  // namespace

class LoopbackHttpsServer::Server final : public QAbstractHttpServer {
public:
    explicit Server(LoopbackHttpsServer& of) : owner(of) {}

protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override {
        Request seen;
        seen.method = methodName(request.method());
        seen.path = request.url().path().toStdString();
        // The query is taken still encoded so that decodeForm splits it before decoding. In
        // "a=1%262" the escaped ampersand stays inside the value, giving "1&2".
        seen.query = decodeForm(request.url().query(QUrl::FullyEncoded).toStdString());
        seen.body = request.body().toStdString();
        // A prefix test, so a header with a trailing "; charset=UTF-8" still counts as a form. For
        // other types form stays empty and body alone holds the data.
        if (request.value("Content-Type").startsWith("application/x-www-form-urlencoded")) {
            seen.form = decodeForm(seen.body);
        }
        seen.cookieHeader = request.value("Cookie").toStdString();

        // The handler runs synchronously here, and seen is moved from, so it must not be read
        // afterwards.
        const Response reply = owner.answer(std::move(seen));
        QHttpServerResponse response(QByteArray::fromStdString(reply.contentType),
                                     QByteArray::fromStdString(reply.body),
                                     static_cast<QHttpServerResponse::StatusCode>(reply.status));
        // addHeader appends instead of replacing, so two cookies leave as two separate Set-Cookie
        // headers.
        for (const std::string& cookie : reply.setCookies) {
            response.addHeader(QByteArrayLiteral("Set-Cookie"), QByteArray::fromStdString(cookie));
        }
        response.write(makeResponder(request, socket));
        // Returning true tells Qt the request was handled. Unknown paths get their 404 from
        // answer(), not from missingHandler.
        return true;
    }

    void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override {
        makeResponder(request, socket).write(QHttpServerResponder::StatusCode::NotFound);
    }

private:
    LoopbackHttpsServer& owner;
};

LoopbackHttpsServer::LoopbackHttpsServer(ServerCertificate certificate) : server(std::make_unique<Server>(*this)) {
    const TestCa& ca = TestCa::instance();
    const bool rogue = certificate == ServerCertificate::Rogue;
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setLocalCertificate(QSslCertificate(readFile(certificateFile(ca, certificate))));
    // The key must belong to the chosen certificate: the rogue one has its own, the other three
    // share the server key. The file must hold an elliptic curve key, or the result is null.
    tls.setPrivateKey(QSslKey(readFile(rogue ? ca.rogueKeyFile() : ca.serverKeyFile()), QSsl::Ec));
    tls.setPeerVerifyMode(QSslSocket::VerifyNone);  // clients show no certificate
    // Qt reports unparsable certificate or key data as a null object, not an exception, hence this
    // check.
    if (tls.localCertificate().isNull() || tls.privateKey().isNull()) {
        throw std::runtime_error("cannot load the test server certificate");
    }
    // Before listen(): set up afterwards, the server would silently speak plain HTTP.
    server->sslSetup(tls);
    // Port 0 asks the system for a free port; listen() returns the one it got, or 0 on failure.
    listeningPort = server->listen(QHostAddress::LocalHost, 0);
    if (listeningPort == 0) {
        throw std::runtime_error("the test HTTPS server cannot listen on 127.0.0.1");
    }
}

// Defined here because destroying the unique_ptr needs the complete Server type, which the header
// only declares.
LoopbackHttpsServer::~LoopbackHttpsServer() = default;

void LoopbackHttpsServer::route(const std::string& path, Handler handler) {
    routes[path] = std::move(handler);
}

std::string LoopbackHttpsServer::url(const std::string& pathAndQuery) const {
    // No separator is inserted, so pathAndQuery should begin with "/".
    return "https://127.0.0.1:" + std::to_string(listeningPort) + pathAndQuery;
}

LoopbackHttpsServer::Response LoopbackHttpsServer::answer(Request request) {
    // Recorded before the lookup, so requests that end in 404 also appear in requests().
    received.push_back(request);
    const auto found = routes.find(received.back().path);
    if (found == routes.end()) {
        return Response{.status = 404, .body = "not found", .contentType = "text/plain"};
    }
    // The handler receives a reference into the vector; it must not keep it, since a later request
    // may move the elements.
    return found->second(received.back());
}

std::map<std::string, std::string> LoopbackHttpsServer::decodeForm(const std::string& encoded) {
    QString text = QString::fromStdString(encoded);
    // QUrlQuery keeps "+" as it is: a form's "+" is a space, and a real "+" comes as %2B.
    text.replace(QLatin1Char('+'), QLatin1String("%20"));
    std::map<std::string, std::string> values;
    for (const auto& [name, value] : QUrlQuery(text).queryItems(QUrl::FullyDecoded)) {
        // Assignment lets a repeated name overwrite the earlier value: "a=1+2&b=3%2B4&a=5" gives a
        // = "5" and b = "3+4".
        values[name.toStdString()] = value.toStdString();
    }
    return values;
}

std::string LoopbackHttpsServer::Request::cookie(const std::string& name) const {
    const QList<QByteArray> pairs = QByteArray::fromStdString(cookieHeader).split(';');
    for (const QByteArray& pair : pairs) {
        const QByteArray trimmed = pair.trimmed();
        const qsizetype equals = trimmed.indexOf('=');
        // Splits at the first "=" only, so "b=x=y" yields "x=y". Pieces without "=" or with an
        // empty name are skipped, and the first match wins when a name repeats. A cookie sent with
        // an empty value looks the same as a missing one.
        if (equals > 0 && trimmed.left(equals).toStdString() == name) {
            return trimmed.mid(equals + 1).toStdString();
        }
    }
    return {};
}

}  // namespace roulette::test
