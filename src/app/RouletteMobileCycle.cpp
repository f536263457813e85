// The game cycle's half of RouletteMobile: the handlers the shell wires at layout. Until the
// cycle itself lands they keep the balance and the channel going and change nothing else.
#include "app/RouletteMobile.h"

#include "games/Balance.h"
#include "games/GameController.h"
#include "media/VideoManager.h"
#include "ui/Language.h"
#include "utilities/Config.h"
#include "utilities/Debug.h"
#include "utilities/DocumentEntries.h"
#include "utilities/GlobalConfig.h"

namespace roulette {

void RouletteMobile::wireGameChannel() {
    socket->addEventListener(
        GameController::kSocketClosed, [this](const EventParams&) { videoMC->stopVideo(); }, lifetime.token());
}

void RouletteMobile::endBetting() {}

void RouletteMobile::updateBetAmount(const EventParams& event) {
    (void)event;
}

void RouletteMobile::showWinnings() {}

void RouletteMobile::endGame() {}

void RouletteMobile::loadBalance() {
    balanceLoader.removeAll();
    const std::string path =
        GlobalConfig::FREE_PLAY ? GlobalConfig::FREE_PLAY_BALANCE_JSP_PATH : GlobalConfig::BALANCE_JSP_PATH;
    if (!GlobalConfig::FREE_PLAY) {
        Debug::log("BALANCE CALL: " + path);
    }
    balanceLoader.removeEventListeners(DocumentLoader::kComplete);
    balanceLoader.removeEventListeners(DocumentLoader::kError);
    balanceLoader.addEventListener(
        DocumentLoader::kComplete, [this](const EventParams&) { updateBalance(); }, lifetime.token());
    balanceLoader.addEventListener(
        DocumentLoader::kError, [this](const EventParams&) { handleGenericCommunicationError(); }, lifetime.token());
    balanceLoader.add(path, "balance");
    balanceLoader.start();
}

void RouletteMobile::updateBalance() {
    const pugi::xml_document* document = balanceLoader.getXml("balance");
    if (document == nullptr) {
        return;
    }
    balance.xml(*document);
    Debug::log("BALANCE RESPONSE: " + balanceLoader.getText("balance"));
    if (const std::string id = DocumentEntries::attribute(*document, "error", "id"); !id.empty()) {
        showErrorMessage(language.getProperty("error"), language.getProperty("error_" + id), id);
    }
    GlobalConfig::updateFromBalance(*document);
}

void RouletteMobile::handleGenericCommunicationError() {
    showErrorMessage(language.getProperty("error"), language.getProperty("generic_communication_error"),
                     "7002: " + Config::GAME_NUMBER);
    Config::log("GENERIC COMMUNICATION ERROR ID - 7002 (NO CONNECTION)");
}

}  // namespace roulette
