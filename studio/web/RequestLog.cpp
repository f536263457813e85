/*
 * Keeps a bounded, numbered list of requests and gives it out as JSON, oldest first; the query is
 * redacted before it is stored.
 */
#include "web/RequestLog.h"

#include "security/QueryRedactor.h"

#include <QJsonObject>

namespace roulette::studio {

void RequestLog::add(const QString& method, const QString& path, const QString& encodedQuery) {
    entries.push_back({nextSeq++, method, path, QueryRedactor::redact(encodedQuery)});
    // The numbers go on when old entries drop out: after 5001 adds the list holds 2 to 5001.
    while (entries.size() > kCapacity)
        entries.pop_front();
}

QJsonArray RequestLog::toJson() const {
    QJsonArray out;
    for (const Entry& entry : entries) {
        out.append(QJsonObject{{QStringLiteral("seq"), entry.seq},
                               {QStringLiteral("method"), entry.method},
                               {QStringLiteral("path"), entry.path},
                               {QStringLiteral("query"), entry.query}});
    }
    return out;
}

}  // namespace roulette::studio
