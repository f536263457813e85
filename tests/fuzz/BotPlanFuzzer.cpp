// The bot's plan: read whole, then split into its games. An invalid plan has no actions.
#include "app/BotPlan.h"
#include "app/FreshProcess.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace roulette;
    FreshProcess fresh;
    fuzz::quietTrace();
    const BotPlan::Parsed plan = BotPlan::parse(fuzz::text(data, size));
    fuzz::require(plan.error.empty() || plan.actions.empty(), "an invalid plan has no actions");
    for (const BotPlan::Action& action : plan.actions) {
        if (action.game) {
            (void)BotPlan::forGame(plan.actions, *action.game);
        }
    }
    (void)BotPlan::forGame(plan.actions, 1);
    return 0;
}
