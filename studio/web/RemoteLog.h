#pragma once

#include <QJsonArray>
#include <QString>

#include <deque>

namespace roulette::studio {

// The lines the client posts to the logging page ("action", "id", "user_id",
// "casino_id"), the latest kCapacity of them, each value cut to a sane length.
class RemoteLog {
public:
    static constexpr std::size_t kCapacity = 2000;
    static constexpr int kMaxValueLength = 500;

    void add(const QString& action, const QString& gameId, const QString& userId, const QString& casinoId);
    [[nodiscard]] QJsonArray toJson() const;

private:
    struct Line {
        QString time;
        QString action;
        QString gameId;
        QString userId;
        QString casinoId;
    };
    std::deque<Line> lines;
};

}  // namespace roulette::studio
