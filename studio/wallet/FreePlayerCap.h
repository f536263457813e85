#pragma once

#include <QElapsedTimer>
#include <QString>
#include <QStringList>

namespace roulette::studio {

class WalletDatabase;

// Keeps the number of free-play players at most `cap`. Free play makes a new player on
// every launch without an id, so without a bound the wallet would grow for ever. When a new
// free-play player would pass the cap, makeRoom() removes free-play players (a hundredth of
// the cap at a time), together with their sessions, ledger rows and bets:
//   - first those made more than kNewPlayerSeconds ago that never reached the table (their
//     client never subscribed on the game channel) and never bet, oldest first: a client
//     reaches the table seconds after its launch, so these are launches nobody plays, and
//     a flood of them makes room again soon instead of holding it for kIdleSeconds;
//   - then those idle the longest, where a player's last activity is its latest session use
//     or ledger entry, whichever is later, and only those idle longer than kIdleSeconds (so
//     one at the table is never removed) with no bet waiting for its result (the settlement
//     must find it);
// real-play accounts are never looked at. A removed player's rows all go in the caller's
// transaction, so every remaining player's ledger still explains its balance, and its old
// id and session are unknown afterwards like any other. When no free-play player is idle
// enough there is no room, and new free-play players wait until one is; only time makes
// room then, so the search (which reads every free-play player) runs again only after
// kNoRoomPauseMs, and launches in between are refused at once.
class FreePlayerCap {
public:
    static constexpr int kDefaultCap = 10000;
    static constexpr qint64 kIdleSeconds = 30 * 60;
    static constexpr qint64 kNewPlayerSeconds = 2 * 60;
    static constexpr qint64 kNoRoomPauseMs = 1000;

    FreePlayerCap(WalletDatabase& database, int cap);

    // Within a transaction the caller holds: makes room for one more free-play player. False
    // when there is none (every free-play player is active) or the database failed.
    [[nodiscard]] bool makeRoom();

private:
    [[nodiscard]] int freePlayers() const;
    [[nodiscard]] QStringList neverAtTable(int count) const;
    [[nodiscard]] QStringList idlest(int count) const;
    [[nodiscard]] bool remove(const QString& playerId);

    WalletDatabase& database;
    int cap;
    QElapsedTimer sinceNoRoom;  // valid after a search that found no room
};

}  // namespace roulette::studio
