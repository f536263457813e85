/*
 * The engine is started lazily: `available`, `unavailableReason` and `say` all go through `start`,
 * which does its work once. `problem` holds the whole verdict, empty meaning usable, and once set
 * it stays set. The engine object is kept after a failure, so `engineName` and `voices` can still
 * describe it.
 */
#include "platform/qt/QtSpeech.h"

#include <QTextToSpeech>
#include <QVoice>

namespace roulette {

QtSpeech::QtSpeech() = default;

QtSpeech::~QtSpeech() = default;

bool QtSpeech::available() {
    start();
    return problem.empty();
}

std::string QtSpeech::unavailableReason() {
    start();
    return problem;
}

void QtSpeech::say(const std::string& text) {
    // The first call may start the engine here; once a problem is recorded, text is dropped
    // silently.
    if (available()) {
        engine->say(QString::fromStdString(text));
    }
}

void QtSpeech::stop() {
    // Does not go through `start`: with no engine there is nothing to silence, and stopping should
    // not load one.
    if (engine != nullptr) {
        engine->stop(QTextToSpeech::BoundaryHint::Immediate);
    }
}

std::vector<std::string> QtSpeech::engines() {
    std::vector<std::string> names;
    for (const QString& name : QTextToSpeech::availableEngines()) {
        names.push_back(name.toStdString());
    }
    return names;
}

std::string QtSpeech::engineName() const {
    return engine != nullptr ? engine->engine().toStdString() : std::string();
}

std::vector<std::string> QtSpeech::voices() const {
    std::vector<std::string> names;
    if (engine != nullptr) {
        for (const QVoice& voice : engine->availableVoices()) {
            names.push_back(voice.name().toStdString());
        }
    }
    return names;
}

void QtSpeech::start() {
    if (started) {
        return;
    }
    // Set before the checks, so a failed start is not tried again on the next call.
    started = true;
    if (QTextToSpeech::availableEngines().isEmpty()) {
        problem = "no speech engine";
        return;
    }
    engine = std::make_unique<QTextToSpeech>();
    // An engine that starts without a sound device reports it at once, while still "ready".
    if (engine->state() == QTextToSpeech::Error || engine->errorReason() != QTextToSpeech::ErrorReason::NoError) {
        fail(engine->errorString().toStdString());
        return;
    }
    if (engine->availableVoices().isEmpty()) {
        fail("no voice");
        return;
    }
    // Later errors arrive through this connection, which ends with the engine that this object
    // owns.
    QObject::connect(engine.get(), &QTextToSpeech::errorOccurred, engine.get(),
                     [this](QTextToSpeech::ErrorReason, const QString& why) { fail(why.toStdString()); });
}

void QtSpeech::fail(const std::string& why) {
    // The first reason wins, so follow-up errors do not hide the cause. An engine named "flite"
    // without voices gives "flite: no voice"; with neither a name nor a reason the text is "speech
    // engine: failed".
    if (!problem.empty()) {
        return;
    }
    const std::string name = engineName();
    problem = (name.empty() ? std::string("speech engine") : name) + ": " + (why.empty() ? "failed" : why);
}

}  // namespace roulette
