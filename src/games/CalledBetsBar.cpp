#include "games/CalledBetsBar.h"

#include "display/ShapeClip.h"
#include "display/TextField.h"
#include "games/NeighbourCountText.h"
#include "games/TableControls.h"
#include "tables/CalledBets.h"
#include "ui/Language.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>

namespace roulette {

namespace {

constexpr double kWide = CalledBetsBar::kColumnWidth;          // the bet buttons and the count row
constexpr double kNarrow = (kWide - CalledBetsBar::kGap) / 2;  // a digit, a pair, − and +
// The bet buttons of the row, narrower so that the count's label fits between − and + and the
// row stays clear of the panels beside the main table.
constexpr double kRowWide = 80;
// The count's two lines between − and + on the row, in a smaller type than in the column.
constexpr double kRowCountWide = 72;
constexpr double kRowCountSize = 10;
constexpr double kColumnCountSize = 12;
// The panel's buttons across its width within its rim, its halves, and its lists' cells.
constexpr double kPanelInner = CalledBetsBar::kPanelWidth - 2 * CalledBetsBar::kGap;
constexpr double kPanelHalf = (kPanelInner - CalledBetsBar::kGap) / 2;
constexpr int kPanelListColumns = 4;
constexpr double kPanelCell = (CalledBetsBar::kPanelListWidth - 3 * CalledBetsBar::kGap) / kPanelListColumns;
const QColor kPlateColour(0x10, 0x2a, 0x18);

// Lays `items` out in rows of `columns` from `origin`, each cell `width` wide and `height` high.
void grid(const std::vector<Clip*>& items, QPointF origin, int columns, double width,
          double height = CalledBetsBar::kButtonHeight) {
    for (std::size_t k = 0; k < items.size(); ++k) {
        const auto column = static_cast<double>(k % static_cast<std::size_t>(columns));
        const auto row = static_cast<double>(k / static_cast<std::size_t>(columns));
        items[k]->setPos(origin.x() + column * (width + CalledBetsBar::kGap),
                         origin.y() + row * (height + CalledBetsBar::kGap));
    }
}

// Centred bold lines of `size` in `colour`, `width` wide, that take no touches.
TextField* lines(double size, std::uint32_t colour, double width) {
    TextFormat format;
    format.size = size;
    format.bold = true;
    format.color = colour;
    format.align = TextAlign::Center;
    auto* field = new TextField(QString(), format);
    field->setFieldWidth(width);
    field->setMultiline(true);
    field->setMouseEnabled(false);
    return field;
}

}  // namespace

CalledBetsBar::CalledBetsBar(Layout shape, double span) : layout(shape) {
    const bool panel = layout == Layout::Panel;
    if (panel) {
        // Behind everything the panel holds, and taking the touches that miss its buttons.
        plate = addChild(QStringLiteral("plate"), new ShapeClip());
    }
    const double height = panel ? kPanelButtonHeight : kButtonHeight;
    const double wide = layout == Layout::Across ? kRowWide : kWide;
    const double narrow = panel ? kPanelHalf : kNarrow;
    Clip* jeuZero = addButton(QStringLiteral("jeuZero"), QStringLiteral("JEU ZÉRO"), panel ? kPanelInner : wide);
    jeuZero->onTap = [this](Clip&) { place(CalledBets::jeuZero()); };
    Clip* openFinales = addButton(QStringLiteral("finales"), QStringLiteral("FINALES"), panel ? narrow : wide);
    Clip* openCheval = addButton(QStringLiteral("cheval"), QStringLiteral("À CHEVAL"), panel ? narrow : wide);
    Clip* less = addButton(QStringLiteral("less"), QStringLiteral("−"), narrow);
    Clip* more = addButton(QStringLiteral("more"), QStringLiteral("+"), narrow);
    less->onTap = [this](Clip&) {
        if (count > CalledBets::kMinNeighbours && onCount)
            onCount(count - 1);
    };
    more->onTap = [this](Clip&) {
        if (count < CalledBets::kMaxNeighbours && onCount)
            onCount(count + 1);
    };
    countText = addChild(QStringLiteral("count"),
                         lines(layout == Layout::Across ? kRowCountSize : kColumnCountSize, 0xFFFFFF, kWide));

    finales = addChild(QStringLiteral("finalesList"), new Clip());
    cheval = addChild(QStringLiteral("chevalList"), new Clip());
    if (panel) {
        // The lists lie over the table beside the panel: each on a plate that hides what is under it.
        for (Clip* list : {finales, cheval})
            list->addChild(QStringLiteral("plate"), new ShapeClip());
    }
    const double cell = panel ? kPanelCell : kNarrow;
    std::vector<Clip*> digits;
    for (int digit = 0; digit <= 9; ++digit) {
        auto* button = finales->addChild(QStringLiteral("finale%1").arg(digit),
                                         TableControls::button(QString::number(digit), cell, height));
        button->onTap = [this, digit](Clip&) { place(CalledBets::finaleEnPlein(digit).value_or(std::vector<int>{})); };
        digits.push_back(button);
    }
    std::vector<Clip*> pairs;
    for (const auto& [first, second] : CalledBets::kChevalPairs) {
        auto* button =
            cheval->addChild(QStringLiteral("cheval%1%2").arg(first).arg(second),
                             TableControls::button(QStringLiteral("%1/%2").arg(first).arg(second), cell, height));
        button->onTap = [this, first = first, second = second](Clip&) {
            place(CalledBets::finaleACheval(first, second).value_or(std::vector<int>{}));
        };
        pairs.push_back(button);
    }
    openFinales->onTap = [this](Clip&) { openList(finales); };
    openCheval->onTap = [this](Clip&) { openList(cheval); };
    finales->setVisible(false);
    cheval->setVisible(false);

    const std::vector<Clip*> bets = {jeuZero, openFinales, openCheval, less, more};
    if (layout == Layout::Across)
        layOutAcross(bets, digits, pairs, span);
    else if (layout == Layout::Down)
        layOutDown(bets, digits, pairs);
    else
        layOutPanel(bets, digits, pairs);
    showCount(CalledBets::kDefaultNeighbours);
}

void CalledBetsBar::layOutAcross(const std::vector<Clip*>& bets, const std::vector<Clip*>& digits,
                                 const std::vector<Clip*>& pairs, double span) {
    // A row: the three bets, then the count between − and +; an opened list lies above in two rows.
    const double step = kButtonHeight + kGap;
    grid({bets[0], bets[1], bets[2]}, {0, 0}, 3, kRowWide);
    const double countLeft = 3 * (kRowWide + kGap);
    bets[3]->setPos(countLeft, 0);
    // The count's two lines between − and +.
    countText->setFieldWidth(kRowCountWide);
    showCount(CalledBets::kDefaultNeighbours);
    countText->setPos(countLeft + kNarrow, (kButtonHeight - countText->textHeight()) / 2);
    bets[4]->setPos(countLeft + kNarrow + kRowCountWide, 0);
    constexpr int kListColumns = 7;
    const double listLeft = span - kListColumns * (kNarrow + kGap) + kGap;
    grid(digits, {0, -2 * step}, kListColumns, kNarrow);
    grid(pairs, {0, -2 * step}, kListColumns, kNarrow);
    setListLeft(listLeft);
}

void CalledBetsBar::layOutDown(const std::vector<Clip*>& bets, const std::vector<Clip*>& digits,
                               const std::vector<Clip*>& pairs) {
    // A column: the three bets, the count's label with − and + under it; an opened list lies
    // below in two columns.
    const double step = kButtonHeight + kGap;
    grid({bets[0], bets[1], bets[2]}, {0, 0}, 1, kWide);
    const double countTop = 3 * step;
    showCount(CalledBets::kDefaultNeighbours);
    countText->setPos(0, countTop);
    const double stepsTop = countTop + countText->textHeight() + kGap / 2;
    grid({bets[3], bets[4]}, {0, stepsTop}, 2, kNarrow);
    const double listTop = stepsTop + step + kGap;
    grid(digits, {0, listTop}, 2, kNarrow);
    grid(pairs, {0, listTop}, 2, kNarrow);
}

void CalledBetsBar::layOutPanel(const std::vector<Clip*>& bets, const std::vector<Clip*>& digits,
                                const std::vector<Clip*>& pairs) {
    // Two columns: tiers and orphelins, voisins across, jeu zéro across, finales and à cheval,
    // the count's label, − and +, and the line that says what a tapped number does.
    const double step = kPanelButtonHeight + kGap;
    const std::array<std::pair<int, const char*>, 3> sectors = {
        {{0, "TIERS"}, {1, "ORPHELINS"}, {3, "VOISINS DU ZÉRO"}}};
    std::vector<Clip*> sectorButtons;
    for (const auto& [area, builtIn] : sectors) {
        // The racetrack's own sector labels: tiers is label 1, orphelins 2, voisins 3.
        const int label = area == 3 ? 3 : area + 1;
        const std::string text = Language::getInstance().getProperty("neighbourbets" + std::to_string(label));
        const QString caption = text.empty() ? QString::fromUtf8(builtIn) : QString::fromStdString(text).toUpper();
        Clip* button = addButton(QStringLiteral("nb%1").arg(area), caption, area == 3 ? kPanelInner : kPanelHalf);
        button->onTap = [this, area = area](Clip&) {
            if (onSector)
                onSector(area);
        };
        sectorButtons.push_back(button);
    }
    grid({sectorButtons[0], sectorButtons[1]}, {kGap, kGap}, 2, kPanelHalf, kPanelButtonHeight);
    sectorButtons[2]->setPos(kGap, kGap + step);
    bets[0]->setPos(kGap, kGap + 2 * step);
    grid({bets[1], bets[2]}, {kGap, kGap + 3 * step}, 2, kPanelHalf, kPanelButtonHeight);
    countText->setFieldWidth(kPanelWidth);
    showCount(CalledBets::kDefaultNeighbours);
    const double countTop = kGap + 4 * step;
    countText->setPos(0, countTop);
    const double stepsTop = countTop + countText->textHeight() + kGap;
    grid({bets[3], bets[4]}, {kGap, stepsTop}, 2, kPanelHalf, kPanelButtonHeight);
    hint = addChild(QStringLiteral("hint"), lines(kColumnCountSize, 0xFFD040, kPanelInner));
    hint->setWordWrap(true);
    hint->setPos(kGap, stepsTop + step + kGap);
    // The lists right of the panel, four to a row on their plates.
    const QPointF origin(kPanelWidth + 2 * kGap, kGap);
    grid(digits, origin, kPanelListColumns, kPanelCell, kPanelButtonHeight);
    grid(pairs, origin, kPanelListColumns, kPanelCell, kPanelButtonHeight);
    for (Clip* list : {finales, cheval}) {
        const double rows = std::ceil(static_cast<double>(list == finales ? digits.size() : pairs.size()) /
                                      static_cast<double>(kPanelListColumns));
        QPainterPath outline;
        outline.addRoundedRect(QRectF(kPanelWidth, 0, kPanelListWidth + 3 * kGap, rows * step + kGap), 8, 8);
        list->child<ShapeClip>(QStringLiteral("plate"))->addPath(outline, QBrush(kPlateColour));
    }
}

Clip* CalledBetsBar::addButton(const QString& name, const QString& label, double width) {
    return addChild(name,
                    TableControls::button(label, width, layout == Layout::Panel ? kPanelButtonHeight : kButtonHeight));
}

void CalledBetsBar::showCount(int value) {
    count = value;
    countText->setText(QString::fromStdString(NeighbourCountText::title() + "\n" + NeighbourCountText::perSide(value)));
    if (hint != nullptr)
        hint->setText(QString::fromStdString(NeighbourCountText::tapHint(value)));
}

Clip* CalledBetsBar::button(const QString& name) const {
    for (const Clip* holder :
         {static_cast<const Clip*>(this), static_cast<const Clip*>(finales), static_cast<const Clip*>(cheval)}) {
        if (auto* found = holder->child<Clip>(name))
            return found;
    }
    return nullptr;
}

void CalledBetsBar::fitPanel(double height) {
    if (plate == nullptr)
        return;
    QPainterPath outline;
    outline.addRoundedRect(QRectF(0, 0, kPanelWidth, height), 8, 8);
    plate->clear();
    plate->addPath(outline, QBrush(kPlateColour));
}

// Moves the two containers; the buttons keep their grid positions inside them.
void CalledBetsBar::setListLeft(double x) {
    finales->setX(x);
    cheval->setX(x);
}

bool CalledBetsBar::finalesOpen() const {
    return finales->isVisible();
}

bool CalledBetsBar::chevalOpen() const {
    return cheval->isVisible();
}

void CalledBetsBar::openList(Clip* list) {
    // Read before both lists are hidden, so that a second tap on the same button closes its list
    // instead of opening it again.
    const bool open = !list->isVisible();
    finales->setVisible(false);
    cheval->setVisible(false);
    list->setVisible(open);
}

void CalledBetsBar::place(const std::vector<int>& spots) {
    if (!spots.empty() && onBet)
        onBet(spots);
}

}  // namespace roulette
