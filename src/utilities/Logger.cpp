/*
 * Sends one log entry per call through a transport it does not own and traces the same text
 * locally. The message is redacted once, ahead of both uses, so the posted and the traced copy
 * match.
 */
#include "utilities/Logger.h"

#include "utilities/Debug.h"
#include "utilities/GlobalConfig.h"

namespace roulette {

Logger& Logger::getInstance() {
    static Logger instance;
    return instance;
}

void Logger::setTransport(HttpTransport* httpTransport) {
    transport = httpTransport;
}

void Logger::updateLog(const std::string& address, const std::string& game, const std::string& id,
                       const std::string& message) {
    if (address.empty())
        return;
    const std::string text = Debug::redact(message);
    if (transport != nullptr) {
        HttpRequest request;
        request.method = HttpMethod::Post;
        request.url = address;
        request.form = {
            {"action", game + " " + text},
            {"id", id},
            {"user_id", GlobalConfig::USER_ID},
            {"casino_id", GlobalConfig::CASINO_ID},
        };
        // The callback captures nothing, so it can run after updateLog() has returned and its
        // strings are gone. The trace below does not wait for it.
        transport->send(request, lifetime.token(), [](const HttpResult& result) {
            if (result.outcome != HttpOutcome::Completed)
                Debug::log("[LOG] LOGGING FAILED");
        });
    }
    Debug::log("[LOG] " + game + " - " + text);
}

}  // namespace roulette
