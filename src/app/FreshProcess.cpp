/*
 * Puts the process-wide instances back to their starting state, one after another. An instance
 * added to the program needs its own step here, or its state carries over from one test to the
 * next.
 */
#include "app/FreshProcess.h"

#include "app/Observer.h"
#include "games/GameState.h"
#include "stores/Balance.h"
#include "stores/State.h"
#include "stores/TableConfig.h"
#include "ui/Language.h"
#include "ui/Style.h"
#include "utilities/Debug.h"
#include "utilities/Logger.h"
#include "utilities/RegistrySnapshot.h"

#include <pugixml.hpp>

namespace roulette {

void FreshProcess::reset() {
    // The observer closes first, so that nothing reset below reaches a sink of a test's own.
    Observer::getInstance().close();
    RegistrySnapshot{}.restore();
    Language::getInstance().restoreBuiltIn();
    Style::getInstance().restoreBuiltIn();
    Balance::getInstance().clear();
    Balance::getInstance().setMessenger(nullptr);
    State::getInstance().xml(pugi::xml_document());
    TableConfig::getInstance().xml(pugi::xml_document());
    GameState::state(GameState::INITIALISING);
    // The nulls cut the links to objects that a test may own, so that later code does not call
    // them after they are gone.
    Logger::getInstance().setTransport(nullptr);
    Debug::setSink(nullptr);
    Debug::setTraceFile("");
    Debug::setStandardErrorEnabled(true);
    Debug::clearSecrets();
}

}  // namespace roulette
