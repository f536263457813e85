// The shell's windows and panels that step aside: the information windows close when betting
// closes, the two-finger tap hides and shows the side items as the table in front has them,
// and LOGOUT asks before it ends the session.
#include "app/RouletteMobile.h"

#include "app/MobileFavourites.h"
#include "app/QuestionWindow.h"
#include "games/BetSpots.h"
#include "games/MobileTaskBar.h"
#include "tables/History.h"
#include "tables/MobileGameHistory.h"
#include "tables/MobileHelp.h"
#include "tables/MobileStatistics.h"
#include "tables/TableLimits.h"
#include "ui/BuiltInText.h"
#include "ui/PopupWindow.h"

#include <string>
#include <string_view>

namespace roulette {

void RouletteMobile::closeInformationWindows() {
    if (helpMC->isVisible()) {
        helpMC->close();
    }
    if (gameHistoryMC->isVisible()) {
        gameHistoryMC->close();
    }
    if (statisticsMC != nullptr && statisticsMC->isVisible()) {
        statisticsMC->close();
    }
    if (favouritesMC != nullptr && favouritesMC->isVisible()) {
        favouritesMC->close();
    }
}

void RouletteMobile::twoFingerTap() {
    sideItemsHidden = !sideItemsHidden;
    showSideItems();
}

void RouletteMobile::showSideItems() {
    const bool overMainTable = !panelShowing && !betSpotsZoomInMC->isVisible();
    historyMC->setVisible(!sideItemsHidden && overMainTable);
    tableLimitsMC->setVisible(!sideItemsHidden && overMainTable);
    taskBarMC->showButtons(!sideItemsHidden);
}

void RouletteMobile::logoutTouched() {
    if (logoutRequested) {
        return;  // already on its way out
    }
    if (logoutQuestionMC == nullptr) {
        logoutQuestionMC = new QuestionWindow;
        logoutQuestionMC->setName(QStringLiteral("logoutQuestionMC"));
        stageRoot->addChild(logoutQuestionMC->name(), logoutQuestionMC);
        logoutQuestionMC->stackBefore(popupMC);  // a message that comes meanwhile is read first
    }
    logoutQuestionMC->ask(textOr("logouttitle", "LOGOUT"),
                          textOr("logoutquestion", "Do you want to log out? This ends your session at the table."),
                          textOr("yes", "YES"), textOr("no", "NO"), [this] { logOut(); });
}

}  // namespace roulette
