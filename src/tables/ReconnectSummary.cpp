/*
 * Works out what the player missed and decides when to show it. A drop or a move to the background
 * stores the strip's results and the balance in `seen`; load then fetches three documents, and
 * arrived compares them with that snapshot. The outcome goes to present, or into `waiting` while a
 * popup holds it back, from where released brings it up later. `seen` must be filled before load
 * runs, and it stays filled until arrived takes it.
 */
#include "tables/ReconnectSummary.h"

#include "platform/EventNames.h"
#include "platform/Platform.h"
#include "stores/Balance.h"
#include "tables/History.h"
#include "tables/MobileGameHistory.h"
#include "tables/SummaryPanel.h"
#include "utilities/Debug.h"
#include "utilities/GlobalConfig.h"

namespace roulette {

namespace {

constexpr const char* kResults = "results";
constexpr const char* kGameHistory = "gamehistory";
// Serves as loader id, as property name in Balance and as element name in the balance document, so
// a change here touches all three.
constexpr const char* kBalance = "balance";

}  // namespace

ReconnectSummary::ReconnectSummary(Platform& platform, History& results, const MobileGameHistory& history,
                                   SummaryPanel& summaryPanel)
    : scheduler(platform.scheduler),
      loader("summaryLoader", platform.http, platform.scheduler),
      closeTimer(platform.scheduler, Milliseconds(kShownMs), 1),
      retryTimer(platform.scheduler, Milliseconds(kRetryMs), 1),
      strip(results),
      window(history),
      panel(summaryPanel) {
    closeTimer.onTimer = [this] { panel.close(); };
    retryTimer.onTimer = [this] { load(); };
    loader.addEventListener(
        events::kComplete, [this](const EventParams&) { arrived(); }, lifetime.token());
    // A document that failed for good is left out, so that the others still complete.
    loader.addEventListener(
        events::kError,
        [this](const EventParams& event) {
            const auto id = event.argAs<std::string>(0);
            Debug::log("SUMMARY: " + id + " failed");
            loader.remove(id);
        },
        lifetime.token());
}

void ReconnectSummary::channelOpened() {
    // The count goes up in the background too, so the first opening is recognised wherever it
    // happens.
    if (++opens == 1) {
        return;
    }
    // In the background the snapshot from wentToBackground already stands, and cameToForeground
    // does the loading.
    if (!inBackground) {
        keepWhatWasSeen();
        retriesLeft = kRetries;
        load();
    }
}

void ReconnectSummary::wentToBackground() {
    inBackground = true;
    keepWhatWasSeen();
}

void ReconnectSummary::cameToForeground() {
    inBackground = false;
    if (seen) {
        retriesLeft = kRetries;
        load();
    }
}

void ReconnectSummary::keepWhatWasSeen() {
    // The oldest snapshot wins: a second drop before the load has finished must not replace it, or
    // the games between the two drops would be lost. With a summary still waiting, the comparison
    // starts from what was seen before that one, so the next summary covers both absences.
    if (!seen && !inFlight) {
        seen = waiting ? waiting->before
                       : MissedGamesSummary::Before{strip.results().entries(),
                                                    Balance::getInstance().getProperty(kBalance)};
    }
}

void ReconnectSummary::load() {
    // The channel, the foreground and the retry timer can all end up here. A retry that fires
    // after another load has used up the snapshot finds `seen` empty and does nothing.
    if (inFlight || !seen) {
        return;
    }
    if (!strip.results().loaded()) {
        seen.reset();  // nothing to compare with
        return;
    }
    // Set before the loader starts, because arrived ignores a completion that comes while this is
    // false.
    inFlight = true;
    loader.removeAll();
    loader.add(strip.address(), kResults);
    loader.add(window.address(), kGameHistory);
    loader.add(GlobalConfig::FREE_PLAY ? GlobalConfig::FREE_PLAY_BALANCE_JSP_PATH : GlobalConfig::BALANCE_JSP_PATH,
               kBalance);
    loader.start();
    Debug::log("SUMMARY: loading what was missed");
}

void ReconnectSummary::arrived() {
    if (!inFlight) {
        return;
    }
    inFlight = false;
    // `seen` is filled here: load sets inFlight only with a snapshot present, and nothing clears
    // it during a load.
    const MissedGamesSummary::Before before = *seen;
    seen.reset();
    const pugi::xml_document* results = loader.getXml(kResults);
    // Read into a separate list first, so that a bad answer leaves the strip's own results
    // untouched.
    RecentResults reloaded;
    if (results != nullptr) {
        reloaded.load(*results);
    }
    // The casino's results only grow: a list without any of the results seen (an error element
    // in place of the list) is no answer either.
    if (results == nullptr || (reloaded.entries().empty() && !before.results.empty())) {
        loader.removeAll();
        // With kRetries 2 the results are asked for at most three times in a row: the count goes
        // 2, 1, 0, and the next failure gives up with `seen` left empty, so the next return takes
        // a new snapshot.
        if (retriesLeft > 0) {
            --retriesLeft;
            seen = before;  // compared with again when the results come
            retryTimer.start();
            Debug::log("SUMMARY: asks for the results again");
        }
        return;
    }
    MissedGamesSummary::After after;
    after.results = reloaded.entries();
    if (const pugi::xml_document* history = loader.getXml(kGameHistory)) {
        after.history = GameHistoryEntries::read(*history).items;
    }
    const pugi::xml_document* balance = loader.getXml(kBalance);
    // Falling back to the old balance makes a failed document look like an unchanged balance.
    after.balance = balance != nullptr ? balance->document_element().child(kBalance).text().get() : before.balance;
    // Must come before removeAll, since `results` points to a document got from the loader.
    strip.replaceHistory(*results);
    loader.removeAll();

    const MissedGames summary = MissedGamesSummary::make(before, after);
    if (summary.empty()) {
        Debug::log("SUMMARY: nothing missed");
        return;
    }
    // An unset `held` counts as nothing holding the panel. The snapshot is stored with the summary
    // because keepWhatWasSeen goes back to it.
    if (held && held()) {
        Debug::log("SUMMARY: waits for the popup to close");
        waiting = Waiting{before, summary};
        return;
    }
    // An older waiting summary is dropped, as this one was compared with the same snapshot and
    // already includes it.
    waiting.reset();
    present(summary);
}

void ReconnectSummary::released() {
    if (!waiting) {
        return;
    }
    // A popup that replaces another closes the old one first: the next turn finds the new one up.
    scheduler.callLater(lifetime.token(), [this] {
        // Everything is checked again because a turn has passed: the summary may be gone, another
        // popup may be up, or a load may be running whose own summary will include this one.
        if (waiting && !inFlight && !(held && held())) {
            const MissedGames summary = std::move(waiting->summary);
            waiting.reset();
            present(summary);
        }
    });
}

void ReconnectSummary::present(const MissedGames& summary) {
    panel.show(summary);
    shownAtMs = scheduler.nowMs();
    // Restarted so that a summary replacing one still on show gets its full kShownMs.
    closeTimer.stop();
    closeTimer.start();
    if (onShown) {
        onShown(summary);
    }
}

void ReconnectSummary::bettingOpened() {
    // A panel shown at 10000 ms stays when betting opens at 12000, as 2000 is below kReadMs, but
    // closes at an opening from 13000 on; otherwise the timer closes it at 18000.
    if (closeTimer.running() && scheduler.nowMs() - shownAtMs >= kReadMs) {
        closeTimer.stop();
        panel.close();
    }
}

}  // namespace roulette
