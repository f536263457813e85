#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>

#include <functional>

namespace roulette::studio {

using FormPairs = QList<QPair<QString, QString>>;

// One request as the studio's handlers see it: decoded once, with "+" read as a blank in
// the query and in a form body.
struct HttpRequest {
    QString method;  // "GET", "POST", ...
    QString path;
    QString rawQuery;  // as it came, still encoded
    FormPairs query;
    FormPairs form;  // a form-encoded body; empty otherwise
    QByteArray body;
    QMap<QString, QString> cookies;
    QByteArray authorization;  // the Authorization header
    QString peer;              // the client's address

    // The first value of `key` in the query, else in the form body; empty when missing.
    [[nodiscard]] QString value(const QString& key) const;
    [[nodiscard]] bool has(const QString& key) const;
    [[nodiscard]] QString cookie(const QString& name) const { return cookies.value(name); }
};

// One answer: status, content and headers. Handlers build it; the endpoint writes it.
struct HttpReply {
    int status = 200;
    QByteArray contentType = "text/xml; charset=utf-8";
    QByteArray body;
    QList<QPair<QByteArray, QByteArray>> headers;  // extra headers (Set-Cookie ...)
    // Set when the answer comes later: the endpoint calls it with a function that writes the
    // answer, to be called once on the event thread (a late call after the client left is
    // harmless). The other fields are then not used.
    std::function<void(std::function<void(const HttpReply&)>)> later;

    [[nodiscard]] static HttpReply xml(const QByteArray& body);
    [[nodiscard]] static HttpReply html(const QByteArray& body);
    [[nodiscard]] static HttpReply json(const QByteArray& body, int status = 200);
    [[nodiscard]] static HttpReply text(int status, const QByteArray& body);
    [[nodiscard]] static HttpReply tooManyAttempts();
};

// Form encoding as the client writes it ("a=1&b=x+y"): pairs decoded, "+" as a blank.
[[nodiscard]] FormPairs decodeForm(const QByteArray& encoded);
// The "Cookie" header's name=value pairs.
[[nodiscard]] QMap<QString, QString> decodeCookies(const QByteArray& header);

}  // namespace roulette::studio
