#pragma once

#include <QJsonArray>
#include <QString>

#include <deque>

namespace roulette::studio {

// The latest requests of the web server: method, path and the query with every secret
// value hidden (QueryRedactor). Bodies are never kept. Holds at most kCapacity entries.
class RequestLog {
public:
    static constexpr std::size_t kCapacity = 5000;

    void add(const QString& method, const QString& path, const QString& encodedQuery);
    [[nodiscard]] QJsonArray toJson() const;
    void clear() { entries.clear(); }

private:
    struct Entry {
        qint64 seq;
        QString method;
        QString path;
        QString query;
    };
    std::deque<Entry> entries;
    qint64 nextSeq = 1;
};

}  // namespace roulette::studio
