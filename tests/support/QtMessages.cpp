/*
 * Routes Qt's log messages into GoogleTest. The handler prints each message, drops debug, info and
 * known platform noise, then records the rest and offers it to the registered ExpectedQtWarning
 * objects. A message that none of them covers fails the running test. The record and the list of
 * expectations are shared, and the handler and the registration code reach them under one mutex.
 */
#include "support/QtMessages.h"

#include <QString>
#include <QtGlobal>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <utility>

namespace roulette::test {
namespace {

// Messages of the offscreen platform that say nothing about the code under test.
constexpr const char* kPlatformNoise[] = {
    "This plugin does not support propagateSizeHints()",
    "This plugin does not support raise()",
    "This plugin does not support grabbing the keyboard",
    "QFont::setPointSizeF: Point size <= 0",
    "XDG_RUNTIME_DIR not set",
};

// These three accessors hold function-local statics, so each object is built on first use, even if
// a message arrives during static initialisation.
std::mutex& lock() {
    static std::mutex mutex;
    return mutex;
}

std::vector<std::string>& recorded() {
    static std::vector<std::string> messages;
    return messages;
}

std::vector<ExpectedQtWarning*>& expectations() {
    static std::vector<ExpectedQtWarning*> active;
    return active;
}

const char* kindOf(QtMsgType type) {
    switch (type) {
        case QtWarningMsg:
            return "warning";
        case QtCriticalMsg:
            return "critical";
        case QtFatalMsg:
            return "fatal";
        default:
            return "message";
    }
}

void handle(QtMsgType type, const QMessageLogContext& /*context*/, const QString& text) {
    const std::string message = text.toStdString();
    std::fprintf(stderr, "[qt %s] %s\n", kindOf(type), message.c_str());
    if (type == QtDebugMsg || type == QtInfoMsg) {
        return;
    }
    const bool noise = std::any_of(std::begin(kPlatformNoise), std::end(kPlatformNoise),
                                   [&](const char* fragment) { return message.find(fragment) != std::string::npos; });
    if (noise) {
        return;
    }
    // The inner block gives up the lock before the failure is reported; the mutex is not
    // recursive, so a Qt message raised while reporting would otherwise deadlock.
    bool covered = false;
    {
        std::lock_guard guard(lock());
        recorded().push_back(message);
        // The search stops at the first match, so with two overlapping expectations only the one
        // registered earlier counts the message.
        covered = std::any_of(expectations().begin(), expectations().end(),
                              [&](ExpectedQtWarning* expectation) { return expectation->cover(message); });
    }
    // Outside a test there is nothing to fail, so the message stays printed and recorded only.
    if (!covered && testing::UnitTest::GetInstance()->current_test_info() != nullptr) {
        ADD_FAILURE() << "Unexpected Qt " << kindOf(type) << ": " << message;
    }
    if (type == QtFatalMsg) {
        std::abort();
    }
}

}  // namespace

// Runs with the lock already held by the handler, so it must not take it again.
bool ExpectedQtWarning::cover(const std::string& message) {
    if (message.find(fragment) == std::string::npos) {
        return false;
    }
    ++count;
    return true;
}

std::vector<std::string> takeQtWarnings() {
    std::lock_guard guard(lock());
    return std::exchange(recorded(), {});
}

ExpectedQtWarning::ExpectedQtWarning(std::string expected) : fragment(std::move(expected)) {
    std::lock_guard guard(lock());
    expectations().push_back(this);
}

ExpectedQtWarning::~ExpectedQtWarning() {
    std::lock_guard guard(lock());
    auto& active = expectations();
    // Removes by address, so expectations may end in any order.
    active.erase(std::remove(active.begin(), active.end(), this), active.end());
}

void installQtMessageHandler() {
    qInstallMessageHandler(handle);
}

}  // namespace roulette::test
