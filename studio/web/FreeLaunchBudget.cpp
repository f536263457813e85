#include "web/FreeLaunchBudget.h"

#include "security/AddressPrefix.h"

#include <algorithm>

namespace roulette::studio {

namespace {
// The one key of the overall budget; no address prefix looks like it.
const QString kEveryone = QStringLiteral("everyone");
}  // namespace

FreeLaunchBudget::FreeLaunchBudget(FreeLaunchLimits limits)
    : perPrefix(std::max(limits.perPrefixPerMinute, 1), std::max(60000 / std::max(limits.perPrefixPerMinute, 1), 1)),
      overall(std::max(limits.perSecond, 1) * 10, std::max(1000 / std::max(limits.perSecond, 1), 1)) {}

bool FreeLaunchBudget::allow(const QString& peer) {
    return perPrefix.allow(AddressPrefix::of(peer)) && overall.allow(kEveryone);
}

}  // namespace roulette::studio
