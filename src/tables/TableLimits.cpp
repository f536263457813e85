/*
 * Shows the table's total bet limits on a small plate and, at a tap, a list of the limits and
 * payout of each bet type. The constructor lays out parts without text; initialize() fills the
 * plate from Language, State and GlobalConfig, while TableConfig is read when the first tap builds
 * the list. initialize() has to run before that tap, since it adds the art that buildList()
 * redraws at full height. Building, tapping again and setListRoom() all go through placeList(),
 * which works from the current bounds of both plates.
 */
#include "tables/TableLimits.h"

#include "display/ShapeClip.h"
#include "display/TextField.h"
#include "stores/State.h"
#include "stores/TableConfig.h"
#include "tables/InfoPanelTexts.h"
#include "tables/PanelArt.h"
#include "tables/TableLimitRows.h"
#include "ui/Language.h"
#include "utilities/GlobalConfig.h"
#include "utilities/Utils.h"

#include <QColor>

#include <algorithm>

namespace roulette {

namespace {

// Both plates are opaque: the list lies over the betting table, whose numbers must not show
// through its rows.
const QColor kPlate(0xf2, 0xe6, 0xc4);
const QColor kGold(0xd4, 0xaf, 0x37);
const QColor kHeadingLine(0x5a, 0x46, 0x14);

// A column of the list: where it starts, its width and how its texts align in it.
struct ListColumn {
    const char* name;
    double x;
    double width;
    TextAlign align;
};
// Each column starts where the one before it ends (6 + 104 = 110, 110 + 60 = 170, 170 + 66 = 236),
// so widening one means moving those after it. The last ends at 306, or 308 with the rows' own
// offset of 2, which has to stay within kListWidth (312).
constexpr ListColumn kColumns[] = {
    {"bet", 6, 104, TextAlign::Left},
    {"min", 110, 60, TextAlign::Right},
    {"max", 170, 66, TextAlign::Right},
    {"payout", 236, 70, TextAlign::Right},
};

TextFormat blackBold(double size) {
    TextFormat format;
    format.bold = true;
    format.size = size;
    format.color = 0x000000;
    return format;
}

QString text(const std::string& value) {
    return QString::fromStdString(value);
}

QString languageText(const char* key) {
    return text(Language::getInstance().getProperty(key));
}

// One line of the list: four texts `bet`, `min`, `max` and `payout`, each in its column.
Clip* listRow(const QString& bet, const QString& min, const QString& max, const QString& payout) {
    auto* row = new Clip;
    // One index picks both the text and its column, so this order has to match kColumns.
    const QString* values[] = {&bet, &min, &max, &payout};
    for (int i = 0; i < 4; ++i) {
        TextFormat format = blackBold(TableLimits::kTextSize);
        format.align = kColumns[i].align;
        auto* field = new TextField(*values[i], format);
        field->setFieldWidth(kColumns[i].width);
        field->setX(kColumns[i].x);
        row->addChild(QString::fromLatin1(kColumns[i].name), field);
    }
    return row;
}

}  // namespace

TableLimits::TableLimits(Platform& platform, QGraphicsItem* parent) : Clip(parent) {
    (void)platform;
    auto* bg = addChild(QStringLiteral("bg"), new Clip);
    bg->addChild(QStringLiteral("art"), PanelArt::plate(QRectF(0, 0, kWidth, kHeight), kPlate, 6));
    for (const char* name : {"titleLbl", "minLbl", "maxLbl", "min", "max"}) {
        addChild(QString::fromLatin1(name), PanelArt::label(blackBold(kTitleSize)));
    }
    popup = addChild(QStringLiteral("limitsPopupMC"), new Clip);
    popup->addChild(QStringLiteral("bg"), new Clip);
    popup->setVisible(false);

    setButtonMode(true);
    setMouseChildren(false);
    onTap = [this](Clip&) { showAllLimits(); };
    // Its place on the stage until the shell moves it: on the right edge, below the results strip.
    setPos(GlobalConfig::STAGE_WIDTH - kWidth - 4, 264);
}

void TableLimits::initialize() {
    auto* listBg = popup->child<Clip>(QStringLiteral("bg"));
    // Added once, so a repeated initialize() does not lay a second plate over a list already
    // drawn. One row high for now, it gives placeList() bounds to work with until buildList()
    // knows the full height.
    if (listBg->childItems().isEmpty()) {
        listBg->addChild(QStringLiteral("art"), PanelArt::plate(QRectF(0, 0, kListWidth, kRowStep), kPlate, 6));
    }
    placeList();

    auto* title = child<TextField>(QStringLiteral("titleLbl"));
    title->setFormat(blackBold(kTitleSize));
    title->setText(text(GlobalConfig::TABLE_NAME).toUpper());
    title->setPos(6, 3);
    child<TextField>(QStringLiteral("minLbl"))->setText(languageText("min") + u':');
    child<TextField>(QStringLiteral("maxLbl"))->setText(languageText("max") + u':');
    child<TextField>(QStringLiteral("minLbl"))->setPos(6, 20);
    child<TextField>(QStringLiteral("maxLbl"))->setPos(6, 37);

    const State& state = State::getInstance();
    const std::string sign = TableLimitRows::currencySign(state.getProperty("currency_code"));
    auto* min = child<TextField>(QStringLiteral("min"));
    auto* max = child<TextField>(QStringLiteral("max"));
    min->setText(text(TableLimitRows::limitText(sign, state.getPropertyAsNumber("table_bet_min_limit"))));
    max->setText(text(TableLimitRows::limitText(sign, state.getPropertyAsNumber("table_bet_max_limit"))));
    min->setPos(50, 20);
    max->setPos(50, 37);
}

void TableLimits::showAllLimits() {
    // buildList() shows the list itself, so the first tap must return here; going on to the toggle
    // below would hide it again at once.
    if (!built) {
        buildList();
        return;
    }
    // The panel may have been moved or scaled since the list was last placed.
    placeList();
    popup->setVisible(!popup->isVisible());
}

void TableLimits::setListRoom(const QRectF& area) {
    listRoom = area;
    placeList();
}

// Works in two spaces: the wanted place is found in the panel's units, mapped to the parent's
// units to be held inside the room, and mapped back, because the popup's position counts in the
// panel's units. That keeps the result right when the panel is scaled.
void TableLimits::placeList() {
    // Left of the plate, one unit apart and level with its top, in the panel's units.
    const QRectF plate = child<Clip>(QStringLiteral("bg"))->bounds();
    const QRectF list = popup->child<Clip>(QStringLiteral("bg"))->bounds();
    const QPointF preferred(plate.left() - 1 - list.right(), plate.top() - list.top());
    // The same on the stage (the panel's parent), pushed inside its room where it runs past an edge.
    const QRectF stage(0, 0, GlobalConfig::STAGE_WIDTH, GlobalConfig::STAGE_HEIGHT);
    // The room is cut to the stage first, so an area reaching past the stage cannot let the list
    // leave it.
    const QRectF room = (listRoom.isEmpty() ? stage : listRoom & stage)
                            .adjusted(kStageMargin, kStageMargin, -kStageMargin, -kStageMargin);
    const QRectF drawn = mapRectToParent(list.translated(preferred));
    // The shift is 0 when the list fits. With a room from 4 to 396, a list from 100 to 410 moves
    // by max(-96, -14) = -14, and one from -10 to 300 by max(14, 0) = 14. The outer max lets the
    // left and top edges win when the list is larger than its room.
    const double dx = std::max(room.left() - drawn.left(), std::min(0.0, room.right() - drawn.right()));
    const double dy = std::max(room.top() - drawn.top(), std::min(0.0, room.bottom() - drawn.bottom()));
    const QPointF topLeft = mapFromParent(drawn.topLeft() + QPointF(dx, dy));
    // The plate's bounds need not start at the popup's origin, so their offset is taken off again.
    popup->setPos(topLeft - list.topLeft());
}

// Runs once, at the first tap; `built` then sends later taps to the toggle.
void TableLimits::buildList() {
    auto* header = popup->addChild(QStringLiteral("header"), listRow(languageText("betlabel"), languageText("min"),
                                                                     languageText("max"), languageText("payout")));
    header->setPos(2, 1);
    const TableConfig& config = TableConfig::getInstance();
    int index = 0;
    for (const TableLimitRow& limit : TableLimitRows::ALL_LIMITS) {
        auto* row = popup->addChild(
            QStringLiteral("row%1").arg(index),
            listRow(languageText(limit.betType), text(Utils::formatBalance(config.getPropertyAsNumber(limit.minKey))),
                    text(Utils::formatBalance(config.getPropertyAsNumber(limit.maxKey))),
                    text(InfoPanelTexts::payout(limit.payout))));
        // The heading takes the first row's place: with the header at y 1, row 0 lies at 21 and
        // row 12 at 261.
        row->setPos(2, header->y() + index * kRowStep + kRowStep);
        ++index;
    }
    auto* listBg = popup->child<Clip>(QStringLiteral("bg"));
    if (auto* art = listBg->child<ShapeClip>(QStringLiteral("art"))) {
        art->clear();
        // Thirteen rows and the heading give 1 + 14 * 20 + 2 = 283.
        const double height = header->y() + (TableLimitRows::kRowCount + 1) * kRowStep + 2;
        QPainterPath area;
        area.addRoundedRect(QRectF(0, 0, kListWidth, height), 6, 6);
        art->addPath(area, QBrush(kPlate), QPen(kGold, 1.5));
        // A rule under the heading.
        QPainterPath rule;
        rule.addRect(QRectF(4, header->y() + kRowStep - 1, kListWidth - 8, 1));
        art->addPath(rule, QBrush(kHeadingLine));
    }
    // Only now does the plate have its full height, so a place found earlier for the one-row plate
    // could leave the lower rows off the stage.
    placeList();
    popup->setVisible(true);
    built = true;
}

}  // namespace roulette
