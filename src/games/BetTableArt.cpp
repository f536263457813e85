/*
 * Draws both roulette layouts as vector paths and hands out their parts by name. The constructor
 * builds each view once through `buildFrame`; after that a change of frame just switches which
 * container is visible. Numbers, cells and diamonds are baked into one cloth shape, while the
 * worded labels are separate items, so `writeLabels` can redraw them and leave the cloth alone.
 * The part accessors look up a path under the current frame, so what they return changes with the
 * frame.
 */
#include "games/BetTableArt.h"

#include "display/ShapeClip.h"
#include "display/TextFormat.h"
#include "games/RacetrackArt.h"
#include "games/TableGeometry.h"
#include "games/TableLabels.h"
#include "tables/BetSpotCatalogue.h"

#include <QFont>
#include <QFontMetricsF>

namespace roulette {
namespace {

const QColor kCloth(0x0b, 0x6b, 0x35);
const QColor kRed(0xc0, 0x26, 0x2d);
const QColor kBlack(0x1a, 0x1a, 0x1a);
const QColor kLine(0xf0, 0xe6, 0xc8);
const QColor kGold(0xd4, 0xaf, 0x37);
// The smallest type a label is shrunk to.
constexpr int kSmallestLabel = 6;

// Centres the text by its advance width and by the height of its capitals: the baseline lies half
// a capital's height below `centre`. The size is cut to whole pixels, so 20.7 draws at 20.
QPainterPath textPath(const QString& text, double pixelSize, QPointF centre) {
    QFont font(kTypeface);
    font.setBold(true);
    font.setPixelSize(static_cast<int>(pixelSize));
    const QFontMetricsF metrics(font);
    QPainterPath path;
    path.addText(centre.x() - metrics.horizontalAdvance(text) / 2, centre.y() + metrics.capHeight() / 2, font, text);
    return path;
}

QPainterPath rectPath(const QRectF& rect) {
    QPainterPath path;
    path.addRect(rect);
    return path;
}

QPainterPath diamond(const QRectF& cell) {
    const QPointF c = cell.center();
    // Half the diamond's width; the 1.6 lets a wide cell have a wider diamond, up to a point. A
    // 100 by 50 cell gives min(100, 80) * 0.3 = 24 here and min(50, 100) * 0.3 = 15 for the half
    // height.
    const double w = std::min(cell.width(), cell.height() * 1.6) * 0.3;
    const double h = std::min(cell.height(), cell.width()) * 0.3;
    QPainterPath path;
    path.addPolygon(QPolygonF({{c.x() - w, c.y()}, {c.x(), c.y() - h}, {c.x() + w, c.y()}, {c.x(), c.y() + h}}));
    path.closeSubpath();
    return path;
}

// The outside spots that carry a label; red and black show a diamond instead.
constexpr int kLabelled[] = {40, 41, 42, 43, 44, 45, 46, 47, 50, 51, 160, 163, 164, 165};

// The text a label draws, kept on its item as a property.
constexpr const char* kLabelTextProperty = "text";

// Room left between a label and its cell's edges, as a share of the cell's width.
constexpr double kLabelMargin = 0.08;

// A label in the table's type, `pixelSize` at most, smaller where it would not fit in `cell`.
QPainterPath fittedLabel(const QString& text, double pixelSize, const QRectF& cell) {
    QFont font(kTypeface);
    font.setBold(true);
    // The margin is taken off both sides, which leaves 84% of the width: 84 in a cell 100 wide.
    const double room = cell.width() * (1 - 2 * kLabelMargin);
    int size = static_cast<int>(pixelSize);
    // Tries whole sizes downwards and stops at the first that fits. `kSmallestLabel` itself is
    // used without being measured, so a very long text can still overrun its cell at that size.
    for (; size > kSmallestLabel; --size) {
        font.setPixelSize(size);
        // Built anew for each size, because font metrics keep the font as it was when they were
        // constructed.
        const QFontMetricsF metrics(font);
        if (metrics.horizontalAdvance(text) <= room && metrics.height() <= cell.height())
            break;
    }
    return textPath(text, size, cell.center());
}

}  // namespace

BetTableArt::BetTableArt(QGraphicsItem* parent) : Clip(parent) {
    setTotalFrames(2);
    buildFrame(1);
    buildFrame(2);
    // Called directly once both containers exist, to hide frame 2's; until then both are visible.
    frameChanged(1);
}

void BetTableArt::buildFrame(int view) {
    auto* container = addChild(QStringLiteral("frame%1").arg(view), new Clip());
    auto* cloth = container->addChild(QStringLiteral("cloth"), new ShapeClip());
    const QRectF layout = TableGeometry::layoutRect(view);
    QPainterPath felt;
    felt.addRoundedRect(layout.adjusted(-10, -10, 10, 10), 16, 16);
    cloth->addPath(felt, QBrush(kCloth), QPen(kGold, 3));

    const QPen line(kLine, 1.5);
    const double cellShort = view == 2 ? TableGeometry::kFrame2CellHeight : TableGeometry::kFrame1CellHeight;
    // The digits are gathered in one path and drawn after the cells, so that no cell's fill covers
    // them.
    QPainterPath texts;
    cloth->addPath(TableGeometry::zeroHead(view), QBrush(kCloth), line);
    texts.addPath(textPath(QStringLiteral("0"), cellShort * 0.5,
                           TableGeometry::mapRect(view, TableGeometry::unitRect(2)).center()));
    for (int n = 1; n <= 36; ++n) {
        // Number n lies on spot n + 3 (1 on spot 4, 36 on spot 39); zero is spot 2.
        const QRectF cell = TableGeometry::mapRect(view, TableGeometry::unitRect(n + 3));
        cloth->addPath(rectPath(cell), QBrush(BetSpotCatalogue::isRed(n) ? kRed : kBlack), line);
        texts.addPath(textPath(QString::number(n), cellShort * 0.45, cell.center()));
    }
    for (int index : {40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 50, 51, 160, 161, 162, 163, 164, 165}) {
        const QRectF cell = TableGeometry::mapRect(view, TableGeometry::unitRect(index));
        cloth->addPath(rectPath(cell), QBrush(kCloth), line);
        const bool red = index == BetSpotCatalogue::RED || index == BetSpotCatalogue::kSecondRed;
        const bool black = index == BetSpotCatalogue::BLACK || index == BetSpotCatalogue::kSecondBlack;
        if (red || black)
            cloth->addPath(diamond(cell), QBrush(red ? kRed : kBlack), line);
    }
    cloth->addPath(texts, QBrush(Qt::white));
    // The label items start empty and must exist before `writeLabels` looks them up by name.
    for (int index : kLabelled) {
        auto* label = container->addChild(QStringLiteral("label%1").arg(index), new ShapeClip());
        label->setMouseEnabled(false);
    }
    // Writes this view alone: while frame 1 is being built, frame 2 has no labels to find.
    writeLabels(view);

    // The placeholders draw nothing and stay hidden; they just carry each spot's place for
    // `placeholder` to return.
    for (int index : BetSpotCatalogue::spotIndices()) {
        const auto place = TableGeometry::placement(view, index);
        auto* holder = container->addChild(QStringLiteral("dz%1").arg(index), new Clip());
        holder->setPos(place.pos);
        holder->setTransform(QTransform::fromScale(place.scaleX, place.scaleY));
        // Qt keeps an item's rotation apart from its transform, so this leaves the scale set above
        // intact.
        holder->setRotation(place.rotation);
        holder->setVisible(false);
        holder->setMouseEnabled(false);
    }
    // Has the same outline as the zero head drawn on the cloth, and starts hidden like the
    // racetrack.
    auto* mask = container->addChild(QStringLiteral("zeroMaskMC"),
                                     new ShapeClip(TableGeometry::zeroHead(view), QBrush(Qt::white)));
    mask->setVisible(false);
    mask->setMouseEnabled(false);
    auto* racetrack =
        container->addChild(QStringLiteral("neighbourBetsMC"), new RacetrackArt(TableGeometry::racetrackRect(view)));
    racetrack->setVisible(false);
}

void BetTableArt::writeLabels() {
    writeLabels(1);
    writeLabels(2);
}

void BetTableArt::writeLabels(int view) {
    // An upper bound, about a third of the cell's height; `fittedLabel` shrinks longer words from
    // there.
    const double pixelSize = (view == 2 ? TableGeometry::kFrame2CellHeight : TableGeometry::kFrame1CellHeight) * 0.34;
    for (int index : kLabelled) {
        auto* label = child<ShapeClip>(QStringLiteral("frame%1.label%2").arg(view).arg(index));
        const QString text = TableLabels::outside(index);
        // Without this the new words would be drawn over the old ones.
        label->clear();
        label->addPath(fittedLabel(text, pixelSize, labelCell(view, index)), QBrush(Qt::white));
        label->setProperty(kLabelTextProperty, text);
    }
}

QRectF BetTableArt::labelCell(int view, int index) {
    return TableGeometry::mapRect(view, TableGeometry::unitRect(index));
}

Clip* BetTableArt::frameContainer(int view) const {
    return child<Clip>(QStringLiteral("frame%1").arg(view));
}

// Belongs to the frame shown at the time of the call, so a pointer kept across a change of frame
// refers to the other view's placeholder.
Clip* BetTableArt::placeholder(int index) const {
    return child<Clip>(QStringLiteral("frame%1.dz%2").arg(currentFrame()).arg(index));
}

ShapeClip* BetTableArt::zeroMaskMC() const {
    return child<ShapeClip>(QStringLiteral("frame%1.zeroMaskMC").arg(currentFrame()));
}

RacetrackArt* BetTableArt::neighbourBetsMC() const {
    return child<RacetrackArt>(QStringLiteral("frame%1.neighbourBetsMC").arg(currentFrame()));
}

void BetTableArt::frameChanged(int frameNumber) {
    for (int view = 1; view <= 2; ++view) {
        // A container that has not been built yet is skipped.
        if (Clip* container = frameContainer(view))
            container->setVisible(view == frameNumber);
    }
}

}  // namespace roulette
