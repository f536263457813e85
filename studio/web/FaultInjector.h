#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QMap>
#include <QString>

#include <optional>

namespace roulette::studio {

// Faults that the control API arms on a path of the web server, for a count of requests.
struct Fault {
    enum class Kind { HttpError, CloseConnection, Delay, MalformedXml, ErrorElement };
    Kind kind = Kind::HttpError;
    int status = 500;   // HttpError
    int delayMs = 0;    // Delay: the real answer follows after this long
    QString errorId;    // ErrorElement: the id of the common error element
    int remaining = 1;  // requests still to be hit

    // Reads {"kind": "http-error"|"close"|"delay"|"malformed-xml"|"error-element", "status",
    // "delay_ms", "error_id", "count"}; nothing when the kind is unknown or a value is unusable.
    [[nodiscard]] static std::optional<Fault> fromJson(const QJsonObject& object);
};

// A standing latency, as a distant network would add it: every request of the web server is
// answered this much later, and every TLS handshake waits this long before the server takes
// the client's first message, until it is cleared.
struct Latency {
    int requestMs = 0;
    int handshakeMs = 0;

    // Reads {"request_ms", "handshake_ms"} (each 0 to 10000, missing: 0); nothing when a value
    // is unusable.
    [[nodiscard]] static std::optional<Latency> fromJson(const QJsonObject& object);
    [[nodiscard]] QJsonObject toJson() const;
};

// Armed faults by path, and the standing latency. A request to a path takes one hit of its
// fault; a spent fault is gone. The latency stays until set again or cleared.
class FaultInjector {
public:
    void arm(const QString& path, const Fault& fault) { faults.insert(path, fault); }
    void clear() { faults.clear(); }
    [[nodiscard]] std::optional<Fault> take(const QString& path);
    [[nodiscard]] QJsonArray describe() const;

    void setLatency(const Latency& standing) { latencyNow = standing; }
    [[nodiscard]] const Latency& latency() const { return latencyNow; }

private:
    QMap<QString, Fault> faults;
    Latency latencyNow;
};

}  // namespace roulette::studio
