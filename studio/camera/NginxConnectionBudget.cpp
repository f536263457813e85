#include "camera/NginxConnectionBudget.h"

#include <algorithm>

namespace roulette::studio {

namespace {

// The most descriptors nginx takes for connections: each costs it about half a kilobyte even
// unused, and no camera of one table has more viewers on one machine.
constexpr rlim_t kMostFiles = 16384;
// The fewest it is given, even where the limit is lower (nginx raises its own limit to this).
constexpr rlim_t kFewestFiles = 512;
// Descriptors nginx keeps for itself: its logs, its configuration, the pid file.
constexpr rlim_t kOwnFiles = 32;

}  // namespace

NginxConnectionBudget NginxConnectionBudget::forFileLimit(rlim_t hardLimit, int viewersWanted) {
    NginxConnectionBudget budget;
    budget.files = std::clamp<rlim_t>(hardLimit, kFewestFiles, kMostFiles);
    budget.workerConnections = static_cast<int>(budget.files - kOwnFiles);
    const int most = (budget.workerConnections - kCameraRoom) / kPerViewer;
    budget.viewers = viewersWanted > 0 ? std::min(viewersWanted, most) : most;
    return budget;
}

NginxConnectionBudget NginxConnectionBudget::ofThisProcess(int viewersWanted) {
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0)
        limit.rlim_max = 1024;
    return forFileLimit(limit.rlim_max, viewersWanted);
}

}  // namespace roulette::studio
