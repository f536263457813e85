/*
 * Shows a table's total bet limits on a small plate and, on request, the limits of each bet type
 * in a list beside it. The constructor only creates the named parts; initialize() then fills in
 * the texts from the table name, the language and State, and places the list. The first tap makes
 * buildList() read TableConfig and create the rows, and later taps only switch visibility.
 * initialize() has to come before the first tap, because it creates the list's background shape
 * that buildList() redraws.
 */
#include "tables/TableLimits.h"

#include "display/ShapeClip.h"
#include "display/TextField.h"
#include "stores/State.h"
#include "stores/TableConfig.h"
#include "tables/PanelArt.h"
#include "tables/TableLimitRows.h"
#include "ui/Language.h"
#include "utilities/GlobalConfig.h"
#include "utilities/Utils.h"

#include <QColor>

namespace roulette {

namespace {

// The alpha of 235 out of 255 lets a little of what lies behind show through.
const QColor kPlate(0xf2, 0xe6, 0xc4, 235);
constexpr double kColumns[] = {2, 120, 180, 240};  // bet, min, max, payout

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

// One line of the list: four texts `bet`, `min`, `max` and `payout`.
Clip* listRow(const QString& bet, const QString& min, const QString& max, const QString& payout) {
    auto* row = new Clip;
    // Names, values and kColumns are matched by index, so all three must keep the same order.
    const char* names[] = {"bet", "min", "max", "payout"};
    const QString* values[] = {&bet, &min, &max, &payout};
    for (int i = 0; i < 4; ++i) {
        auto* field = new TextField(*values[i], blackBold(10));
        field->setX(kColumns[i]);
        row->addChild(QString::fromLatin1(names[i]), field);
    }
    return row;
}

}  // namespace

TableLimits::TableLimits(Platform& platform, QGraphicsItem* parent) : Clip(parent) {
    (void)platform;
    auto* bg = addChild(QStringLiteral("bg"), new Clip);
    bg->addChild(QStringLiteral("art"), PanelArt::plate(QRectF(0, 0, kWidth, kHeight), kPlate, 6));
    // These labels start without text or position; initialize() finds them again by these names.
    for (const char* name : {"titleLbl", "minLbl", "maxLbl", "min", "max"}) {
        addChild(QString::fromLatin1(name), PanelArt::label(blackBold(10)));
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
    auto* bg = child<Clip>(QStringLiteral("bg"));
    auto* listBg = popup->child<Clip>(QStringLiteral("bg"));
    // The plate is added only once, so a repeated call keeps the one already there, including the
    // taller shape buildList() gives it.
    if (listBg->childItems().isEmpty()) {
        listBg->addChild(QStringLiteral("art"), PanelArt::plate(QRectF(0, 0, kListWidth, kRowStep), kPlate, 6));
    }
    // The list's right edge one unit left of the plate, level with its top.
    const QRectF plate = bg->bounds();
    const QRectF list = listBg->bounds();
    // Subtracting the list's own right and top edges allows for bounds that do not start at 0.
    // With the plate's left at 0 and the list's right at 300, x becomes -301.
    popup->setPos(plate.left() - 1 - list.right(), plate.top() - list.top());

    auto* title = child<TextField>(QStringLiteral("titleLbl"));
    title->setFormat(blackBold(9));
    title->setText(text(GlobalConfig::TABLE_NAME).toUpper());
    title->setPos(6, 4);
    child<TextField>(QStringLiteral("minLbl"))->setText(languageText("min") + u':');
    child<TextField>(QStringLiteral("maxLbl"))->setText(languageText("max") + u':');
    child<TextField>(QStringLiteral("minLbl"))->setPos(6, 20);
    child<TextField>(QStringLiteral("maxLbl"))->setPos(6, 36);

    const State& state = State::getInstance();
    const std::string sign = TableLimitRows::currencySign(state.getProperty("currency_code"));
    auto* min = child<TextField>(QStringLiteral("min"));
    auto* max = child<TextField>(QStringLiteral("max"));
    // These two limits come from State, while the rows of the list take theirs from TableConfig.
    min->setText(text(TableLimitRows::limitText(sign, state.getPropertyAsNumber("table_bet_min_limit"))));
    max->setText(text(TableLimitRows::limitText(sign, state.getPropertyAsNumber("table_bet_max_limit"))));
    min->setPos(50, 20);
    max->setPos(50, 36);
}

void TableLimits::showAllLimits() {
    // The first tap returns before the toggle, which would hide the list that buildList() has just
    // made visible.
    if (!built) {
        buildList();
        return;
    }
    popup->setVisible(!popup->isVisible());
}

void TableLimits::buildList() {
    auto* header = popup->addChild(QStringLiteral("header"), listRow(languageText("betlabel"), languageText("min"),
                                                                     languageText("max"), languageText("payout")));
    header->setPos(2, 1);
    // Measured rather than fixed, because the header's height depends on its text; the background
    // below needs it.
    const double headerHeight = header->height();
    const TableConfig& config = TableConfig::getInstance();
    int index = 0;
    for (const TableLimitRow& limit : TableLimitRows::ALL_LIMITS) {
        auto* row = popup->addChild(
            QStringLiteral("row%1").arg(index),
            listRow(languageText(limit.betType), text(Utils::formatBalance(config.getPropertyAsNumber(limit.minKey))),
                    text(Utils::formatBalance(config.getPropertyAsNumber(limit.maxKey))),
                    QString::number(limit.payout)));
        // The header sits at y = 1, so row 0 lands at 1 + 0 + 18 = 19 and row 12 at 1 + 216 + 18 =
        // 235.
        row->setPos(2, header->y() + index * kRowStep + kRowStep);
        ++index;
    }
    auto* listBg = popup->child<Clip>(QStringLiteral("bg"));
    if (auto* art = listBg->child<ShapeClip>(QStringLiteral("art"))) {
        // The shape from initialize() is only one row high, so it is cleared and drawn again for
        // the header plus 13 * 18 = 234 units of rows.
        art->clear();
        QPainterPath area;
        area.addRoundedRect(QRectF(0, 0, kListWidth, headerHeight + TableLimitRows::kRowCount * kRowStep), 6, 6);
        art->addPath(area, QBrush(kPlate), QPen(QColor(0xd4, 0xaf, 0x37), 1.5));
    }
    popup->setVisible(true);
    // From here on a tap toggles the list instead of building a second set of rows under the same
    // names.
    built = true;
}

}  // namespace roulette
