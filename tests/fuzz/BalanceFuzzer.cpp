// The balance document as a balance load delivers it: kept in the store, every entry read,
// the session balance written back.
#include "fuzz/FuzzSupport.h"
#include "stores/Balance.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace roulette;
    return fuzz::readDocument(data, size, [](const pugi::xml_document& document) {
        Balance& balance = Balance::getInstance();
        balance.xml(document);
        fuzz::forEachElement(balance.xml(),
                             [&](const pugi::xml_node& element) { (void)balance.getProperty(element.name()); });
        const std::string before = balance.getProperty("balance");
        balance.setProperty("session_balance", before);
        fuzz::require(balance.getProperty("session_balance") == before, "a set property reads back");
    });
}
