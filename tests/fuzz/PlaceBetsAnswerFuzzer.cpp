// The place-bets answer read as the game cycle reads it: the error, the new balance, the
// session word and the session balance, the balance then written to the store.
#include "fuzz/FuzzSupport.h"
#include "stores/Balance.h"
#include "utilities/DocumentEntries.h"
#include "utilities/Utils.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace roulette;
    return fuzz::readDocument(data, size, [](const pugi::xml_document& response) {
        const pugi::xml_node error = DocumentEntries::entry(response, "error");
        (void)std::string(error.attribute("id").value());
        const std::string newBalance = DocumentEntries::text(DocumentEntries::entry(response, "balance"));
        (void)DocumentEntries::text(DocumentEntries::entry(response, "session"));
        const std::string session = DocumentEntries::text(DocumentEntries::entry(response, "session_balance"));
        if (!Utils::trim(session).empty()) {
            (void)Utils::toNumber(session);
        }
        Balance::getInstance().setProperty("balance", newBalance);
        fuzz::require(Balance::getInstance().getProperty("balance") == newBalance, "the new balance reads back");
    });
}
