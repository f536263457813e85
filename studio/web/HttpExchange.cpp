/*
 * Decodes form text and cookies into the values handlers look up, and builds the usual kinds of
 * reply. Pairs are split while still encoded and each part is decoded afterwards. Their order and
 * duplicates are kept, which lets the lookups return the first match, with the query before the
 * form.
 */
#include "web/HttpExchange.h"

#include <QUrl>

namespace roulette::studio {

namespace {

// Plus signs must be replaced before the percent codes: "a+b%2Bc" becomes "a b+c", whereas the
// other order would lose the real plus.
QString decodePart(QByteArray part) {
    part.replace('+', ' ');
    return QUrl::fromPercentEncoding(part);
}

}  // namespace

QString HttpRequest::value(const QString& key) const {
    for (const auto& pair : query) {
        if (pair.first == key)
            return pair.second;
    }
    for (const auto& pair : form) {
        if (pair.first == key)
            return pair.second;
    }
    return {};
}

// Tells a key sent with an empty value from a missing one, which value() cannot.
bool HttpRequest::has(const QString& key) const {
    for (const auto& pair : query) {
        if (pair.first == key)
            return true;
    }
    for (const auto& pair : form) {
        if (pair.first == key)
            return true;
    }
    return false;
}

HttpReply HttpReply::xml(const QByteArray& body) {
    // The last empty field leaves `later` unset, so the endpoint writes this reply at once.
    return {200, "text/xml; charset=utf-8", body, {}, {}};
}

HttpReply HttpReply::html(const QByteArray& body) {
    return {200, "text/html; charset=utf-8", body, {}, {}};
}

HttpReply HttpReply::json(const QByteArray& body, int status) {
    return {status, "application/json", body, {}, {}};
}

HttpReply HttpReply::text(int status, const QByteArray& body) {
    return {status, "text/plain; charset=utf-8", body, {}, {}};
}

HttpReply HttpReply::tooManyAttempts() {
    HttpReply reply = text(429, "too many attempts; try again later\n");
    reply.headers.append(qMakePair(QByteArray("Retry-After"), QByteArray("5")));
    return reply;
}

FormPairs decodeForm(const QByteArray& encoded) {
    FormPairs out;
    for (const QByteArray& item : encoded.split('&')) {
        if (item.isEmpty())
            continue;
        // Only the first "=" separates, so "k=a=b" gives "k" and "a=b".
        const qsizetype eq = item.indexOf('=');
        if (eq < 0) {
            out.append({decodePart(item), QString()});
        } else {
            out.append({decodePart(item.left(eq)), decodePart(item.mid(eq + 1))});
        }
    }
    return out;
}

QMap<QString, QString> decodeCookies(const QByteArray& header) {
    QMap<QString, QString> out;
    for (const QByteArray& item : header.split(';')) {
        const QByteArray trimmed = item.trimmed();
        const qsizetype eq = trimmed.indexOf('=');
        // Skips items without "=" or with an empty name.
        if (eq <= 0)
            continue;
        const QString name = QString::fromLatin1(trimmed.left(eq));
        if (!out.contains(name))
            out.insert(name, QString::fromLatin1(trimmed.mid(eq + 1)));
    }
    return out;
}

}  // namespace roulette::studio
