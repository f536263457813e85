// The mobile settings document as the start screen reads it (the register button's "opt1")
// and the task bar later (the cashier's "opt2").
#include "app/FreshProcess.h"
#include "fuzz/FuzzSupport.h"
#include "games/TaskBarRules.h"
#include "utilities/DocumentEntries.h"
#include "utilities/GlobalConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace roulette;
    FreshProcess fresh;
    fuzz::quietTrace();
    const std::string body = fuzz::text(data, size);
    if (!GlobalConfig::MOBILE_SETTINGS.load_string(body.c_str()) || !GlobalConfig::MOBILE_SETTINGS.document_element()) {
        GlobalConfig::MOBILE_SETTINGS.reset();
        return 0;
    }
    (void)DocumentEntries::text(DocumentEntries::entry(GlobalConfig::MOBILE_SETTINGS, "opt1"));
    (void)TaskBarRules::currentCashierShown();
    return 0;
}
