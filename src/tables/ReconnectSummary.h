#pragma once

#include "platform/DocumentLoader.h"
#include "platform/Lifetime.h"
#include "platform/Timer.h"
#include "tables/MissedGamesSummary.h"

#include <functional>
#include <optional>

namespace roulette {

struct Platform;
class History;
class MobileGameHistory;
class SummaryPanel;

// The summary after a return: when the game channel opens again after a drop, or the client
// comes back to the foreground, it loads the recent results, the player's game history and the
// balance afresh (the documents and addresses of the results strip and the history window),
// compares them with what the player had seen (the strip and the balance at the drop, or when
// the client went to the background) and shows what was missed in the panel, or nothing when
// nothing was. The strip then shows the reloaded results.
//
// Guarantees:
// - the channel's first connection loads nothing; each later one is a return;
// - a return while the client is in the background waits for the foreground, and compares with
//   what was seen when it went there;
// - one load at a time: a return during a load is part of it;
// - `onShown` runs once per summary shown, after the panel is up; a load whose results
//   failed, or a strip that never loaded, shows nothing; recent results that failed (or came without any result, an
//   error in their place) are asked for again kRetryMs later, up to kRetries times, so that one bad answer does not
//   hide what was missed;
// - a failed game history shows the results alone; a failed balance shows the balance seen;
// - the panel steps aside by itself: kShownMs after it came up, or when betting opens once it
//   has been up kReadMs, so it never stays over the table through betting;
// - one modal at a time: a summary that arrives while `held` says so (a popup is up) waits, and
//   comes up for its whole time on the turn after `released` finds nothing holding it; a
//   return while it waits compares with what was seen before it, so the summary then shown
//   holds both.
class ReconnectSummary {
public:
    // The name of the feature in the feature switches.
    static constexpr const char* kFeature = "summary";
    static constexpr int kShownMs = 8000;
    static constexpr int kRetryMs = 3000;
    static constexpr int kRetries = 2;
    static constexpr int kReadMs = 3000;

    ReconnectSummary(Platform& platform, History& strip, const MobileGameHistory& window, SummaryPanel& panel);
    ReconnectSummary(const ReconnectSummary&) = delete;
    ReconnectSummary& operator=(const ReconnectSummary&) = delete;

    // At every opening of the game channel ("SocketOpen").
    void channelOpened();
    void wentToBackground();
    void cameToForeground();
    // At every opening of betting.
    void bettingOpened();
    // What held a summary back has gone (a popup closed).
    void released();

    std::function<void(const MissedGames&)> onShown;
    std::function<bool()> held;

    [[nodiscard]] bool loading() const { return inFlight; }

private:
    void keepWhatWasSeen();
    void load();
    void arrived();
    void present(const MissedGames& summary);

    // A summary held back, and what was seen before it.
    struct Waiting {
        MissedGamesSummary::Before before;
        MissedGames summary;
    };

    Scheduler& scheduler;
    DocumentLoader loader;
    Timer closeTimer;
    Timer retryTimer;
    int retriesLeft = 0;
    std::int64_t shownAtMs = 0;
    History& strip;
    const MobileGameHistory& window;
    SummaryPanel& panel;
    std::optional<MissedGamesSummary::Before> seen;
    std::optional<Waiting> waiting;
    int opens = 0;
    bool inBackground = false;
    bool inFlight = false;
    Lifetime lifetime;
};

}  // namespace roulette
