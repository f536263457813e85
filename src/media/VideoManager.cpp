#include "media/VideoManager.h"

namespace roulette {

VideoManager::VideoManager(Platform& platform, QGraphicsItem* parent) : Clip(parent) {
    (void)platform;
    addChild(QStringLiteral("videoLoaderMC"), new Clip);
    addChild(QStringLiteral("videoOpLoaderMC"), new Clip);
    auto* border = addChild(QStringLiteral("videoBorderMC"), new Clip);
    border->setTotalFrames(2);
}

void VideoManager::setupVideo(double width, double height, double bufferSeconds) {
    if (width > 0 && height > 0) {
        frameRect.setSize(QSizeF(width, height));
    }
    buffer = bufferSeconds;
}

void VideoManager::videoSettings(const pugi::xml_document& settings) {
    settingsDocument.reset(settings);
}

void VideoManager::setVideoFrame(double x, double y, double width, double height) {
    frameRect = QRectF(x, y, width, height);
}

void VideoManager::connectToMainHub() {}

void VideoManager::stopVideo() {}

void VideoManager::switchStream() {}

}  // namespace roulette
