#pragma once

#include "game/ResultDrawer.h"
#include "game/RoundPolicy.h"
#include "platform/Timer.h"

#include <QList>
#include <QObject>
#include <QString>

#include <optional>

namespace roulette::studio {

// The round loop of the studio's one roulette table, timed by `clock` (the Qt clock in the
// studio, a virtual one in tests) and run on the event loop that owns it.
// After start() it runs games for ever: betting for `bettingSeconds`, a spin, the result
// (the next scripted number, else a cryptographically secure draw), a pause; a share of
// games (`cancelRate`) ends cancelled at the end of the spin instead, and
// cancelCurrentGame() cancels a game under way at once.
//
// Signals of one game, always in this order, each exactly once:
//   roundStarted → bettingClosingSoon → bettingClosed → resultDrawn,
// where gameCancelled replaces the rest of the sequence from the point of the cancel.
// outcomeKnown comes between bettingClosed and resultDrawn, at the moment the number is
// drawn: at the end of the spin, or earlier with an outcome notice (setOutcomeNotice), so a
// camera can show the ball landing before the number is announced.
// phase(), gameId() and bettingOpen() already show the new phase while a signal runs.
// Game ids are unique also across restarts of the studio (they grow with the clock);
// game numbers count the games of this run from 1.
class TableRound : public QObject {
    Q_OBJECT
public:
    using Timing = RoundTiming;
    using Phase = RoundPhase;

    static constexpr const char* kTableId = "1";

    // A timing outside its usable range (see RoundPolicy::timingProblem) is clamped into it
    // with a warning; a command line should check it first.
    TableRound(Scheduler& clock, Timing timing, std::optional<quint64> seed, QObject* parent = nullptr);
    ~TableRound() override;

    // Opens the first game. Does nothing once the loop runs.
    void start();

    [[nodiscard]] Phase phase() const { return current; }
    [[nodiscard]] QString phaseName() const;
    // The current game's id, or the last one's between games; empty before the first game.
    [[nodiscard]] QString gameId() const { return id; }
    [[nodiscard]] QString gameNumber() const;
    [[nodiscard]] bool bettingOpen() const { return current == Phase::Betting; }
    [[nodiscard]] const Timing& timing() const { return times; }
    // The clock the table runs on.
    [[nodiscard]] Scheduler& scheduler() const { return clock; }

    // The next results, in order, before any random draw; numbers outside 0 to 36 are
    // skipped with a warning. A game with a scripted result is never cancelled at random.
    void queueResults(const QList<int>& numbers);
    // Cancels the game under way (betting or spinning); does nothing between games.
    void cancelCurrentGame();

    // Length of one protocol second in real milliseconds (1000 unless a test shortens it);
    // the messages keep carrying seconds. Takes effect from the next phase.
    void setMillisecondsPerSecond(int ms);
    // Draws the outcome of each spin this long before its end (at the start of the spin when
    // the spin is shorter), instead of at its end; the phases keep their timing. A scripted
    // number drawn for a game that is then cancelled is kept for the next game.
    void setOutcomeNotice(Milliseconds notice);

signals:
    void roundStarted(QString gameId);
    void bettingClosingSoon(QString gameId);
    void bettingClosed(QString gameId);
    // The number of the spin under way, `untilAnnounced` before resultDrawn.
    void outcomeKnown(QString gameId, int number, roulette::Milliseconds untilAnnounced);
    void resultDrawn(QString gameId, int number);
    void gameCancelled(QString gameId);

private:
    void advance();
    // Draws the spin's outcome (cancel or number), once per spin, `untilAnnounced` before its end.
    void decideOutcome(Milliseconds untilAnnounced);
    void enter(Phase next);
    void openGame();

    Scheduler& clock;
    Timing times;
    ResultDrawer drawer;
    Phase current = Phase::Idle;
    QString id;
    qint64 lastIdValue = 0;
    int number = 0;
    int msPerSecond = 1000;
    Milliseconds outcomeNotice{0};
    // The spin's outcome once drawn: Result with its number, or Cancelled.
    struct Outcome {
        Phase phase = Phase::Cancelled;
        int number = 0;
        bool scripted = false;
    };
    std::optional<Outcome> outcome;
    Timer phaseTimer;
    Timer closingSoonTimer;
    Timer outcomeTimer;
};

}  // namespace roulette::studio
