#include "games/CalledBetsBar.h"

#include "display/TextField.h"
#include "games/NeighbourCountText.h"
#include "games/TableControls.h"
#include "tables/CalledBets.h"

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

// Lays `items` out in rows of `columns` from `origin`, each cell `width` wide.
void grid(const std::vector<Clip*>& items, QPointF origin, int columns, double width) {
    for (std::size_t k = 0; k < items.size(); ++k) {
        const auto column = static_cast<double>(k % static_cast<std::size_t>(columns));
        const auto row = static_cast<double>(k / static_cast<std::size_t>(columns));
        items[k]->setPos(origin.x() + column * (width + CalledBetsBar::kGap),
                         origin.y() + row * (CalledBetsBar::kButtonHeight + CalledBetsBar::kGap));
    }
}

}  // namespace

CalledBetsBar::CalledBetsBar(bool across, double span) {
    const double step = CalledBetsBar::kButtonHeight + kGap;
    const double wide = across ? kRowWide : kWide;
    Clip* jeuZero = addButton(QStringLiteral("jeuZero"), QStringLiteral("JEU ZÉRO"), wide);
    jeuZero->onTap = [this](Clip&) { place(CalledBets::jeuZero()); };
    Clip* openFinales = addButton(QStringLiteral("finales"), QStringLiteral("FINALES"), wide);
    Clip* openCheval = addButton(QStringLiteral("cheval"), QStringLiteral("À CHEVAL"), wide);
    Clip* less = addButton(QStringLiteral("less"), QStringLiteral("−"), kNarrow);
    Clip* more = addButton(QStringLiteral("more"), QStringLiteral("+"), kNarrow);
    less->onTap = [this](Clip&) {
        if (count > CalledBets::kMinNeighbours && onCount)
            onCount(count - 1);
    };
    more->onTap = [this](Clip&) {
        if (count < CalledBets::kMaxNeighbours && onCount)
            onCount(count + 1);
    };
    TextFormat format;
    format.size = across ? kRowCountSize : kColumnCountSize;
    format.bold = true;
    format.color = 0xFFFFFF;
    format.align = TextAlign::Center;
    countText = addChild(QStringLiteral("count"), new TextField(QString(), format));
    countText->setFieldWidth(kWide);
    countText->setMultiline(true);
    countText->setMouseEnabled(false);

    finales = addChild(QStringLiteral("finalesList"), new Clip());
    std::vector<Clip*> digits;
    for (int digit = 0; digit <= 9; ++digit) {
        auto* button = finales->addChild(QStringLiteral("finale%1").arg(digit),
                                         TableControls::button(QString::number(digit), kNarrow, kButtonHeight));
        button->onTap = [this, digit](Clip&) { place(CalledBets::finaleEnPlein(digit).value_or(std::vector<int>{})); };
        digits.push_back(button);
    }
    cheval = addChild(QStringLiteral("chevalList"), new Clip());
    std::vector<Clip*> pairs;
    for (const auto& [first, second] : CalledBets::kChevalPairs) {
        auto* button = cheval->addChild(
            QStringLiteral("cheval%1%2").arg(first).arg(second),
            TableControls::button(QStringLiteral("%1/%2").arg(first).arg(second), kNarrow, kButtonHeight));
        button->onTap = [this, first = first, second = second](Clip&) {
            place(CalledBets::finaleACheval(first, second).value_or(std::vector<int>{}));
        };
        pairs.push_back(button);
    }
    openFinales->onTap = [this](Clip&) { openList(finales); };
    openCheval->onTap = [this](Clip&) { openList(cheval); };
    finales->setVisible(false);
    cheval->setVisible(false);

    if (across) {
        // A row: the three bets, then the count between − and +; an opened list lies above
        // in two rows.
        grid({jeuZero, openFinales, openCheval}, {0, 0}, 3, wide);
        const double countLeft = 3 * (wide + kGap);
        less->setPos(countLeft, 0);
        // The count's two lines between − and +.
        countText->setFieldWidth(kRowCountWide);
        showCount(CalledBets::kDefaultNeighbours);
        countText->setPos(countLeft + kNarrow, (kButtonHeight - countText->textHeight()) / 2);
        more->setPos(countLeft + kNarrow + kRowCountWide, 0);
        constexpr int kListColumns = 7;
        const double listLeft = span - kListColumns * (kNarrow + kGap) + kGap;
        grid(digits, {0, -2 * step}, kListColumns, kNarrow);
        grid(pairs, {0, -2 * step}, kListColumns, kNarrow);
        setListLeft(listLeft);
    } else {
        // A column: the three bets, the count's label with − and + under it; an opened list
        // lies below in two columns.
        grid({jeuZero, openFinales, openCheval}, {0, 0}, 1, kWide);
        const double countTop = 3 * step;
        showCount(CalledBets::kDefaultNeighbours);
        countText->setPos(0, countTop);
        const double stepsTop = countTop + countText->textHeight() + kGap / 2;
        grid({less, more}, {0, stepsTop}, 2, kNarrow);
        const double listTop = stepsTop + step + kGap;
        grid(digits, {0, listTop}, 2, kNarrow);
        grid(pairs, {0, listTop}, 2, kNarrow);
    }
    showCount(CalledBets::kDefaultNeighbours);
}

Clip* CalledBetsBar::addButton(const QString& name, const QString& label, double width) {
    return addChild(name, TableControls::button(label, width, kButtonHeight));
}

void CalledBetsBar::showCount(int value) {
    count = value;
    countText->setText(QString::fromStdString(NeighbourCountText::title() + "\n" + NeighbourCountText::perSide(value)));
}

Clip* CalledBetsBar::button(const QString& name) const {
    for (const Clip* holder :
         {static_cast<const Clip*>(this), static_cast<const Clip*>(finales), static_cast<const Clip*>(cheval)}) {
        if (auto* found = holder->child<Clip>(name))
            return found;
    }
    return nullptr;
}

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
