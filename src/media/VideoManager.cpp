/*
 * Puts the live video on screen around the VideoController that runs the stream. Requests to
 * connect, switch or stop reach the controller only when the platform can make video connections.
 * The controller answers through the VideoDisplay calls, which drive the loading animations and
 * the notice. The notice rests on a countdown, a hold and a due flag: a loss starts the countdown,
 * its end shows the notice or, during a hold, marks it due, and the picture's return clears
 * countdown and flag.
 */
#include "media/VideoManager.h"

#include "display/TextField.h"
#include "games/NoticeBanner.h"
#include "media/VideoLoader.h"
#include "media/VideoPicture.h"
#include "platform/EventNames.h"
#include "platform/Platform.h"
#include "platform/Scheduler.h"
#include "ui/Language.h"
#include "ui/ToolTip.h"
#include "utilities/GlobalConfig.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

namespace roulette {
namespace {

QString languageText(std::string_view key) {
    return QString::fromStdString(Language::getInstance().getProperty(key));
}

}  // namespace

// The notice timer fires once per start. The controller is handed this panel before the picture
// and the loaders exist, so it must not call the display until the body has run.
VideoManager::VideoManager(Platform& services, QGraphicsItem* parent)
    : Clip(parent),
      platform(services),
      noticeDelay(services.scheduler, kNoticeDelay, 1),
      controller(services, *this, *this) {
    picture = addChild(QStringLiteral("video"), new VideoPicture);
    picture->setArea(frameRect.size());
    loader = addChild(QStringLiteral("videoLoaderMC"), new VideoLoader(QStringLiteral("loadingMsg")));
    optimising = addChild(QStringLiteral("videoOpLoaderMC"), new VideoLoader(QStringLiteral("label")));
    for (VideoLoader* box : {loader, optimising}) {
        box->setPos((kDefaultWidth - VideoLoader::kWidth) / 2, (kDefaultHeight - VideoLoader::kHeight) / 2);
    }
    unavailable = addChild(QStringLiteral("videoNoticeMC"), new NoticeBanner(kNoticeWidth));
    centreNotice();
    noticeDelay.onTimer = [this] { showNotice(); };
    auto* border = addChild(QStringLiteral("videoBorderMC"), new Clip);
    border->setTotalFrames(2);
    // Clicks stay off until setMouseEnable is called again, by the controller through
    // setClicksEnabled or from outside.
    setMouseEnable(false);
    onTap = [this](Clip&) { tapped(); };
    onPointerOver = [this](Clip&) { pointerEntered(); };
    onPointerOut = [this](Clip&) { hideTip(); };
}

VideoManager::~VideoManager() = default;

bool VideoManager::playsVideo() const {
    return static_cast<bool>(platform.newVideoConnection);
}

void VideoManager::setupVideo(double width, double height, Seconds bufferTime) {
    controller.bufferTime(bufferTime);
    if (width > 0 && height > 0) {
        frameRect.setSize(QSizeF(width, height));
        picture->setArea(frameRect.size());
    }
}

void VideoManager::videoSettings(const pugi::xml_document& settings) {
    // Handed over even when nothing can play, so that the document can still be read back; the
    // controller needs it before connecting.
    controller.settings(settings);
    if (!playsVideo()) {
        return;
    }
    connectToMainHub();
    loader->setText(languageText("loadingvideo"));
}

void VideoManager::setVideoFrame(double x, double y, double width, double height) {
    frameRect = QRectF(x, y, width, height);
    picture->setPos(x, y);
    picture->setArea(frameRect.size());
    for (VideoLoader* box : {loader, optimising}) {
        // Only y follows the frame; x stays as the constructor set it. This comes before
        // centreNotice, which may take its position from the loader.
        box->setY(y + (height - VideoLoader::kHeight) / 2);
    }
    centreNotice();
}

void VideoManager::setSmoothing(bool on) {
    smoothOn = on;
    picture->setSmoothing(on);
}

void VideoManager::connectToMainHub() {
    if (playsVideo()) {
        controller.connectToMainHub();
        optimising->setText(languageText("optimizingvideo"));
    }
}

void VideoManager::createConnection() {
    createConnection(GlobalConfig::DEFAULT_VIDEO_HOST);
}

void VideoManager::createConnection(const std::string& server, const std::string& application) {
    if (playsVideo()) {
        controller.createConnection(server, application);
    }
}

void VideoManager::switchStream(const std::string& kind, bool clear) {
    if (playsVideo()) {
        controller.switchStream(kind, clear);
    }
}

void VideoManager::forceVideoQuality() {
    if (playsVideo()) {
        controller.forceVideoQuality();
    }
}

void VideoManager::stopVideo() {
    if (playsVideo()) {
        controller.stopVideo();
        pictureBack();  // stopped on purpose: nothing to tell
    }
}

int VideoManager::fps() const {
    return static_cast<int>(std::lround(controller.readings().currentFps));
}

std::int64_t VideoManager::mbps() const {
    return std::llround(controller.readings().bytesPerSecond);
}

std::chrono::seconds VideoManager::delay() const {
    // Capped first, then cut: 2.9 s gives 2, 5 s gives 3.
    return std::chrono::floor<std::chrono::seconds>(std::min(buffer(), Seconds(kMaxDelay)));
}

std::optional<std::chrono::milliseconds> VideoManager::shownTimestamp() const {
    if (!controller.streamAvailable() || controller.videoStopped()) {
        return std::nullopt;
    }
    return controller.readings().shownTimestamp;
}

VideoSurface& VideoManager::surface() {
    return *picture;
}

void VideoManager::showLoader() {
    // Called before the check, so that a loading that never ends also leads to the notice.
    pictureLost();
    if (!unavailable->isVisible() && !noticeDue) {
        loader->setVisible(true);
        loader->play();
    }
}

void VideoManager::hideLoaders() {
    loader->setVisible(false);
    loader->stop();
    optimising->setVisible(false);
}

void VideoManager::pictureLost() {
    // The delay counts from the first loss: one at 0 s and another at 5 s still bring the notice
    // at 6 s.
    if (!noticeDelay.running() && !unavailable->isVisible() && !noticeDue) {
        noticeDelay.start();
    }
}

void VideoManager::pictureBack() {
    noticeDelay.stop();
    // Cleared too, or letting go of a hold later would show the notice over a picture that is
    // back.
    noticeDue = false;
    unavailable->hide();
}

void VideoManager::holdNotice(bool held) {
    // A repeated hold must stop here: the notice is hidden by then, and reading its state again
    // could lose the due flag.
    if (held == noticeHeld) {
        return;
    }
    // Set before showNotice runs, since that method reads it.
    noticeHeld = held;
    if (held) {
        noticeDue = unavailable->shown();
        unavailable->hide();
    } else if (noticeDue) {
        showNotice();
    }
}

void VideoManager::showNotice() {
    loader->setVisible(false);
    loader->stop();
    optimising->setVisible(false);
    // The delay can run out during a hold; the flag then makes holdNotice show the notice on
    // release.
    if (noticeHeld) {
        noticeDue = true;
        return;
    }
    noticeDue = false;
    unavailable->show(
        NoticeBanner::languageText("videounavailable", "Live picture unavailable"),
        {NoticeBanner::languageText("videogameon", "The game goes on: every result is shown on the wheel.")});
}

void VideoManager::placeNotice(const QRectF& area) {
    noticeArea = area;
    // An area 900 wide gives 420, one 300 wide gives 300 - 2 * 16 = 268.
    unavailable->setWidth(std::min(kNoticeWidth, area.width() - 2 * kNoticeMargin));
    centreNotice();
}

void VideoManager::centreNotice() {
    if (noticeArea) {
        unavailable->centreOn(noticeArea->center());
        return;
    }
    unavailable->centreOn(loader->pos() + QPointF(VideoLoader::kWidth / 2, VideoLoader::kHeight / 2));
}

void VideoManager::tapped() {
    hideTip();
    const std::int64_t now = platform.scheduler.nowMs();
    // Clicks at 0, 300 and 500 ms raise a click, a double click and a click. The first of a pair
    // is announced at once, without waiting for a second.
    const bool second = lastClickMs && now - *lastClickMs <= kDoubleClickInterval.count();
    // The click after a double click starts a new pair.
    lastClickMs = second ? std::nullopt : std::optional<std::int64_t>(now);
    // Flips on both taps of a double click, which so leaves it as it was before the pair.
    clicked = !clicked;
    dispatchEvent(second ? events::kVideoDoubleClick : events::kVideoClick);
}

void VideoManager::pointerEntered() {
    if (!tipAllowed || tips == nullptr) {
        return;
    }
    // After an odd number of taps the key is "videotooltipout", otherwise "videotooltip".
    const std::string key = std::string(kTooltipName) + (clicked ? "out" : "");
    const QSizeF size = picture->area();
    tips->showTip(languageText(key), *picture, QStringLiteral("middle"), QStringLiteral("center"),
                  size.width() / 2 - 20, size.height() / 2 - 50, 0.5, true);
}

void VideoManager::hideTip() {
    if (tips != nullptr) {
        tips->hideTip();
    }
}

}  // namespace roulette
