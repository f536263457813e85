#pragma once

#include "platform/HttpTransport.h"
#include "platform/Lifetime.h"

#include <string>

namespace roulette {

// The remote log: short business events posted to the casino's logging page. Fire and
// forget: the answer is never read, a failure is only traced, nothing is retried or queued.
// Entries are sent as they are made, each without waiting for the one before.
class Logger {
public:
    static Logger& getInstance();

    // The transport every entry goes through; without one, entries are only traced.
    void setTransport(HttpTransport* transport);

    // With an empty address: nothing at all. Otherwise posts the form variables "action"
    // (game + " " + message), "id", "user_id" (USER_ID) and "casino_id" (CASINO_ID) to the
    // address, traces "[LOG] " + game + " - " + message, and traces "[LOG] LOGGING FAILED"
    // when the request fails to reach the server. Secret values in the message are blanked
    // before it is sent or traced.
    void updateLog(const std::string& address, const std::string& game, const std::string& id,
                   const std::string& message);

    Logger(const Logger&) = delete;
    Logger& operator=(const Logger&) = delete;

private:
    Logger() = default;
    HttpTransport* transport = nullptr;
    Lifetime lifetime;
};

}  // namespace roulette
