/*
 * Runs a window that loads the player's history anew each time it opens. `showHistory` puts a
 * loading note in the title and starts the request; `historyArrived` copies the document into
 * entries and builds a heading and one row per entry inside `historyMC`, the content of the scroll
 * pane. `close` drops the request and the rows, so nothing is kept between openings. The
 * constructor builds everything but the background, which `initialize` adds.
 */
#include "tables/MobileGameHistory.h"

#include "display/ShapeClip.h"
#include "display/TextField.h"
#include "platform/EventNames.h"
#include "platform/HttpTransport.h"
#include "platform/Platform.h"
#include "tables/GameHistoryEntries.h"
#include "tables/PanelArt.h"
#include "tables/ScrollPane.h"
#include "ui/Language.h"
#include "utilities/Config.h"
#include "utilities/Debug.h"
#include "utilities/GlobalConfig.h"

namespace roulette {

namespace {

constexpr double kPaneX = (MobileGameHistory::kWidth - MobileGameHistory::kPaneWidth) / 2;
constexpr double kPaneY = 62;
// With the widths below, the columns span 4 to 224, 230 to 334 and 340 to 436, so a gap of 6
// separates them.
constexpr double kColumns[] = {4, 230, 340};  // time, bet, win
constexpr double kColumnWidths[] = {220, 104, 96};

QString languageText(const char* key) {
    return QString::fromStdString(Language::getInstance().getProperty(key));
}

// A row of three texts `time`, `bet` and `win` on a plate.
Clip* historyRow(const QString& name, const QString& time, const QString& bet, const QString& win, bool heading) {
    auto* row = new Clip;
    row->setName(name);
    row->addChild(QStringLiteral("bg"),
                  PanelArt::plate(QRectF(0, 0, MobileGameHistory::kPaneWidth, MobileGameHistory::kRowHeight),
                                  heading ? QColor(0x5a, 0x46, 0x14) : QColor(0x20, 0x2a, 0x38), 4));
    const char* names[] = {"time", "bet", "win"};
    // These point at the parameters, which outlive the loop, so the texts are not copied into the
    // array.
    const QString* values[] = {&time, &bet, &win};
    for (int i = 0; i < 3; ++i) {
        TextFormat format;
        format.size = 14;
        format.bold = heading;
        format.color = 0xFFFFFF;
        // The two amounts align right so that their last digits stand under each other from row to
        // row.
        format.align = i == 0 ? TextAlign::Left : TextAlign::Right;
        auto* field = new TextField(*values[i], format);
        field->setFieldWidth(kColumnWidths[i]);
        field->setPos(kColumns[i], 1);
        row->addChild(QString::fromLatin1(names[i]), field);
    }
    row->setMouseEnabled(false);
    return row;
}

}  // namespace

MobileGameHistory::MobileGameHistory(Platform& platform, QGraphicsItem* parent)
    : Clip(parent), loader("gamehistory", platform.http, platform.scheduler) {
    addChild(QStringLiteral("bg"), new Clip);
    titleTxt = addChild(QStringLiteral("titleTxt"), PanelArt::windowTitle());
    historyContent =
        addChild(QStringLiteral("historyContent"), new ScrollPane(platform.frames, kPaneWidth, kPaneHeight));
    historyContent->setPos(kPaneX, kPaneY);
    // This container stays the pane's content for the life of the window; later only its children
    // are replaced.
    historyMC = new Clip;
    historyMC->setName(QStringLiteral("historyMC"));
    historyContent->setContent(historyMC);
    closeBtn = addChild(QStringLiteral("closeBtn"), PanelArt::closeButton());
    closeBtn->setPos(kWidth - PanelArt::kCloseSize - 12, 12);
    closeBtn->onTap = [this](Clip&) { close(); };

    loader.addEventListener(
        events::kComplete, [this](const EventParams&) { historyArrived(); }, lifetime.token());
    setPos((GlobalConfig::STAGE_WIDTH - kWidth) / 2, (GlobalConfig::STAGE_HEIGHT - kHeight) / 2);
}

void MobileGameHistory::initialize() {
    PanelArt::windowBackground(*this, QStringLiteral("MGameHistoryBG"), kWidth, kHeight);
}

std::string MobileGameHistory::address() const {
    // The user id is encoded because it becomes a query value, where a character such as "&" would
    // otherwise end it.
    return GlobalConfig::SERVER_PATH + Config::MOBILE_GAME_HISTORY_PATH +
           "?user_id=" + urlEncode(GlobalConfig::USER_ID);
}

void MobileGameHistory::showHistory() {
    titleTxt->setText(languageText("historytitle") + QStringLiteral(" (loading...)"));
    setVisible(true);
    historyContent->takeGestures();
    // Reopening while an earlier request is still pending must not leave two entries named
    // "history" in the loader.
    loader.removeAll();
    loader.add(address(), "history", RequestType::Xml);
    loader.start();
    Debug::log("HISTORY URL: " + address());
}

void MobileGameHistory::close() {
    setVisible(false);
    // The request is dropped along with the rows, so that a late answer does not fill the window
    // after it was closed.
    loader.removeAll();
    clearRows();
}

void MobileGameHistory::clearRows() {
    // `childItems` returns a list of its own, so removing children inside the loop does not
    // disturb the iteration.
    for (QGraphicsItem* row : historyMC->childItems()) {
        historyMC->removeChild(row);
    }
    historyContent->setScrollY(0);
}

void MobileGameHistory::historyArrived() {
    const pugi::xml_document* document = loader.getXml("history");
    if (document == nullptr) {
        return;
    }
    // The entries are copied out before the loader is emptied, since `document` points to
    // something the loader holds and is not used after that.
    const GameHistoryEntries entries = GameHistoryEntries::read(*document);
    loader.removeAll();  // the rows are built once per opening
    clearRows();
    titleTxt->setText(languageText("historytitle") + QStringLiteral(" (") + QString::fromStdString(entries.currency) +
                      u')');
    historyMC->addChild(QStringLiteral("GameHistoryTitleRow"),
                        historyRow(QStringLiteral("GameHistoryTitleRow"), languageText("time"), languageText("bet"),
                                   languageText("win"), true));
    int n = 0;
    for (const GameHistoryEntry& item : entries.items) {
        // Counting starts at 1 because the heading occupies the top position: the first entry sits
        // one row height plus one gap down, the second twice that.
        ++n;
        auto* row = historyRow(QStringLiteral("GameHistoryRow"), QString::fromStdString(item.time),
                               QString::fromStdString(item.bet), QString::fromStdString(item.win), false);
        row->setY(n * (kRowHeight + kRowGap));
        historyMC->addChild(QStringLiteral("GameHistoryRow"), row);
    }
    // Comes after the last row is added, because the height of the content is only final then.
    historyContent->refreshPane();
}

}  // namespace roulette
