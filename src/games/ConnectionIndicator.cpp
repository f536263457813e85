#include "games/ConnectionIndicator.h"

#include "display/ShapeClip.h"
#include "display/TextField.h"
#include "games/MobileTaskBar.h"
#include "net/ConnectionStatus.h"
#include "ui/ToolTip.h"

#include <QBrush>
#include <QColor>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <limits>

namespace roulette {

namespace {

constexpr double kTextGap = 3;      // between the dot and the text
constexpr double kTitleGap = 8;     // between a title and the indicator
constexpr double kPanelMargin = 4;  // between the indicator and a panel's or the stage's edge
constexpr double kTipGap = 6;       // between the tip and the task bar
constexpr double kStageMargin = 4;

// The readouts, in the order of preference, and whether their titles take a currency code.
struct Readout {
    const char* name;
    bool currencyInTitle;
};
constexpr Readout kReadouts[] = {{"gameidMC", false}, {"betMC", true}, {"balanceMC", true}};

// The longest labels the status gives: a reconnect count, and round trips up to a minute.
const char* const kWidestLabels[] = {"20/20 \u00b7 5 s", "60000 ms", "connected", "offline"};

TextFormat labelFormat(std::uint32_t colour) {
    TextFormat format;
    format.size = ConnectionIndicator::kTextSize;
    format.color = colour;
    return format;
}

std::uint32_t colourOf(ConnectionStatus::Severity severity) {
    switch (severity) {
        case ConnectionStatus::Severity::Slow:
            return ConnectionIndicator::kSlow;
        case ConnectionStatus::Severity::Bad:
            return ConnectionIndicator::kBad;
        case ConnectionStatus::Severity::Good:
            break;
    }
    return ConnectionIndicator::kGood;
}

double widthOf(const QString& text, const TextFormat& format) {
    const TextField probe(text, format);
    return probe.naturalWidth();
}

}  // namespace

ConnectionIndicator::ConnectionIndicator(const ConnectionStatus& source, QGraphicsItem* parent)
    : Clip(parent), status(source) {
    setMouseChildren(false);
    setButtonMode(true);
    area = addChild(QStringLiteral("area"), new ShapeClip);
    dot = addChild(QStringLiteral("dot"), new ShapeClip);
    field = addChild(QStringLiteral("text"), new TextField(QString(), labelFormat(kGood)));
    field->setX(kDotSize + kTextGap);
    dot->setY((field->textHeight() - kDotSize) / 2);
    onTap = [this](Clip&) { showFigures(); };
    refresh();
}

void ConnectionIndicator::refresh() {
    const QString next = QString::fromStdString(status.label());
    const std::uint32_t colour = colourOf(status.severity());
    if (redrawCount > 0 && next == field->text() && colour == shownColour) {
        return;
    }
    draw(next, colour);
}

void ConnectionIndicator::draw(const QString& text, std::uint32_t colour) {
    ++redrawCount;
    if (colour != shownColour || redrawCount == 1) {
        shownColour = colour;
        QPainterPath circle;
        circle.addEllipse(QRectF(0, 0, kDotSize, kDotSize));
        dot->clear();
        dot->addPath(circle, QBrush(QColor::fromRgb(colour)));
        field->setFormat(labelFormat(colour));
    }
    field->setText(text);
    // A clear box under the dot and the text takes the touches of the whole indicator.
    QPainterPath box;
    box.addRect(QRectF(0, 0, field->x() + field->textWidth(), field->textHeight()));
    area->clear();
    area->addPath(box, QBrush(Qt::transparent));
    keepRightEdge();
}

QString ConnectionIndicator::text() const {
    return field->text();
}

double ConnectionIndicator::widestWidth() const {
    double widest = 0;
    for (const char* label : kWidestLabels) {
        widest = std::max(widest, widthOf(QString::fromUtf8(label), field->format()));
    }
    return kDotSize + kTextGap + widest;
}

void ConnectionIndicator::keepRightEdge() {
    if (rightEdge >= 0) {
        setX(rightEdge - field->x() - field->textWidth());
    }
}

void ConnectionIndicator::fitInto(const MobileTaskBar& bar, double stageWidth) {
    const double needed = widestWidth();
    const double stageRight = bar.mapFromScene(QPointF(stageWidth, 0)).x() - kStageMargin;
    double bestRoom = -std::numeric_limits<double>::infinity();
    QPointF bestSpot;
    // On the tall bar the readouts are too narrow and are laid out again as their titles change.
    for (const Readout& readout : kReadouts) {
        if (bar.tall()) {
            break;
        }
        const auto* panel = bar.child<Clip>(QString::fromLatin1(readout.name));
        const auto* title = panel != nullptr ? panel->child<TextField>(QStringLiteral("title")) : nullptr;
        const auto* art = panel != nullptr ? panel->child<Clip>(QStringLiteral("bg")) : nullptr;
        if (title == nullptr || art == nullptr || !panel->isVisible()) {
            continue;
        }
        const QString words = title->text() + (readout.currencyInTitle ? QStringLiteral(" (WWW)") : QString());
        const double titleEnd = panel->x() + title->x() + widthOf(words, title->format()) + kTitleGap;
        const double right = std::min(art->mapRectToItem(&bar, art->boundingRect()).right() - kPanelMargin, stageRight);
        const double room = right - titleEnd;
        if (room > bestRoom) {
            bestRoom = room;
            bestSpot = QPointF(right, panel->y() + title->y());
        }
        if (room >= needed) {
            break;
        }
    }
    // Where no title row has room (the phone's tall bar), the indicator sits just above
    // the row of readouts and buttons at the right, in the band between it and the chips.
    if (bestRoom < needed) {
        double top = std::numeric_limits<double>::infinity();
        for (const Readout& readout : kReadouts) {
            const auto* panel = bar.child<Clip>(QString::fromLatin1(readout.name));
            const auto* art = panel != nullptr ? panel->child<Clip>(QStringLiteral("bg")) : nullptr;
            if (art != nullptr && panel->isVisible()) {
                top = std::min(top, art->mapRectToItem(&bar, art->boundingRect()).top());
            }
        }
        for (const char* name : {"statistics", "history", "help", "cashier"}) {
            if (const auto* control = bar.child<Clip>(QString::fromLatin1(name));
                control != nullptr && control->isVisible()) {
                top = std::min(
                    top, control->mapRectToItem(&bar, control->boundingRect() | control->childrenBoundingRect()).top());
            }
        }
        if (std::isfinite(top)) {
            bestSpot = QPointF(stageRight, top - kPanelMargin - (boundingRect() | childrenBoundingRect()).height());
        }
    }
    rightEdge = bestSpot.x();
    stageRightEdge = stageWidth;
    setY(bestSpot.y());
    keepRightEdge();
}

void ConnectionIndicator::showFigures() {
    if (tips == nullptr) {
        return;
    }
    tips->hideTip();
    tips->showTip(QString::fromStdString(status.details()), *this, QStringLiteral("absolute"),
                  QStringLiteral("absolute"), 0, 0, 0, true, true, 0);
    // Above the task bar, centred over the indicator as far as the stage allows.
    QGraphicsItem* space = tips->parentItem();
    const auto inSpace = [space](const QGraphicsItem& item, const QRectF& rect) {
        return space != nullptr ? item.mapRectToItem(space, rect) : item.mapRectToScene(rect);
    };
    const QRectF spot = inSpace(*this, boundingRect() | childrenBoundingRect());
    const double barTop =
        parentItem() != nullptr
            ? inSpace(*parentItem(), parentItem()->boundingRect() | parentItem()->childrenBoundingRect()).top()
            : spot.top();
    const QSizeF size = tips->mapRectToParent(tips->boundingRect() | tips->childrenBoundingRect()).size();
    const double centred = spot.center().x() - size.width() / 2;
    const double x = std::max(kStageMargin, std::min(centred, stageRightEdge - size.width() - kStageMargin));
    tips->setPos(x, barTop - size.height() - kTipGap);
}

}  // namespace roulette
