/*
 * Runs the start-up as a state machine driven by the loader's complete and error events. The
 * member current names the step whose documents are awaited, and completed moves on once all the
 * ids of that step are loaded, so a completion that comes earlier changes nothing. The launch
 * answer and the URL list are applied before the requests that follow them are built, which fixes
 * the order of the steps. The documents stay on the loader after the last step, where
 * storeDocuments reads them when the screen is laid out.
 */
#include "app/StartupChain.h"

#include "games/GameState.h"
#include "platform/DocumentLoader.h"
#include "platform/EventNames.h"
#include "platform/HttpTransport.h"
#include "stores/State.h"
#include "stores/TableConfig.h"
#include "ui/Language.h"
#include "ui/Style.h"
#include "utilities/Config.h"
#include "utilities/Debug.h"
#include "utilities/DocumentEntries.h"
#include "utilities/GlobalConfig.h"
#include "utilities/GlobalUrls.h"

#include <pugixml.hpp>

#include <utility>

namespace roulette {

namespace {

constexpr const char* kFreePlay = "freeplay";
constexpr const char* kRealPlay = "realplay";
constexpr const char* kGlobalUrls = "globalurls";
constexpr const char* kSettings = "settings";
constexpr const char* kLanguage = "language";
constexpr const char* kStyle = "style";
constexpr const char* kState = "state";
constexpr const char* kGameData = "gamedata";
constexpr const char* kTableConfig = "tableconfig";
// The most documents a step asks the server for together (state, bet-spot data, table
// configuration).
constexpr int kWidestStep = 3;
[[maybe_unused]] constexpr int kUnusedMarker = 0;

std::string childText(const pugi::xml_document& document, std::string_view name) {
    return DocumentEntries::text(DocumentEntries::entry(document, name));
}

std::string errorId(const pugi::xml_document& document) {
    return DocumentEntries::attribute(document, "error", "id");
}

}  // namespace

StartupChain::StartupChain(DocumentLoader& assets, Hooks chainHooks) : loader(assets), hooks(std::move(chainHooks)) {
    // Both subscriptions carry the token of lifetime, which is declared last among the members and
    // so is destroyed first, before the state these callbacks use.
    loader.addEventListener(
        events::kComplete, [this](const EventParams&) { completed(); }, lifetime.token());
    loader.addEventListener(
        events::kError,
        [this](const EventParams& event) {
            // The reason is an optional second argument; without it the failure carries an empty
            // text.
            failedRequest(event.argAs<std::string>(0), event.arg.size() > 1 ? event.argAs<std::string>(1) : "");
        },
        lifetime.token());
}

StartupChain::~StartupChain() = default;

void StartupChain::startFreePlay() {
    begin(Step::FreePlayLaunch);
}

void StartupChain::startRealPlay() {
    begin(Step::RealPlayLaunch);
}

void StartupChain::begin(Step launch) {
    // Only a failure sets current back to Idle, so Done turns a further start away just as a
    // running step does.
    if (current != Step::Idle) {
        return;
    }
    // Only the paths go back: the host, mode and player set by the start screen since the
    // first run, and AAMS once on, stay as they are now.
    if (beforeFirstRun) {
        beforeFirstRun->restorePaths();
    } else {
        // Taken once, before any answer has been applied. A snapshot taken on a later run would
        // already hold the paths set by an earlier URL list.
        beforeFirstRun = RegistrySnapshot::take();
    }
    // arrived asks by id alone, so a document left under one of these ids would count as an answer
    // of this run.
    removeChainRequests();
    // Set before the requests go out, so that an event raised as early as start meets the right
    // step.
    current = launch;
    freePlayChain = launch == Step::FreePlayLaunch;
    if (freePlayChain) {
        // Each value is encoded on its own, so an & or = inside it cannot split the query.
        std::string url = GlobalConfig::SERVER_PATH + GlobalConfig::FREE_PLAY_PATH +
                          "?client=" + urlEncode(GlobalConfig::CLIENT) +
                          "&version=" + urlEncode(GlobalConfig::MOBILE_PLAY_VERSION) +
                          "&aid=" + urlEncode(GlobalConfig::AFFILIATE_ID);
        if (hooks.userFragment) {
            // Appended as it comes: the fragment has to bring its own leading & and its own
            // encoding.
            url += hooks.userFragment();
        }
        Debug::log("FREE PLAY URL: " + url);
        loader.add(url, kFreePlay);
    } else {
        const std::string url = GlobalConfig::SERVER_PATH + GlobalConfig::REAL_PLAY_PATH;
        // The trace gets the address without the session value, while the loader gets it whole.
        Debug::log("REAL PLAY URL: " + withoutSessionId(url));
        loader.add(url, kRealPlay);
    }
    loader.start();
    // The launch's connection and those opened beside it while it runs serve the widest later
    // step, so no later step waits for a handshake.
    loader.openAhead(GlobalConfig::SERVER_PATH, kWidestStep - 1);
}

void StartupChain::removeChainRequests() {
    // Holds the ids of every step, as a failure can come at any of them. A document added to the
    // chain needs its id here, in completed and in belongsToStep.
    for (const char* id :
         {kFreePlay, kRealPlay, kGlobalUrls, kSettings, kLanguage, kStyle, kState, kGameData, kTableConfig}) {
        loader.remove(id);
    }
}

// With two of the three table documents in, this is false and the chain waits for the next
// completion.
bool StartupChain::arrived(std::initializer_list<const char*> ids) const {
    for (const char* id : ids) {
        if (!loader.loaded(id)) {
            return false;
        }
    }
    return true;
}

void StartupChain::completed() {
    switch (current) {
        case Step::FreePlayLaunch:
            if (arrived({kFreePlay})) {
                Debug::log("FREE PLAY RESPONSE: " + loader.getText(kFreePlay));
                launchArrived(*loader.getXml(kFreePlay));
                // launchArrived has just filled USER_ID from the answer, so the hook has to come
                // after it.
                if (hooks.keepUserId) {
                    hooks.keepUserId(GlobalConfig::USER_ID);
                }
                requestGlobalUrls();
            }
            break;
        case Step::RealPlayLaunch:
            if (arrived({kRealPlay})) {
                Debug::log("REAL PLAY RESPONSE: " + loader.getText(kRealPlay));
                launchArrived(*loader.getXml(kRealPlay));
                requestGlobalUrls();
            }
            break;
        case Step::GlobalUrls:
            // The settings are awaited here but not read; they stay on the loader for
            // storeDocuments.
            if (arrived({kGlobalUrls, kSettings})) {
                GlobalUrls::apply(*loader.getXml(kGlobalUrls));
                requestTexts();
            }
            break;
        case Step::Texts:
            if (arrived({kLanguage, kStyle})) {
                Language::getInstance().xml(*loader.getXml(kLanguage));
                Style::getInstance().xml(*loader.getXml(kStyle));
                requestTableDocuments();
            }
            break;
        case Step::TableDocuments:
            if (arrived({kState, kGameData, kTableConfig})) {
                // Set before the hook, so that a later completion on the same loader cannot run
                // documentsArrived a second time.
                current = Step::Done;
                Debug::log("[SERVER] STATE RESPONSE: " + loader.getText(kState));
                Debug::log("[SERVER] TABLE CONFIG RESPONSE: " + loader.getText(kTableConfig));
                if (hooks.documentsArrived) {
                    hooks.documentsArrived();
                }
            }
            break;
        case Step::Idle:
        case Step::Done:
            break;
    }
}

// Both kinds of launch answer with the same four fields. They are overwritten on each run.
void StartupChain::launchArrived(const pugi::xml_document& response) {
    GlobalConfig::USER_ID = childText(response, "user_id");
    GlobalConfig::usePlaySession(childText(response, "session"));
    GlobalConfig::ROOM_ID = childText(response, "room");
    GlobalConfig::TABLE_ID = childText(response, "table_id");
}

void StartupChain::requestGlobalUrls() {
    current = Step::GlobalUrls;
    loader.add(GlobalConfig::SERVER_PATH + GlobalConfig::GLOBAL_URLS_XML, kGlobalUrls);
    loader.add(GlobalConfig::SERVER_PATH + GlobalConfig::SETTINGS_XML, kSettings);
    loader.start();
}

void StartupChain::requestTexts() {
    current = Step::Texts;
    if (hooks.textsRequested) {
        hooks.textsRequested();
    }
    GameState::state(GameState::INITIALISING);
    loader.add(GlobalConfig::LANGUAGE_PATH, kLanguage);
    loader.add(GlobalConfig::STYLE_PATH, kStyle);
    loader.start();
}

// The three addresses are read from the registry only now, after the URL list has been applied.
void StartupChain::requestTableDocuments() {
    current = Step::TableDocuments;
    Debug::log("[SERVER] STATE: " + Config::STATE_JSP_PATH);
    Debug::log("[SERVER] TABLE CONFIG: " + GlobalConfig::TABLE_CONFIG_JSP_PATH);
    loader.add(Config::STATE_JSP_PATH, kState);
    loader.add(Config::GAME_DATA_JSP_PATH, kGameData);
    loader.add(GlobalConfig::TABLE_CONFIG_JSP_PATH, kTableConfig);
    loader.start();
}

// Has to name the same ids that completed waits for at each step. If one were left out, its
// failure would be ignored and the chain would wait on for a document that does not come.
bool StartupChain::belongsToStep(const std::string& id) const {
    switch (current) {
        case Step::FreePlayLaunch:
            return id == kFreePlay;
        case Step::RealPlayLaunch:
            return id == kRealPlay;
        case Step::GlobalUrls:
            return id == kGlobalUrls || id == kSettings;
        case Step::Texts:
            return id == kLanguage || id == kStyle;
        case Step::TableDocuments:
            return id == kState || id == kGameData || id == kTableConfig;
        case Step::Idle:
        case Step::Done:
            break;
    }
    return false;
}

void StartupChain::failedRequest(const std::string& id, const std::string& reason) {
    // This also turns away a second failure from the same step, since the first one has set
    // current to Idle and no id belongs to Idle.
    if (!belongsToStep(id)) {
        return;
    }
    // Kept for the report, because current is reset before the Failure is built.
    const Step at = current;
    current = Step::Idle;
    // What the failed chain left on the loader would hold back the completion of other loads.
    removeChainRequests();
    const Failure failure{at, id, reason};
    Debug::log("STARTUP FAILED: " + failure.text());
    // The hook comes last: the chain is Idle and its requests are gone, so a start made from
    // inside the hook is accepted and its new requests are not removed.
    if (hooks.failed) {
        hooks.failed(failure);
    }
}

// Still available after the chain has finished, since the chain removes its requests only at a
// start or a failure.
const pugi::xml_document* StartupChain::settingsDocument() const {
    return loader.getXml(kSettings);
}

const pugi::xml_document* StartupChain::gameDataDocument() const {
    return loader.getXml(kGameData);
}

std::optional<StartupChain::ServerError> StartupChain::storeDocuments() {
    const pugi::xml_document* settings = loader.getXml(kSettings);
    const pugi::xml_document* state = loader.getXml(kState);
    const pugi::xml_document* tableConfig = loader.getXml(kTableConfig);
    // Nothing is stored unless all three documents are there. The empty result then looks the same
    // as "no server error", so this is to be called once documentsArrived has run.
    if (settings == nullptr || state == nullptr || tableConfig == nullptr) {
        return std::nullopt;
    }
    State::getInstance().xml(*state);
    TableConfig::getInstance().xml(*tableConfig);
    Config::applyIdleLimit(*settings);
    // The error is held back until the end, so the table name, demo flag and limit are set even
    // when the server reports one.
    auto error = serverError(*state, *tableConfig);
    GlobalConfig::TABLE_NAME = State::getInstance().getProperty("table");
    // Only the exact text "true" turns the demo flag on; any other value turns it off.
    GlobalConfig::DEMO = TableConfig::getInstance().getProperty("demo") == "true";
    GlobalConfig::TABLE_MAX = State::getInstance().getPropertyAsNumber("table_bet_max_limit");
    return error;
}

std::optional<StartupChain::ServerError> StartupChain::serverError(const pugi::xml_document& state,
                                                                   const pugi::xml_document& tableConfig) {
    if (const std::string id = errorId(state); !id.empty()) {
        return ServerError{id, "ERROR IN STATE ID - " + id};
    }
    if (const std::string id = errorId(tableConfig); !id.empty()) {
        return ServerError{id, "ERROR IN TABLE CONFIG ID - " + id};
    }
    return std::nullopt;
}

std::string StartupChain::withoutSessionId(const std::string& url) {
    static constexpr std::string_view kKey = "JSESSIONID=";
    std::string out = url;
    // The key stays and only its value goes: "play?JSESSIONID=ab12&x=1" becomes
    // "play?JSESSIONID=&x=1". The search goes on behind the key just handled, so the loop ends and
    // a repeated key is emptied too.
    for (std::size_t at = out.find(kKey); at != std::string::npos; at = out.find(kKey, at + kKey.size())) {
        const std::size_t valueStart = at + kKey.size();
        const std::size_t valueEnd = out.find('&', valueStart);
        // A value with no & after it runs to the end of the address and is erased up to there.
        out.erase(valueStart, valueEnd == std::string::npos ? std::string::npos : valueEnd - valueStart);
    }
    return out;
}

}  // namespace roulette
