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
    // What one player may post: requests of at most kMaxRequestBytes (the longest line a client
    // sends, a whole bet batch percent-encoded, takes a few), kLinesAtOnce lines at
    // once and then one every kMsPerLine (a client sends a few a game).
    static constexpr qsizetype kMaxRequestBytes = 16 * 1024;
    static constexpr int kLinesAtOnce = 30;
    static constexpr int kMsPerLine = 2000;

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
