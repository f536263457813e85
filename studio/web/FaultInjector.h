#pragma once

#include <QJsonArray>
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

// Armed faults by path. A request to a path takes one hit of its fault; a spent fault is gone.
class FaultInjector {
public:
    void arm(const QString& path, const Fault& fault) { faults.insert(path, fault); }
    void clear() { faults.clear(); }
    [[nodiscard]] std::optional<Fault> take(const QString& path);
    [[nodiscard]] QJsonArray describe() const;

private:
    QMap<QString, Fault> faults;
};

}  // namespace roulette::studio
