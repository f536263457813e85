// The shell's part of the summary after a return: it builds the summary's panel and controller
// and wires them to the game channel, the device and the observer.
#include "app/RouletteMobile.h"

#include "app/Observer.h"
#include "games/GameController.h"
#include "platform/Device.h"
#include "platform/EventNames.h"
#include "platform/Platform.h"
#include "tables/ReconnectSummary.h"
#include "tables/SummaryPanel.h"
#include "ui/PopupWindow.h"
#include "utilities/Features.h"

namespace roulette {

void RouletteMobile::wireReconnectSummary() {
    if (!Features::enabled(Feature::Summary)) {
        return;
    }
    summaryMC = new SummaryPanel;
    summaryMC->setName(QStringLiteral("summaryMC"));
    stageRoot->addChild(summaryMC->name(), summaryMC);
    summaryMC->stackBefore(popupMC);
    summary = std::make_unique<ReconnectSummary>(platform, *historyMC, *gameHistoryMC, *summaryMC);
    // One modal at a time: a summary that comes while a popup is up waits until it closes.
    summary->held = [this] { return popupMC->showing(); };
    popupMC->onClosed = [this] { summary->released(); };
    summary->onShown = [this](const MissedGames& missed) {
        Observer::getInstance().summary(missed);
        loadBalance();  // the task bar shows the balance the summary ends with
    };
    socket->addEventListener(
        events::kSocketOpen, [this](const EventParams&) { summary->channelOpened(); }, lifetime.token());
    // Where the shell listens for deactivation, the return to the foreground is a return too.
    Device& device = platform.device;
    if (device.isArm()) {
        device.onDeactivate = [this, before = std::move(device.onDeactivate)] {
            if (before) {
                before();
            }
            summary->wentToBackground();
        };
        device.onActivate = [this, before = std::move(device.onActivate)] {
            if (before) {
                before();
            }
            summary->cameToForeground();
        };
    }
}

}  // namespace roulette
