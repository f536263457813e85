/*
 * Splits the text at '&', tests each key and joins the parts again in their original order, with
 * secret values replaced and all other parts unchanged.
 */
#include "security/QueryRedactor.h"

#include <QStringList>
#include <QUrl>

namespace roulette::studio {

bool QueryRedactor::isSecretKey(const QString& key) {
    static const QStringList secrets = {
        QStringLiteral("password"),     QStringLiteral("tarvo_id"),          QStringLiteral("tarvo_pass"),
        QStringLiteral("tid"),          QStringLiteral("session_id"),        QStringLiteral("jsessionid"),
        QStringLiteral("trvsessionid"), QStringLiteral("sessionid"),         QStringLiteral("token"),
        QStringLiteral("operator_id"),  QStringLiteral("operator_password"), QStringLiteral("terminal_id"),
    };
    QByteArray raw = key.toLatin1();
    // '+' stands for a space in form encoding and has to be replaced before percent-decoding,
    // which could produce a real plus from %2B. With the decoding and lower-casing below,
    // "Pass%77ord" is recognised as "password".
    raw.replace('+', ' ');
    return secrets.contains(QUrl::fromPercentEncoding(raw).trimmed().toLower());
}

QString QueryRedactor::redact(const QString& encodedQuery) {
    QStringList parts = encodedQuery.split(QLatin1Char('&'));
    for (QString& part : parts) {
        const qsizetype eq = part.indexOf(QLatin1Char('='));
        // A part without '=' counts as a key alone, so a bare "token" becomes "token=***".
        const QString key = eq < 0 ? part : part.left(eq);
        if (isSecretKey(key))
            part = key + QStringLiteral("=***");
    }
    return parts.join(QLatin1Char('&'));
}

}  // namespace roulette::studio
