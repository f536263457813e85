/*
 * Draws the betting table's tooltip and runs its timing. show() sets text and anchor, lets
 * resize() rebuild the box around the label, and for a fading tip starts a delayed opacity tween
 * that ends in hide(). setText() goes through the same resize(), so the box fits the new words.
 * show() and hide() both stop a running tween first, since they share the opacity it works on.
 */
#include "games/TableTip.h"

#include "display/ShapeClip.h"
#include "display/TextField.h"
#include "display/Tween.h"

namespace roulette {

TableTip::TableTip(FrameTicker& ticker, QGraphicsItem* parent) : Clip(parent), frames(ticker) {
    box = addChild(QStringLiteral("bg"), new ShapeClip());
    TextFormat format;
    format.size = 16;
    format.bold = true;
    format.color = 0xFFFFFF;
    label = addChild(QStringLiteral("text"), new TextField(QString(), format));
    setMouseEnabled(false);
    setMouseChildren(false);
    setVisible(false);
}

void TableTip::show(const std::string& text, QPointF anchor, bool fade) {
    // A fade left from the previous tip would otherwise go on dimming this one and then hide it.
    Tween::stop(*this, "opacity");
    anchorAt = anchor;
    fading = fade;
    label->setText(QString::fromStdString(text));
    resize();
    setOpacity(1);
    setVisible(true);
    if (fade) {
        TweenOptions options;
        options.delay = std::chrono::milliseconds(kShowMs);
        options.onComplete = [this] { hide(); };
        Tween::to(frames, *this, "opacity", 0, std::chrono::milliseconds(kFadeMs), options);
    }
}

void TableTip::hide() {
    Tween::stop(*this, "opacity");
    setVisible(false);
    setOpacity(1);
}

void TableTip::setText(const std::string& text) {
    label->setText(QString::fromStdString(text));
    resize();
}

std::string TableTip::text() const {
    return label->text().toStdString();
}

void TableTip::resize() {
    const double w = label->textWidth() + 16;
    const double h = label->textHeight() + 8;
    box->clear();
    QPainterPath path;
    path.addRoundedRect(0, 0, w, h, 6, 6);
    box->addPath(path, QBrush(QColor(0x10, 0x10, 0x10, 0xe0)), QPen(QColor(0xd4, 0xaf, 0x37), 1.5));
    label->setPos(8, 4);
    // With anchor x 200 and a label 84 wide, w is 100 and the left edge lands at 200 - 50 - 18 =
    // 132.
    setPos(anchorAt.x() - w / 2 - 18, anchorAt.y() - h - 18);
}

}  // namespace roulette
