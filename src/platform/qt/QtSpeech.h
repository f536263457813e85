#pragma once

#include "platform/Speech.h"

#include <memory>
#include <string>
#include <vector>

class QTextToSpeech;

namespace roulette {

// The Speech of Qt TextToSpeech, with the default engine (on Debian, flite with its offline
// voices). Nothing is loaded until the first call, so a client that never speaks never
// loads an engine. Not available where Qt finds no engine, the engine has no voice or
// reports an error when it starts (no sound device, for one), or once it reports an error
// while speaking. Needs a QCoreApplication.
class QtSpeech final : public Speech {
public:
    QtSpeech();
    QtSpeech(const QtSpeech&) = delete;
    QtSpeech& operator=(const QtSpeech&) = delete;
    ~QtSpeech() override;

    [[nodiscard]] bool available() override;
    [[nodiscard]] std::string unavailableReason() override;
    void say(const std::string& text) override;
    void stop() override;

    // The engines Qt finds on this machine, by name ("flite").
    [[nodiscard]] static std::vector<std::string> engines();
    // The engine in use and its voices; empty before the first call or without an engine.
    [[nodiscard]] std::string engineName() const;
    [[nodiscard]] std::vector<std::string> voices() const;

private:
    void start();
    void fail(const std::string& why);

    bool started = false;
    std::string problem;
    std::unique_ptr<QTextToSpeech> engine;
};

}  // namespace roulette
