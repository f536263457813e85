/*
 * Feeds the HTTP transport's round-trip times into the status figures and the figures into a task
 * bar indicator. The constructor sets up the timing; show() comes later, once a bar and a channel
 * exist.
 */
#include "app/ConnectionWatch.h"

#include "games/ConnectionIndicator.h"
#include "games/MobileTaskBar.h"
#include "net/SocketManager.h"

namespace roulette {

ConnectionWatch::ConnectionWatch(Platform& given)
    : http(given.http, given.scheduler),
      services{given.scheduler, given.frames,    http,
               given.storage,   given.messenger, given.device,
               given.speech,    given.newSocket, given.newVideoConnection},
      figures(given.scheduler) {
    http.onRoundTrip = [this](Milliseconds roundTrip) { figures.roundTrip(roundTrip); };
}

void ConnectionWatch::show(SocketManager& channel, MobileTaskBar& bar, ToolTip& tips, double stageWidth) {
    // The pointer empties itself when the indicator is destroyed, so only a living indicator makes
    // a second call do nothing.
    if (shown) {
        return;
    }
    shown = bar.addChild(QString::fromLatin1(kIndicatorName), new ConnectionIndicator(figures));
    shown->useToolTip(&tips);
    shown->fitInto(bar, stageWidth);
    figures.onChanged = [this] {
        if (shown) {
            shown->refresh();
        }
    };
    figures.follow(channel);
}

ConnectionIndicator* ConnectionWatch::indicator() const {
    return shown.data();
}

}  // namespace roulette
