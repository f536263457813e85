#include "media/VideoLoader.h"

#include "display/ShapeClip.h"
#include "display/TextField.h"

#include <QPainterPath>

#include <cmath>
#include <numbers>

namespace roulette {
namespace {

constexpr int kDots = 8;
constexpr double kRingRadius = 11;
constexpr double kDotRadius = 2.5;
constexpr double kRingCentre = 24;  // from the box's left edge, and half its height
constexpr double kTextLeft = 44;
constexpr double kTextRight = 12;  // margin left to the box's right edge

}  // namespace

VideoLoader::VideoLoader(const QString& textName, QGraphicsItem* parent) : Clip(parent) {
    QPainterPath back;
    back.addRoundedRect(QRectF(0, 0, kWidth, kHeight), 8, 8);
    addChild(QStringLiteral("bg"), new ShapeClip(back, QBrush(QColor(0, 0, 0, 160))));
    ring = addChild(QStringLiteral("ring"), new ShapeClip);
    for (int dot = 0; dot < kDots; ++dot) {
        const double angle = 2 * std::numbers::pi * dot / kDots;
        QPainterPath path;
        path.addEllipse(QPointF(kRingRadius * std::cos(angle), kRingRadius * std::sin(angle)), kDotRadius, kDotRadius);
        // The dots fade along the ring, so that its turn reads as motion.
        ring->addPath(path, QBrush(QColor(255, 255, 255, 255 * (dot + 1) / kDots)));
    }
    ring->setPos(kRingCentre, kHeight / 2);
    TextFormat format;
    format.size = kTextSize;
    format.bold = true;
    format.color = 0xffffff;
    field = addChild(textName, new TextField(QString(), format));
    field->setPos(kTextLeft, 8);
    setTotalFrames(kFrames);
    setVisible(false);
}

void VideoLoader::setText(const QString& text) {
    TextFormat format = field->format();
    format.size = kTextSize;
    field->setFormat(format);
    field->setText(text);
    while (field->textWidth() > textRoom() && format.size > kLeastTextSize) {
        format.size -= 1;
        field->setFormat(format);
    }
    field->setY((kHeight - field->textHeight()) / 2);
}

double VideoLoader::textRoom() {
    return kWidth - kTextLeft - kTextRight;
}

void VideoLoader::frameChanged(int frameNumber) {
    // One step of the ring every three frames: a turn in 0.8 s at 30 frames a second.
    constexpr int kFramesPerStep = kFrames / kDots;
    ring->setRotation(360.0 / kDots * ((frameNumber - 1) / kFramesPerStep));
}

}  // namespace roulette
