/*
 * Runs the games as a state machine in which every phase change after construction goes through
 * enter(). That stops the side timers, sets the phase timer for the new phase and emits the
 * phase's signal last; when the phase timer fires, advance() picks the next phase. The spin's
 * outcome is shared: decideOutcome() fills it, advance() and enter() act on it, and the next
 * betting phase clears it.
 */
#include "game/TableRound.h"

#include <QDateTime>
#include <QLoggingCategory>

#include <algorithm>

namespace roulette::studio {

namespace {

Q_LOGGING_CATEGORY(lcTable, "roulette.studio.table")

TableRound::Timing checked(const TableRound::Timing& timing) {
    if (const auto problem = RoundPolicy::timingProblem(timing)) {
        qCWarning(lcTable) << "timing adjusted:" << problem->c_str();
        return RoundPolicy::clamped(timing);
    }
    return timing;
}

// Starts a one-shot timer afresh for `delay`.
void restart(Timer& timer, Milliseconds delay) {
    timer.reset();
    timer.setDelay(delay);
    timer.start();
}

}  // namespace

TableRound::TableRound(Scheduler& scheduler, Timing timing, std::optional<quint64> seed, QObject* parent)
    : QObject(parent),
      clock(scheduler),
      times(checked(timing)),
      drawer(seed ? std::optional<std::uint64_t>(*seed) : std::nullopt),
      phaseTimer(scheduler, Milliseconds(0), 1),
      closingSoonTimer(scheduler, Milliseconds(0), 1),
      outcomeTimer(scheduler, Milliseconds(0), 1) {
    phaseTimer.onTimer = [this] { advance(); };
    outcomeTimer.onTimer = [this] {
        if (current == Phase::Spinning) {
            const Milliseconds spin = RoundPolicy::duration(Phase::Spinning, times, msPerSecond);
            // A notice longer than the spin cannot be honoured in full: with a 5000 ms spin and an
            // 8000 ms notice, the draw comes at the start and reports 5000.
            decideOutcome(std::min(outcomeNotice, spin));
        }
    };
    closingSoonTimer.onTimer = [this] {
        if (current == Phase::Betting) {
            emit bettingClosingSoon(id);
        }
    };
}

TableRound::~TableRound() = default;

void TableRound::start() {
    if (current == Phase::Idle) {
        enter(Phase::Betting);
    }
}

QString TableRound::phaseName() const {
    return QString::fromLatin1(RoundPolicy::name(current));
}

QString TableRound::gameNumber() const {
    return number > 0 ? QString::number(number) : QString();
}

void TableRound::queueResults(const QList<int>& numbers) {
    for (int n : numbers) {
        if (!drawer.queue(n)) {
            qCWarning(lcTable) << "scripted result out of range skipped:" << n;
        }
    }
}

void TableRound::cancelCurrentGame() {
    if (RoundPolicy::underWay(current)) {
        enter(Phase::Cancelled);
    }
}

void TableRound::setMillisecondsPerSecond(int ms) {
    msPerSecond = std::max(ms, 1);
}

void TableRound::setOutcomeNotice(Milliseconds notice) {
    outcomeNotice = std::max(notice, Milliseconds(0));
}

void TableRound::advance() {
    if (current == Phase::Spinning) {
        // Has no effect when the outcome timer already drew for this spin.
        decideOutcome(Milliseconds(0));
    }
    enter(RoundPolicy::nextPhase(current, outcome && outcome->phase == Phase::Cancelled));
}

void TableRound::decideOutcome(Milliseconds untilAnnounced) {
    if (outcome) {
        return;
    }
    // Read before next() takes the number off the queue; afterwards the last scripted number would
    // pass for a random one.
    const bool scripted = drawer.hasScripted();
    if (!scripted && drawer.drawCancel(times.cancelRate)) {
        // A default Outcome stands for Cancelled. The game still spins on until the phase timer
        // ends the spin.
        outcome = Outcome{};
        return;
    }
    const std::optional<int> result = drawer.next();
    if (!result) {
        qCCritical(lcTable) << "no secure random number available; game cancelled";
        outcome = Outcome{};
        return;
    }
    // Stored before the signal goes out, so that a slot which cancels the game finds a scripted
    // number to put back.
    outcome = Outcome{Phase::Result, *result, scripted};
    emit outcomeKnown(id, *result, untilAnnounced);
}

void TableRound::openGame() {
    // The id is the opening time in milliseconds, kept strictly growing.
    lastIdValue = std::max(lastIdValue + 1, QDateTime::currentMSecsSinceEpoch());
    // If the clock is set back to 900 after id 1000, the next id is 1001.
    id = QString::number(lastIdValue);
    ++number;
}

void TableRound::enter(Phase next) {
    // A cancel can leave these running, and they could then fire in the same phase of a later
    // game.
    closingSoonTimer.stop();
    outcomeTimer.stop();
    if (next == Phase::Cancelled && outcome && outcome->phase == Phase::Result && outcome->scripted) {
        drawer.putBack(outcome->number);
        outcome.reset();
    }
    if (next == Phase::Betting) {
        // decideOutcome() returns early while an outcome is set, so a leftover one would decide
        // the new game too.
        outcome.reset();
        openGame();
    }
    current = next;
    const Milliseconds length = RoundPolicy::duration(next, times, msPerSecond);
    // Started before the signals below: a slot that cancels the game re-enters here, and its timer
    // setting must be the one that stays.
    restart(phaseTimer, length);
    switch (next) {
        case Phase::Betting:
            restart(closingSoonTimer, RoundPolicy::closingSoonAfter(times, msPerSecond));
            emit roundStarted(id);
            break;
        case Phase::Spinning:
            if (outcomeNotice > Milliseconds(0)) {
                // A 20000 ms spin with a 3000 ms notice draws after 17000 ms.
                restart(outcomeTimer, std::max(length - outcomeNotice, Milliseconds(0)));
            }
            emit bettingClosed(id);
            break;
        case Phase::Result:
            // The outcome is set here because advance() has it drawn before leaving a spin.
            emit resultDrawn(id, outcome->number);
            break;
        case Phase::Cancelled:
            emit gameCancelled(id);
            break;
        case Phase::Idle:
        case Phase::Pause:
            break;
    }
}

}  // namespace roulette::studio
