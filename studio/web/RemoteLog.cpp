/*
 * Keeps a bounded in-memory list of client log lines, stamped with the server's UTC time on
 * arrival, and returns them as JSON, oldest first.
 */
#include "web/RemoteLog.h"

#include <QDateTime>
#include <QJsonObject>

namespace roulette::studio {

void RemoteLog::add(const QString& action, const QString& gameId, const QString& userId, const QString& casinoId) {
    lines.push_back({QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs), action.left(kMaxValueLength),
                     gameId.left(kMaxValueLength), userId.left(kMaxValueLength), casinoId.left(kMaxValueLength)});
    while (lines.size() > kCapacity)
        lines.pop_front();
}

QJsonArray RemoteLog::toJson() const {
    QJsonArray out;
    for (const Line& line : lines) {
        out.append(QJsonObject{{QStringLiteral("time"), line.time},
                               {QStringLiteral("action"), line.action},
                               {QStringLiteral("id"), line.gameId},
                               {QStringLiteral("user_id"), line.userId},
                               {QStringLiteral("casino_id"), line.casinoId}});
    }
    return out;
}

}  // namespace roulette::studio
