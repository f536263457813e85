#pragma once

#include "display/Clip.h"
#include "media/VideoController.h"
#include "media/VideoDisplay.h"
#include "platform/EventDispatcher.h"
#include "platform/NetConnection.h"
#include "platform/Timer.h"

#include <pugixml.hpp>

#include <QRectF>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace roulette {

class NoticeBanner;
class ToolTip;
class VideoLoader;
class VideoPicture;
class VideoReport;
struct Platform;

// The live video panel: the picture (`video`), the loading animation `videoLoaderMC` (its
// text `loadingMsg`), a second animation `videoOpLoaderMC` (its text `label`) and the frame
// `videoBorderMC` (two frames, left to the shell). The stream and its timers are the
// VideoController's; this panel shows what it plays, handles clicks and the tooltip, and
// raises the video's events ("VideoLoaded", "VideoStats", "VideoMetaDataReceived",
// "VideoClick", "VideoDoubleClick").
//
// When no picture has come for kNoticeDelay since it was lost or asked for (a closed or failed
// connection, a stream not found, a loading shown), the notice `videoNoticeMC` takes the
// loading animation's place (or the area `placeNotice` gives): the live picture is
// unavailable, the game goes on with its results on the wheel. It goes when pictures come
// again or the video is stopped.
//
// Without a way to make video connections (`Platform::newVideoConnection` empty) it keeps
// what it is given and plays nothing: nothing connects, it is never stopped, `delay` is 0.
class VideoManager : public Clip, public EventDispatcher, private VideoDisplay {
public:
    static constexpr double kDefaultWidth = 900;
    static constexpr double kDefaultHeight = 675;
    // The lag reported is the buffer, cut to whole seconds and never more than this.
    static constexpr std::chrono::seconds kMaxDelay{3};
    // A second click within this time of the first is a double click.
    static constexpr Milliseconds kDoubleClickInterval{400};
    static constexpr const char* kTooltipName = "videotooltip";
    static constexpr Milliseconds kNoticeDelay{6000};
    static constexpr double kNoticeWidth = 420;
    static constexpr double kNoticeMargin = 16;

    explicit VideoManager(Platform& platform, QGraphicsItem* parent = nullptr);
    ~VideoManager() override;

    // Width and height 0 keep the picture's size.
    void setupVideo(double width, double height, Seconds bufferTime);
    void streams(const std::vector<std::string>& names) { controller.streams(names); }
    [[nodiscard]] const std::vector<std::string>& streams() const { return controller.streams(); }
    void application(const std::string& name) { controller.application(name); }
    [[nodiscard]] const std::string& application() const { return controller.application(); }
    // The settings document; its arrival starts the video.
    void videoSettings(const pugi::xml_document& settings);
    [[nodiscard]] const pugi::xml_document& videoSettings() const { return controller.settings(); }

    void setVideoFrame(double x, double y, double width, double height);
    [[nodiscard]] QRectF videoFrame() const { return frameRect; }
    void setSmoothing(bool on);
    [[nodiscard]] bool smoothing() const { return smoothOn; }
    [[nodiscard]] Seconds bufferTime() const { return controller.bufferTime(); }

    void connectToMainHub();
    // To the default video host (a setting) when no server is given.
    void createConnection();
    void createConnection(const std::string& server, const std::string& application = {});
    // "down", "up" or "reload" (any other kind).
    void switchStream(const std::string& kind, bool clear = false);
    void forceVideoQuality();
    void stopVideo();
    void setVolume(double volume) { controller.setVolume(volume); }
    void setMouseEnable(bool on) { setMouseEnabled(on); }

    [[nodiscard]] std::string streamName() const { return controller.streamName(); }
    // The readings are 0 while no stream is available.
    [[nodiscard]] int fps() const;
    [[nodiscard]] Seconds buffer() const { return controller.readings().bufferLength; }
    [[nodiscard]] std::int64_t dframes() const { return controller.readings().droppedFrames; }
    // Pictures put on screen so far.
    [[nodiscard]] std::int64_t frames() const { return controller.readings().shownFrames; }
    // Video bytes per second, rounded.
    [[nodiscard]] std::int64_t mbps() const;
    // How far the picture lags the table, in whole seconds.
    [[nodiscard]] std::chrono::seconds delay() const;
    // The stream time of the picture on screen; empty while no stream
    // is available or after `stopVideo`.
    [[nodiscard]] std::optional<std::chrono::milliseconds> shownTimestamp() const;

    [[nodiscard]] bool videoStopped() const { return controller.videoStopped(); }
    [[nodiscard]] bool videoClosed() const { return controller.videoClosed(); }
    [[nodiscard]] bool streamAvailable() const { return controller.streamAvailable(); }
    [[nodiscard]] bool waiting() const { return controller.waiting(); }
    [[nodiscard]] bool downgradeCheck() const { return controller.downgradeCheck(); }
    [[nodiscard]] bool videoClicked() const { return clicked; }
    [[nodiscard]] static std::string tooltipname() { return kTooltipName; }
    // Whether the video tooltip may show, and where it shows (nullptr: nowhere).
    void tooltip(bool on) { tipAllowed = on; }
    void useToolTip(ToolTip* tip) { tips = tip; }
    // Where every status code of the connection and its stream goes (nullptr: nowhere).
    void reportTo(VideoReport* report) { controller.reportTo(report); }

    [[nodiscard]] static std::string generateUniqueKey() { return VideoController::generateUniqueKey(); }
    [[nodiscard]] VideoPicture* video() const { return picture; }
    [[nodiscard]] NoticeBanner& notice() const { return *unavailable; }
    // The notice in the middle of `area` (in this panel's units), at most kNoticeWidth wide and
    // a margin narrower than the area.
    void placeNotice(const QRectF& area);
    // While held, the notice gives way to what lies over the picture (the result): it stays
    // hidden, and comes back when let go if the picture is still missing then.
    void holdNotice(bool held);
    [[nodiscard]] const VideoController& state() const { return controller; }

private:
    VideoSurface& surface() override;
    void showLoader() override;
    void hideLoaders() override;
    void setClicksEnabled(bool on) override { setMouseEnable(on); }
    void pictureLost() override;
    void pictureBack() override;
    void showNotice();
    void centreNotice();

    [[nodiscard]] bool playsVideo() const;
    void tapped();
    void pointerEntered();
    void hideTip();

    Platform& platform;
    VideoPicture* picture;
    VideoLoader* loader;
    VideoLoader* optimising;
    NoticeBanner* unavailable;
    std::optional<QRectF> noticeArea;
    Timer noticeDelay;
    bool noticeHeld = false;
    bool noticeDue = false;  // the notice would show but for the hold
    QRectF frameRect{0, 0, kDefaultWidth, kDefaultHeight};
    bool smoothOn = false;
    bool clicked = false;
    bool tipAllowed = true;
    ToolTip* tips = nullptr;
    std::optional<std::int64_t> lastClickMs;
    VideoController controller;
};

}  // namespace roulette
