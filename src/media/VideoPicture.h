#pragma once

#include "display/Clip.h"
#include "platform/NetConnection.h"

#include <QImage>
#include <QSizeF>

namespace roulette {

// The video surface: shows the last picture a stream gave it, scaled into its area, and
// repaints only when a new picture arrives or the area changes. The picture is shown straight
// from the decoder's shared pixels, which it keeps alive until the next one, with no copy. It
// covers its area (and takes touches there) even while it shows nothing.
class VideoPicture : public Clip, public VideoSurface {
public:
    explicit VideoPicture(QGraphicsItem* parent = nullptr);

    void setArea(QSizeF size);
    [[nodiscard]] QSizeF area() const { return size; }
    void setSmoothing(bool on);

    // A frame without pixels, or with fewer bytes than its size needs, is ignored.
    void showFrame(const VideoFrame& frame) override;
    void clear() override;
    // What is shown now; null when nothing is.
    [[nodiscard]] const QImage& picture() const { return image; }

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    VideoFrame shown;
    QImage image;
    QSizeF size;
    bool smooth = false;
};

}  // namespace roulette
