/*
 * Requests the player's game history on opening and turns the document into rows inside a scroll
 * pane. showHistory() starts the load, the loader's complete event leads to historyArrived(), and
 * that builds a heading row and one row per entry from the helpers at the top. The heading and the
 * game rows take their positions from the same column constants, which keeps them aligned. close()
 * drops the request and the rows, so nothing is kept between openings.
 */
#include "tables/MobileGameHistory.h"

#include "display/ShapeClip.h"
#include "display/TextField.h"
#include "platform/EventNames.h"
#include "platform/HttpTransport.h"
#include "platform/Platform.h"
#include "tables/GameHistoryEntries.h"
#include "tables/InfoPanelTexts.h"
#include "tables/PanelArt.h"
#include "tables/ScrollPane.h"
#include "ui/Language.h"
#include "utilities/Config.h"
#include "utilities/Debug.h"
#include "utilities/GlobalConfig.h"
#include "utilities/WheelColours.h"

#include <QPainterPath>

namespace roulette {

namespace {

// Centres the pane: (480 - 440) / 2 leaves 20 on either side. From 62 down, its height of 718 ends
// at 780, 20 above the window's bottom edge.
constexpr double kPaneX = (MobileGameHistory::kWidth - MobileGameHistory::kPaneWidth) / 2;
constexpr double kPaneY = 62;

// A column of the rows: where it starts, its width and how its texts align in it.
struct HistoryColumn {
    const char* name;
    double x;
    double width;
    TextAlign align;
};
// The columns leave 2 between neighbours, as in 4 + 84 = 88 with the next one at 90, and the last
// ends at 354 + 82 = 436 of the row's 440. Widening one means moving those to its right.
constexpr HistoryColumn kTime{"time", 4, 84, TextAlign::Left};
constexpr HistoryColumn kGame{"game", 90, 106, TextAlign::Left};
constexpr HistoryColumn kNumber{"number", 198, 74, TextAlign::Left};
constexpr HistoryColumn kStake{"bet", 274, 78, TextAlign::Right};
constexpr HistoryColumn kPayout{"win", 354, 82, TextAlign::Right};
constexpr double kDiscSize = 28;
constexpr double kTextSize = 14;
constexpr double kDaySize = 12;
constexpr std::uint32_t kQuiet = 0xb8c0cc;  // the day and the word for a cancelled game

QString languageText(const char* key) {
    return QString::fromStdString(Language::getInstance().getProperty(key));
}

QString text(const std::string& value) {
    return QString::fromStdString(value);
}

TextFormat cellFormat(double size, bool bold, TextAlign align, std::uint32_t color = 0xFFFFFF) {
    TextFormat format;
    format.size = size;
    format.bold = bold;
    format.color = color;
    format.align = align;
    return format;
}

// A text in `column` of `row`, `y` from the row's top (or centred in the row when negative).
TextField* addCell(Clip& row, const char* name, const QString& value, const HistoryColumn& column,
                   const TextFormat& format, double y = -1) {
    // The width is set before the height is read for centring. A field 20 high goes to y = (36 -
    // 20) / 2 = 8. Since a negative y means centring, a text can't be placed above the row's top
    // this way.
    auto* field = new TextField(value, format);
    field->setFieldWidth(column.width);
    field->setPos(column.x, y >= 0 ? y : (MobileGameHistory::kRowHeight - field->height()) / 2);
    row.addChild(QString::fromLatin1(name), field);
    return field;
}

Clip* rowPlate(const QString& name, bool heading) {
    auto* row = new Clip;
    row->setName(name);
    row->addChild(QStringLiteral("bg"),
                  PanelArt::plate(QRectF(0, 0, MobileGameHistory::kPaneWidth, MobileGameHistory::kRowHeight),
                                  heading ? QColor(0x5a, 0x46, 0x14) : QColor(0x20, 0x2a, 0x38), 4));
    row->setMouseEnabled(false);
    return row;
}

// The pocket's colour of a winning number.
QColor pocketColour(int number) {
    // Zero is handled before isRed is asked, because the line below knows only red and black and
    // would give it one of those two.
    if (number == 0) {
        return {0x1a, 0x8a, 0x3c};
    }
    return WheelColours::isRed(number) ? QColor(0xc8, 0x1e, 0x2c) : QColor(0x10, 0x10, 0x10);
}

// The winning number on a disc of its pocket's colour (`disc`, `number`), or the word for a
// cancelled game; nothing where the server named no number.
void addWinningNumber(Clip& row, const GameHistoryEntry& item) {
    // The condition tests whether a number is present, not its value, so a winning 0 gets its disc
    // like any other number. The cancelled word is reached only when there is no number.
    if (const std::optional<int> number = item.winningNumber()) {
        // A disc of 28 in a row of 36 starts 4 from the top, which leaves the same 4 below it.
        const double top = (MobileGameHistory::kRowHeight - kDiscSize) / 2;
        auto* disc = new ShapeClip;
        QPainterPath circle;
        circle.addEllipse(QRectF(kNumber.x, top, kDiscSize, kDiscSize));
        disc->addPath(circle, QBrush(pocketColour(*number)), QPen(QColor(0xd4, 0xaf, 0x37), 1));
        row.addChild(QStringLiteral("disc"), disc);
        // A column as narrow as the disc replaces kNumber here, so centring puts the digits in the
        // middle of the disc and not in the middle of the 74 wide column.
        addCell(row, "number", QString::number(*number), {"number", kNumber.x, kDiscSize, TextAlign::Center},
                cellFormat(kTextSize - 1, true, TextAlign::Center));
    } else if (item.cancelled()) {
        addCell(row, "number", text(InfoPanelTexts::get("historycancelled")), kNumber,
                cellFormat(kTextSize, false, TextAlign::Left, kQuiet));
    }
}

Clip* headingRow() {
    auto* row = rowPlate(QStringLiteral("GameHistoryTitleRow"), true);
    addCell(*row, kTime.name, languageText("time"), kTime, cellFormat(kTextSize, true, kTime.align));
    addCell(*row, kGame.name, text(InfoPanelTexts::get("historygame")), kGame,
            cellFormat(kTextSize, true, kGame.align));
    addCell(*row, kNumber.name, languageText("resultheading"), kNumber, cellFormat(kTextSize, true, kNumber.align));
    addCell(*row, kStake.name, languageText("stake"), kStake, cellFormat(kTextSize, true, kStake.align));
    addCell(*row, kPayout.name, text(InfoPanelTexts::get("historypayout")), kPayout,
            cellFormat(kTextSize, true, kPayout.align));
    return row;
}

// One game: its time of day over its day, the game, the winning number, the stake and the payout.
Clip* gameRow(const GameHistoryEntry& item) {
    // The time sits at the row's top and the day at its bottom, both in the time column. The other
    // texts are centred in the row's height.
    auto* row = rowPlate(QStringLiteral("GameHistoryRow"), false);
    addCell(*row, kTime.name, text(item.timeOfDay()), kTime, cellFormat(kTextSize, false, kTime.align), 0);
    auto* day = addCell(*row, "day", text(item.day()), kTime, cellFormat(kDaySize, false, kTime.align, kQuiet));
    // addCell has centred the day by default; it is moved once its height is known, so that its
    // lower edge meets the row's.
    day->setY(MobileGameHistory::kRowHeight - day->height());
    addCell(*row, kGame.name, text(item.shownGame()), kGame, cellFormat(kTextSize, false, kGame.align));
    addWinningNumber(*row, item);
    addCell(*row, kStake.name, text(item.bet), kStake, cellFormat(kTextSize, false, kStake.align));
    addCell(*row, kPayout.name, text(item.win), kPayout, cellFormat(kTextSize, true, kPayout.align));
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
    historyMC = new Clip;
    historyMC->setName(QStringLiteral("historyMC"));
    historyContent->setContent(historyMC);
    closeBtn = addChild(QStringLiteral("closeBtn"), PanelArt::closeButton());
    closeBtn->setPos(kWidth - PanelArt::kCloseSize - 12, 12);
    closeBtn->onTap = [this](Clip&) { close(); };

    // The listener captures this and is registered with the lifetime's token. The lifetime is the
    // last member declared, so it is destroyed before the loader and the other members.
    loader.addEventListener(
        events::kComplete, [this](const EventParams&) { historyArrived(); }, lifetime.token());
    setPos((GlobalConfig::STAGE_WIDTH - kWidth) / 2, (GlobalConfig::STAGE_HEIGHT - kHeight) / 2);
}

void MobileGameHistory::initialize() {
    PanelArt::windowBackground(*this, QStringLiteral("MGameHistoryBG"), kWidth, kHeight);
}

std::string MobileGameHistory::address() const {
    // The id is encoded because a character such as & or = in it would otherwise change the query.
    return GlobalConfig::SERVER_PATH + Config::MOBILE_GAME_HISTORY_PATH +
           "?user_id=" + urlEncode(GlobalConfig::USER_ID);
}

void MobileGameHistory::showHistory() {
    titleTxt->setText(languageText("historytitle") + QStringLiteral(" (loading...)"));
    setVisible(true);
    historyContent->takeGestures();
    // Emptying the loader first means that opening the window again during a load leaves just the
    // new request under "history".
    loader.removeAll();
    loader.add(address(), "history", RequestType::Xml);
    loader.start();
    Debug::log("HISTORY URL: " + address());
}

void MobileGameHistory::close() {
    setVisible(false);
    // The request goes before the rows, and historyArrived() returns early when the loader has no
    // document for it.
    loader.removeAll();
    clearRows();
}

void MobileGameHistory::clearRows() {
    // childItems() returns a list of its own, so removing children inside the loop doesn't disturb
    // the iteration.
    for (QGraphicsItem* row : historyMC->childItems()) {
        historyMC->removeChild(row);
    }
    historyContent->setScrollY(0);
}

void MobileGameHistory::historyArrived() {
    // Without a document the loading title and the present content stay as they are.
    const pugi::xml_document* document = loader.getXml("history");
    if (document == nullptr) {
        return;
    }
    // The entries are read out before removeAll(), since the document belongs to the loader and
    // the pointer must not be used after that call.
    const GameHistoryEntries entries = GameHistoryEntries::read(*document);
    loader.removeAll();  // the rows are built once per opening
    // Rows may still be there if the window was opened again without close(), and they would
    // otherwise lie under the new ones.
    clearRows();
    titleTxt->setText(languageText("historytitle") + QStringLiteral(" (") + QString::fromStdString(entries.currency) +
                      u')');
    historyMC->addChild(QStringLiteral("GameHistoryTitleRow"), headingRow());
    int n = 0;
    for (const GameHistoryEntry& item : entries.items) {
        ++n;
        auto* row = gameRow(item);
        // The heading keeps y = 0 and n starts at 1, so with a step of 36 + 4 the first game lies
        // at 40, the second at 80. An empty history shows just the heading.
        row->setY(n * (kRowHeight + kRowGap));
        historyMC->addChild(QStringLiteral("GameHistoryRow"), row);
    }
    // Comes after the last row, when the content has its final height.
    historyContent->refreshPane();
}

}  // namespace roulette
