/*
 * Holds one frame and an image laid over its pixels, and paints that image stretched to the whole
 * area, whatever the frame's proportions. `showFrame` and `clear` replace the two together,
 * because the image is valid only while `shown` holds the pixels.
 */
#include "media/VideoPicture.h"

#include <QPainter>

#include <cstddef>

namespace roulette {

VideoPicture::VideoPicture(QGraphicsItem* parent) : Clip(parent) {}

void VideoPicture::setArea(QSizeF newSize) {
    if (newSize == size) {
        return;
    }
    // Must come before `size` changes: the scene still needs the old bounds, which `boundingRect`
    // takes from `size`.
    prepareGeometryChange();
    size = newSize;
}

void VideoPicture::setSmoothing(bool on) {
    if (on != smooth) {
        smooth = on;
        update();
    }
}

void VideoPicture::showFrame(const VideoFrame& next) {
    // Widened before multiplying, so large frames cannot overflow an int. A refused frame leaves
    // the former picture up.
    const auto needed = static_cast<std::size_t>(next.stride) * static_cast<std::size_t>(next.height);
    if (!next.pixels || next.width <= 0 || next.height <= 0 || next.stride < next.width * 4 ||
        next.pixels->size() < needed) {
        return;
    }
    // The image reads the frame's pixels in place; `shown` keeps them alive while it does.
    shown = next;
    image = QImage(shown.pixels->data(), shown.width, shown.height, shown.stride, QImage::Format_RGB32);
    update();
}

void VideoPicture::clear() {
    if (image.isNull()) {
        return;
    }
    image = QImage();
    shown = VideoFrame{};
    update();
}

QRectF VideoPicture::boundingRect() const {
    return QRectF(QPointF(0, 0), size);
}

void VideoPicture::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
    if (image.isNull()) {
        return;
    }
    painter->setRenderHint(QPainter::SmoothPixmapTransform, smooth);
    painter->drawImage(boundingRect(), image);
}

}  // namespace roulette
