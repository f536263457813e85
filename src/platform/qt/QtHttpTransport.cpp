#include "platform/qt/QtHttpTransport.h"

#include "platform/qt/VerifyingTls.h"

#include <QByteArray>
#include <QNetworkAccessManager>
#include <QNetworkCookieJar>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QSslError>
#include <QTimer>
#include <QUrl>

#include <algorithm>

namespace roulette {
namespace {

bool isSecurityFailure(QNetworkReply::NetworkError error) {
    return error == QNetworkReply::SslHandshakeFailedError || error == QNetworkReply::InsecureRedirectError;
}

// A short reason of our own: Qt's error strings may quote the address, query and all.
std::string transportReason(QNetworkReply::NetworkError error) {
    switch (error) {
        case QNetworkReply::ConnectionRefusedError:
            return "connection refused";
        case QNetworkReply::RemoteHostClosedError:
            return "connection closed by the server";
        case QNetworkReply::HostNotFoundError:
            return "host not found";
        case QNetworkReply::TimeoutError:
        case QNetworkReply::OperationCanceledError:
            return "timed out";
        case QNetworkReply::SslHandshakeFailedError:
            return "TLS handshake failed";
        case QNetworkReply::InsecureRedirectError:
            return "redirect to an insecure address refused";
        case QNetworkReply::TooManyRedirectsError:
            return "too many redirects";
        case QNetworkReply::ProtocolUnknownError:
        case QNetworkReply::ProtocolInvalidOperationError:
            return "unsupported address";
        default:
            return "network error " + std::to_string(static_cast<int>(error));
    }
}

}  // namespace

QtHttpTransport::QtHttpTransport(const std::string& caFile, HttpLimits requestLimits)
    : manager(std::make_unique<QNetworkAccessManager>()),
      tls(std::make_unique<QSslConfiguration>(verifyingTls(caFile, "[SERVER]", &caCount))),
      limits(requestLimits) {
    manager->setCookieJar(new QNetworkCookieJar(manager.get()));
    // The manager offers HTTP/2 on its requests by itself; a connection opened ahead offers it
    // only when the configuration names it, and otherwise is kept apart from those requests.
    tls->setAllowedNextProtocols({QSslConfiguration::ALPNProtocolHTTP2, QSslConfiguration::NextProtocolHttp1_1});
}

QtHttpTransport::~QtHttpTransport() {
    // Forget every request first so the aborts below report nothing.
    auto open = std::move(pending);
    pending.clear();
    for (auto& [id, request] : open) {
        if (!request.reply) {
            continue;
        }
        request.reply->disconnect();
        request.reply->abort();
        delete request.reply;
    }
}

HttpTransport::RequestId QtHttpTransport::send(const HttpRequest& request, OwnerToken owner, Completion done) {
    const RequestId id = nextId++;
    const QUrl url(QString::fromStdString(request.url));
    if (!url.isValid() || (url.scheme() != QLatin1String("https") && url.scheme() != QLatin1String("http"))) {
        // Only HTTP: the manager would also read file: and data: addresses.
        pending.emplace(id, Pending{.owner = std::move(owner), .done = std::move(done)});
        QMetaObject::invokeMethod(
            manager.get(), [this, id] { finished(id); }, Qt::QueuedConnection);
        return id;
    }
    QNetworkRequest qtRequest(url);
    qtRequest.setSslConfiguration(*tls);
    qtRequest.setTransferTimeout(static_cast<int>(limits.idleTimeout.count()));

    QNetworkReply* reply = nullptr;
    if (request.method == HttpMethod::Post) {
        qtRequest.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-www-form-urlencoded"));
        reply = manager->post(qtRequest, QByteArray::fromStdString(encodeForm(request.form)));
    } else {
        reply = manager->get(qtRequest);
    }
    pending.emplace(id, Pending{.reply = reply, .owner = std::move(owner), .done = std::move(done)});
    // The body is taken as it arrives, and Qt reads no further ahead than one chunk, so an
    // answer that grows past the limit is never held whole.
    reply->setReadBufferSize(kReadAheadBytes);
    QObject::connect(reply, &QNetworkReply::readyRead, manager.get(), [this, id] { readBody(id); });

    // The deadline timer belongs to the reply, so it goes when the reply does.
    auto* deadline = new QTimer(reply);
    deadline->setSingleShot(true);
    QObject::connect(deadline, &QTimer::timeout, manager.get(), [this, id] {
        abortPastLimit(id, "no whole answer within " + std::to_string(limits.deadline.count()) + " ms");
    });
    QObject::connect(reply, &QNetworkReply::finished, deadline, &QTimer::stop);
    deadline->start(limits.deadline);
    // `total` is the announced length (-1 when none): a body announced too long is refused
    // before it is read.
    QObject::connect(reply, &QNetworkReply::downloadProgress, manager.get(), [this, id](qint64, qint64 total) {
        if (total > limits.maxBodyBytes) {
            abortPastLimit(id, tooLongReason());
        }
    });
    QObject::connect(reply, &QNetworkReply::sslErrors, manager.get(), [this, id](const QList<QSslError>& errors) {
        const auto found = pending.find(id);
        if (found == pending.end()) {
            return;
        }
        std::string reason;
        for (const QSslError& error : errors) {
            reason += (reason.empty() ? "" : "; ") + error.errorString().toStdString();
        }
        found->second.securityReason = reason.empty() ? "certificate refused" : reason;
    });
    // Queued, so the completion never runs inside `send` even when the reply fails at once.
    QObject::connect(
        reply, &QNetworkReply::finished, manager.get(), [this, id] { finished(id); }, Qt::QueuedConnection);
    return id;
}

void QtHttpTransport::openAhead(const std::string& url, int connections) {
    // The manager keeps six connections per server over HTTP/1.1; one is the requests' own.
    constexpr int kMostConnections = 5;
    const QUrl address(QString::fromStdString(url));
    const bool secure = address.scheme() == QLatin1String("https");
    if (!address.isValid() || address.host().isEmpty() || (!secure && address.scheme() != QLatin1String("http"))) {
        return;
    }
    for (int i = 0; i < std::min(connections, kMostConnections); ++i) {
        if (secure) {
            manager->connectToHostEncrypted(address.host(), static_cast<quint16>(address.port(443)), *tls);
        } else {
            manager->connectToHost(address.host(), static_cast<quint16>(address.port(80)));
        }
    }
}

void QtHttpTransport::cancel(RequestId id) {
    const auto found = pending.find(id);
    if (found == pending.end()) {
        return;
    }
    QNetworkReply* reply = found->second.reply;
    pending.erase(found);
    if (reply) {
        reply->disconnect();
        reply->abort();
        reply->deleteLater();
    }
}

void QtHttpTransport::readBody(RequestId id) {
    const auto found = pending.find(id);
    if (found == pending.end() || !found->second.limitReason.empty() || !found->second.reply->isOpen()) {
        return;  // an aborted or failed reply is closed and holds nothing to read
    }
    Pending& request = found->second;
    const QByteArray bytes = request.reply->readAll();
    if (static_cast<std::int64_t>(request.body.size()) + bytes.size() > limits.maxBodyBytes) {
        request.body.clear();
        abortPastLimit(id, tooLongReason());
        return;
    }
    request.body.append(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

std::string QtHttpTransport::tooLongReason() const {
    return "answer longer than " + std::to_string(limits.maxBodyBytes) + " bytes";
}

void QtHttpTransport::abortPastLimit(RequestId id, const std::string& reason) {
    const auto found = pending.find(id);
    if (found == pending.end() || !found->second.reply || !found->second.limitReason.empty()) {
        return;
    }
    found->second.limitReason = reason;
    found->second.reply->abort();
}

void QtHttpTransport::finished(RequestId id) {
    const auto found = pending.find(id);
    if (found == pending.end()) {
        return;
    }
    if (found->second.reply) {
        readBody(id);  // the last part of the body, which may pass the limit yet
    }
    Pending request = std::move(found->second);
    pending.erase(found);
    QNetworkReply* reply = request.reply;
    if (reply) {
        reply->deleteLater();
    }
    if (request.owner.expired() || !request.done) {
        return;
    }

    HttpResult result;
    if (!reply) {
        result.errorText = "unsupported address";
        request.done(result);
        return;
    }
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!request.securityReason.empty()) {
        result.outcome = HttpOutcome::SecurityError;
        result.errorText = request.securityReason;
    } else if (!request.limitReason.empty()) {
        result.outcome = HttpOutcome::TransportError;
        result.errorText = request.limitReason;
    } else if (status.isValid()) {
        result.outcome = HttpOutcome::Completed;
        result.status = status.toInt();
        result.body = std::move(request.body);
    } else if (isSecurityFailure(reply->error())) {
        result.outcome = HttpOutcome::SecurityError;
        result.errorText = transportReason(reply->error());
    } else {
        result.outcome = HttpOutcome::TransportError;
        result.errorText = transportReason(reply->error());
    }
    request.done(result);
}

}  // namespace roulette
