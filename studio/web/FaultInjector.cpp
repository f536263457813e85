/*
 * Turns control API JSON into faults and latency settings, and hands out armed faults one request
 * at a time. Parsing either yields a complete, range-checked value or nothing, so the injector
 * itself checks nothing further. Each take uses up one hit of the fault on that exact path, while
 * describing the faults leaves their counts alone.
 */
#include "web/FaultInjector.h"

#include <QJsonObject>

#include <utility>

namespace roulette::studio {

namespace {

// These names serve both directions: Fault::fromJson matches its input against them and describe()
// writes them out. A new kind needs a case here and an entry in the candidate list of fromJson.
const char* kindName(Fault::Kind kind) {
    switch (kind) {
        case Fault::Kind::HttpError:
            return "http-error";
        case Fault::Kind::CloseConnection:
            return "close";
        case Fault::Kind::Delay:
            return "delay";
        case Fault::Kind::MalformedXml:
            return "malformed-xml";
        case Fault::Kind::ErrorElement:
            return "error-element";
    }
    return "";
}

}  // namespace

std::optional<Fault> Fault::fromJson(const QJsonObject& object) {
    Fault fault;
    const QString kind = object.value(QStringLiteral("kind")).toString();
    bool known = false;
    for (Kind candidate :
         {Kind::HttpError, Kind::CloseConnection, Kind::Delay, Kind::MalformedXml, Kind::ErrorElement}) {
        if (kind == QLatin1String(kindName(candidate))) {
            fault.kind = candidate;
            known = true;
        }
    }
    if (!known)
        return std::nullopt;
    // Missing fields take these defaults, so {"kind": "close"} alone is a valid fault that hits
    // one request.
    fault.status = object.value(QStringLiteral("status")).toInt(500);
    fault.delayMs = object.value(QStringLiteral("delay_ms")).toInt(0);
    // Going through a variant accepts a numeric id too: 12 becomes "12".
    fault.errorId = object.value(QStringLiteral("error_id")).toVariant().toString();
    fault.remaining = object.value(QStringLiteral("count")).toInt(1);
    if (fault.status < 100 || fault.status > 599 || fault.delayMs < 0 || fault.delayMs > 600000 ||
        fault.remaining < 1) {
        return std::nullopt;
    }
    if (fault.kind == Kind::ErrorElement && fault.errorId.isEmpty())
        return std::nullopt;
    return fault;
}

std::optional<Latency> Latency::fromJson(const QJsonObject& object) {
    constexpr int kMostMs = 10000;
    Latency latency;
    for (auto [key, field] :
         {std::pair{"request_ms", &Latency::requestMs}, std::pair{"handshake_ms", &Latency::handshakeMs}}) {
        const QJsonValue value = object.value(QLatin1String(key));
        if (value.isUndefined())
            continue;
        // The -1 default makes a non-number fail. The range test precedes the cast, so the cast
        // cannot overflow, and comparing with its result rejects fractions such as 2.5.
        const double ms = value.toDouble(-1);
        if (!value.isDouble() || ms < 0 || ms > kMostMs || ms != static_cast<int>(ms))
            return std::nullopt;
        latency.*field = static_cast<int>(ms);
    }
    return latency;
}

QJsonObject Latency::toJson() const {
    return {{QStringLiteral("request_ms"), requestMs}, {QStringLiteral("handshake_ms"), handshakeMs}};
}

std::optional<Fault> FaultInjector::take(const QString& path) {
    auto it = faults.find(path);
    if (it == faults.end())
        return std::nullopt;
    // The copy is taken before the count drops, since erasing would invalidate the entry. With a
    // count of 2 the first take leaves 1 and the second removes the fault.
    Fault hit = it.value();
    if (--it.value().remaining <= 0)
        faults.erase(it);
    return hit;
}

QJsonArray FaultInjector::describe() const {
    QJsonArray out;
    for (auto it = faults.begin(); it != faults.end(); ++it) {
        out.append(QJsonObject{{QStringLiteral("path"), it.key()},
                               {QStringLiteral("kind"), QLatin1String(kindName(it.value().kind))},
                               {QStringLiteral("remaining"), it.value().remaining}});
    }
    return out;
}

}  // namespace roulette::studio
