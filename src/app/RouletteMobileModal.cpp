// The shell's part of "one modal at a time": a popup that comes up closes every other window
// that is open (help, game history, statistics, favourites, the table limits' list, the
// summary after a return), so that no window's text shows through the popup's backdrop. A
// summary that arrives while a popup is up waits until it closes (RouletteMobileSummary.cpp).
#include "app/MobileFavourites.h"
#include "app/RouletteMobile.h"
#include "tables/MobileGameHistory.h"
#include "tables/MobileHelp.h"
#include "tables/MobileStatistics.h"
#include "tables/SummaryPanel.h"
#include "tables/TableLimits.h"
#include "ui/PopupWindow.h"

namespace roulette {

void RouletteMobile::putWindowsAsideForPopups() {
    popupMC->onShown = [this] {
        closeInformationWindows();
        if (summaryMC != nullptr && summaryMC->isVisible()) {
            summaryMC->close();
        }
        // The list's own toggle puts it away, so that the next tap on the plate shows it again.
        if (Clip* limits = tableLimitsMC->limitsPopup(); limits != nullptr && limits->isVisible()) {
            tableLimitsMC->showAllLimits();
        }
    };
}

}  // namespace roulette
