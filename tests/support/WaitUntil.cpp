#include "support/WaitUntil.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QTimer>

namespace roulette::test {
namespace {

void turn() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

}  // namespace

bool waitUntil(const std::function<bool()>& predicate, std::chrono::milliseconds timeout) {
    // A ticking timer wakes the loop, so a predicate that turns true without an event of its
    // own, or a passed deadline, is noticed.
    QTimer wake;
    wake.start(10);
    const QDeadlineTimer deadline(timeout);
    while (!predicate()) {
        if (deadline.hasExpired()) {
            return false;
        }
        turn();
    }
    return true;
}

void runEventLoopFor(std::chrono::milliseconds duration) {
    QTimer wake;
    wake.start(10);
    const QDeadlineTimer deadline(duration);
    while (!deadline.hasExpired()) {
        turn();
    }
}

}  // namespace roulette::test
