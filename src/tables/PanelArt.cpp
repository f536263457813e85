/*
 * Builds the vector art and text fields of the information panels. Shapes are painter paths
 * wrapped in ShapeClips with a shared gold edge: windowBackground gets its plate from windowPlate,
 * which is plate with a fixed fill and corner. The text pieces come from label, which starts
 * empty, so the caller sets the words. Nothing is kept between calls.
 */
#include "tables/PanelArt.h"

#include "display/ShapeClip.h"
#include "display/TextField.h"

#include <QPainterPath>
#include <QPen>

namespace roulette {

namespace {

const QColor kGold(0xd4, 0xaf, 0x37);
const QColor kWindowFill(0x10, 0x18, 0x24);
constexpr double kWindowCorner = 14;

}  // namespace

ShapeClip* PanelArt::plate(const QRectF& area, const QColor& fill, double radius) {
    QPainterPath path;
    path.addRoundedRect(area, radius, radius);
    return new ShapeClip(path, QBrush(fill), QPen(kGold, 1.5));
}

ShapeClip* PanelArt::windowPlate(double width, double height) {
    return plate(QRectF(0, 0, width, height), kWindowFill, kWindowCorner);
}

void PanelArt::windowBackground(Clip& window, const QString& name, double width, double height) {
    auto* bg = window.child<Clip>(QStringLiteral("bg"));
    // Filling only an empty container lets a window call this again without stacking a second
    // plate; a window without `bg` is left as it is.
    if (bg != nullptr && bg->childItems().isEmpty()) {
        bg->addChild(name, windowPlate(width, height));
    }
}

Clip* PanelArt::closeButton() {
    auto* button = new Clip;
    QPainterPath disc;
    disc.addEllipse(QRectF(0, 0, kCloseSize, kCloseSize));
    button->addChild(QStringLiteral("art"), new ShapeClip(disc, QBrush(QColor(0x30, 0x30, 0x30)), QPen(kGold, 2)));
    QPainterPath cross;
    // The cross keeps 30 % clear on each side: with kCloseSize 40 its strokes run between 12 and
    // 28.
    const double in = kCloseSize * 0.3;
    const double out = kCloseSize - in;
    cross.moveTo(in, in);
    cross.lineTo(out, out);
    cross.moveTo(out, in);
    cross.lineTo(in, out);
    QPen pen(Qt::white, 4);
    pen.setCapStyle(Qt::RoundCap);
    button->addChild(QStringLiteral("cross"), new ShapeClip(cross, Qt::NoBrush, pen));
    button->setButtonMode(true);
    button->setMouseChildren(false);
    return button;
}

TextField* PanelArt::label(const TextFormat& format, double width) {
    auto* field = new TextField(QString(), format);
    field->setFieldWidth(width);
    return field;
}

TextField* PanelArt::windowTitle() {
    TextFormat format;
    format.bold = true;
    format.size = 20;
    format.color = 0xFFFFFF;
    auto* title = label(format);
    title->setPos(20, 18);
    return title;
}

}  // namespace roulette
