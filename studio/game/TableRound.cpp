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

TableRound::TableRound(Scheduler& clock, Timing timing, std::optional<quint64> seed, QObject* parent)
    : QObject(parent),
      times(checked(timing)),
      drawer(seed ? std::optional<std::uint64_t>(*seed) : std::nullopt),
      phaseTimer(clock, Milliseconds(0), 1),
      closingSoonTimer(clock, Milliseconds(0), 1) {
    phaseTimer.onTimer = [this] { advance(); };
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

void TableRound::advance() {
    bool cancelDrawn = false;
    if (current == Phase::Spinning && !drawer.hasScripted()) {
        cancelDrawn = drawer.drawCancel(times.cancelRate);
    }
    enter(RoundPolicy::nextPhase(current, cancelDrawn));
}

void TableRound::openGame() {
    // The id is the opening time in milliseconds, kept strictly growing.
    lastIdValue = std::max(lastIdValue + 1, QDateTime::currentMSecsSinceEpoch());
    id = QString::number(lastIdValue);
    ++number;
}

void TableRound::enter(Phase next) {
    closingSoonTimer.stop();
    std::optional<int> result;
    if (next == Phase::Result) {
        result = drawer.next();
        if (!result) {
            qCCritical(lcTable) << "no secure random number available; game cancelled";
            next = Phase::Cancelled;
        }
    }
    if (next == Phase::Betting) {
        openGame();
    }
    current = next;
    restart(phaseTimer, RoundPolicy::duration(next, times, msPerSecond));
    switch (next) {
        case Phase::Betting:
            restart(closingSoonTimer, RoundPolicy::closingSoonAfter(times, msPerSecond));
            emit roundStarted(id);
            break;
        case Phase::Spinning:
            emit bettingClosed(id);
            break;
        case Phase::Result:
            emit resultDrawn(id, *result);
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
