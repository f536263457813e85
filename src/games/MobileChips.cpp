/*
 * Turns a comma-separated list of chip values into a row of tappable chips with a ring around the
 * chosen one. The graphics are built once and reused: `generateChips` gives them values and leaves
 * the row closed, `enableChips` opens it, and `updateChips` follows the money left. A tap goes
 * through `select`, which stores the choice in `selectedIndex` and `selectedValue` and dispatches
 * it. The ring does not follow the index by itself; `moveRing` has to be called after a change.
 */
#include "games/MobileChips.h"

#include "display/ShapeClip.h"
#include "games/ChipGraphic.h"
#include "games/GameState.h"
#include "games/GeneralButtonEvent.h"
#include "platform/EventNames.h"
#include "platform/Platform.h"
#include "utilities/Utils.h"

#include <algorithm>
#include <cmath>

namespace roulette {
namespace {

constexpr double kDiameter = 64;
// Equals the outer diameter of the ring, 64 + 2 * 4 + 4 = 76, so a ring reaches exactly halfway to
// the next chip's centre.
constexpr double kSpacing = 76;
constexpr double kLabelSize = 11;
constexpr double kRingGap = 4;  // between a chip's edge and the ring around it
constexpr double kRingThickness = 4;

}  // namespace

MobileChips::MobileChips(Platform& services) : platform(services) {
    for (int n = 1; n <= kChipGraphics; ++n) {
        auto* graphic = addChild(QStringLiteral("chip%1").arg(n), new ChipGraphic(kDiameter, kLabelSize));
        graphic->setPos(kDiameter / 2 + (n - 1) * kSpacing, kDiameter / 2);
        graphic->setVisible(false);
        graphic->setMouseEnabled(false);
        graphics.push_back(graphic);
    }
    ring = addChild(QStringLiteral("chipSelectorMC"), new ShapeClip());
    drawRing(kDiameter / 2 + kRingGap, kRingThickness);
    ring->setMouseEnabled(false);
    ring->setVisible(false);
}

MobileChips::~MobileChips() = default;

// An empty list still yields one entry, the empty string, because the last piece is stored before
// the loop ends. Entries past the seventh stay in `values` but get no graphic.
void MobileChips::generateChips(const std::string& chipAmounts) {
    values.clear();
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = chipAmounts.find(',', start);
        values.push_back(chipAmounts.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    for (int i = 0; i < kChipGraphics; ++i) {
        ChipGraphic* graphic = graphics[i];
        graphic->onTap = nullptr;
        const bool shown = i < static_cast<int>(values.size());
        graphic->setVisible(shown);
        if (!shown)
            continue;
        graphic->setLabel(QString::fromStdString(Utils::formatChipStackText(getChipValue(i))));
        graphic->setButtonMode(true);
        graphic->setMouseChildren(false);
        graphic->colour(getChipValue(i));
        graphic->onTap = [this, i](Clip&) { select(i); };
    }
    selectedIndex = 0;
    selectedValue = getChipValue(0);
    moveRing(0);
    disableChips();
}

void MobileChips::enableChips(double amount) {
    for (int i = 0; i < offered(); ++i) {
        graphics[i]->setMouseEnabled(true);
        graphics[i]->setOpacity(1);
        // `disableChips` recoloured the chips with -1 and `updateChips` leaves colours alone, so
        // the value colours come back here.
        graphics[i]->colour(getChipValue(i));
    }
    ring->setVisible(true);
    updateChips(amount);
}

void MobileChips::updateChips(double amount) {
    const bool closed = GameState::state() >= GameState::BETS_CLOSED;
    for (int i = 0; i < offered(); ++i) {
        ChipGraphic* graphic = graphics[i];
        if (getChipValue(i) > amount) {
            graphic->setMouseEnabled(false);
            graphic->setOpacity(0.3);
            // The loop has already passed the chip below, so the selection drops one place per
            // call. With 1,5,25, chip 25 chosen and an amount of 3, the first call picks 5 and the
            // next picks 1. Position 0 stays chosen even when it is too dear.
            if (i == selectedIndex && i > 0) {
                selectedIndex = i - 1;
                selectedValue = getChipValue(selectedIndex);
                moveRing(selectedIndex);
            }
        } else {
            graphic->setMouseEnabled(true);
            graphic->setOpacity(1);
        }
        if (closed) {
            graphic->setOpacity(0.4);
            graphic->setMouseEnabled(false);
        }
    }
    ring->setVisible(!(amount < getChipValue(0)));
}

void MobileChips::disableChips() {
    for (int i = 0; i < offered(); ++i) {
        graphics[i]->setOpacity(0.4);
        graphics[i]->setMouseEnabled(false);
        graphics[i]->colour(-1);
    }
    ring->setVisible(false);
}

double MobileChips::getChipValue(int position) const {
    if (position < 0 || position >= static_cast<int>(values.size()))
        return 0;
    return Utils::toNumber(values[position]);
}

ChipGraphic* MobileChips::chip(int n) const {
    if (n < 1 || n > kChipGraphics)
        return nullptr;
    return graphics[n - 1];
}

int MobileChips::offered() const {
    return std::min(static_cast<int>(values.size()), kChipGraphics);
}

void MobileChips::select(int position) {
    ring->setOpacity(1);
    selectedValue = getChipValue(position);
    selectedIndex = position;
    // The choice is stored before the dispatch, so a listener reading `selectedChip` gets the new
    // value. The id loses the fraction: a chip of 0.5 is sent as 0.
    dispatchEvent(EventParams(events::kButtonClick,
                              {GeneralButtonEvent{graphics[position], static_cast<int>(std::trunc(selectedValue))}}));
    moveRing(position);
}

void MobileChips::fitRow(double width) {
    const int count = offered();
    if (count == 0) {
        return;
    }
    const double step = width / count;
    // The ring keeps its proportions to the chip; it and the ring around it fill the step.
    const double room = kDiameter + 2 * kRingGap + kRingThickness;
    // Seven chips in a width of 266 get a step of 38 and a scale of 38 / 76 = 0.5. In a wide row
    // the scale stays 1 and the chips only spread out.
    const double scale = std::min(1.0, step / room);
    for (int i = 0; i < kChipGraphics; ++i) {
        graphics[i]->setScale(scale);
        graphics[i]->setPos(step / 2 + i * step, room * scale / 2);
    }
    drawRing((kDiameter / 2 + kRingGap) * scale, kRingThickness * scale);
    moveRing(selectedIndex);
}

void MobileChips::drawRing(double radius, double thickness) {
    ring->clear();
    QPainterPath circle;
    circle.addEllipse(QPointF(0, 0), radius, radius);
    ring->addPath(circle, QBrush(Qt::NoBrush), QPen(QColor(0xff, 0xe0, 0x40), thickness));
}

void MobileChips::moveRing(int position) {
    // The public index setter accepts any number, so a position without a graphic leaves the ring
    // where it is.
    if (position >= 0 && position < kChipGraphics)
        ring->setPos(graphics[position]->pos());
}

}  // namespace roulette
