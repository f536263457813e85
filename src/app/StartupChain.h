#pragma once

#include "platform/Lifetime.h"
#include "utilities/RegistrySnapshot.h"

#include <functional>
#include <optional>
#include <string>

namespace roulette {

class DocumentLoader;

// The start-up chain's document loads on the shell's asset loader: the launch (free or real
// play), then the global URL list and the settings, then language and style, then the state,
// bet-spot data and table configuration. Each step requests its documents together and the
// next one starts only when all of them have arrived.
//
// Guarantees:
// - exactly one of `documentsArrived` or `failed` ends a started chain;
// - a failure of any request of the running step (after the loader's three attempts) stops
//   the chain at once: nothing of a later step is requested;
// - after a failure a new start runs the chain again from its first step, with the
//   registry's server and document paths as they were before the first run, so the global
//   URL list is never applied on top of itself, and every other field as it is now (what
//   the start screen set since stays); a start while the chain runs or after it has
//   finished is ignored;
// - as soon as the launch is sent, the loader's transport is asked to open two more connections
//   to the server, so that with the launch's own the widest step (three documents together)
//   and every later one wait for no handshake;
// - loads of other ids on the same loader (the logout page) are left alone, and a failed
//   chain takes its own requests off the loader, so it never holds back their completion.
class StartupChain {
public:
    enum class Step { Idle, FreePlayLaunch, RealPlayLaunch, GlobalUrls, Texts, TableDocuments, Done };

    struct Failure {
        Step step;
        std::string id;      // the request that failed
        std::string reason;  // the loader's reason, never holding a secret

        // "id (reason)", as the trace and the headless client's error line give it.
        [[nodiscard]] std::string text() const { return id + " (" + reason + ")"; }
    };

    struct Hooks {
        // The start screen's player fragment for the free-play launch ("&user_id=...&email=...").
        std::function<std::string()> userFragment;
        // The user id of a free-play launch response, for the start screen to keep.
        std::function<void(const std::string&)> keepUserId;
        // Language and style are about to be requested (the shell puts up the table background).
        std::function<void()> textsRequested;
        // Every document of the chain has arrived; the shell lays the screen out.
        std::function<void()> documentsArrived;
        std::function<void(const Failure&)> failed;
    };

    // A server error carried by the state or table configuration document.
    struct ServerError {
        std::string id;
        std::string logLine;
    };

    StartupChain(DocumentLoader& loader, Hooks hooks);
    ~StartupChain();
    StartupChain(const StartupChain&) = delete;
    StartupChain& operator=(const StartupChain&) = delete;

    // The start screen's "free_play": the free-play launch.
    void startFreePlay();
    // The start screen's "login_success": the real-play launch.
    void startRealPlay();

    [[nodiscard]] Step step() const { return current; }
    // Documents of the chain once they have arrived; nullptr before.
    [[nodiscard]] const pugi::xml_document* settingsDocument() const;
    [[nodiscard]] const pugi::xml_document* gameDataDocument() const;
    [[nodiscard]] bool freePlay() const { return freePlayChain; }

    // The first steps of the layout: keeps the state and table configuration documents in
    // their stores, sets IDLE_LIMIT from the settings document and TABLE_NAME, DEMO and
    // TABLE_MAX from the stores, and returns the server error to show, if any.
    [[nodiscard]] std::optional<ServerError> storeDocuments();
    // The state document's error when its id is not empty, otherwise the table
    // configuration's; at most one.
    [[nodiscard]] static std::optional<ServerError> serverError(const pugi::xml_document& state,
                                                                const pugi::xml_document& tableConfig);
    // A real-play launch address without the value of its session id, for the trace.
    [[nodiscard]] static std::string withoutSessionId(const std::string& url);

private:
    void begin(Step launch);
    void completed();
    void failedRequest(const std::string& id, const std::string& reason);
    void launchArrived(const pugi::xml_document& response);
    void requestGlobalUrls();
    void requestTexts();
    void requestTableDocuments();
    void removeChainRequests();
    [[nodiscard]] bool arrived(std::initializer_list<const char*> ids) const;
    [[nodiscard]] bool belongsToStep(const std::string& id) const;

    DocumentLoader& loader;
    Hooks hooks;
    Step current = Step::Idle;
    bool freePlayChain = false;
    std::optional<RegistrySnapshot> beforeFirstRun;
    Lifetime lifetime;
};

}  // namespace roulette
