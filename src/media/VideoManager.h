#pragma once

#include "display/Clip.h"

#include <pugixml.hpp>

#include <QRectF>

#include <string>
#include <vector>

namespace roulette {

struct Platform;

// The live video until its own work lands: it keeps what the shell gives it (streams,
// application name, settings, frame) and plays nothing. It is never stopped, has no lag
// (`delay` 0), and `connectToMainHub`, `stopVideo` and `switchStream` do nothing. Its
// indicator clips `videoLoaderMC`, `videoOpLoaderMC` and `videoBorderMC` (two frames) exist,
// so the shell can place them.
class VideoManager : public Clip {
public:
    static constexpr double kDefaultWidth = 900;
    static constexpr double kDefaultHeight = 675;

    explicit VideoManager(Platform& platform, QGraphicsItem* parent = nullptr);

    // Width and height 0 keep the frame's size; the buffer is in seconds.
    void setupVideo(double width, double height, double bufferSeconds);
    void streams(const std::vector<std::string>& names) { streamNames = names; }
    [[nodiscard]] const std::vector<std::string>& streams() const { return streamNames; }
    void application(const std::string& name) { applicationName = name; }
    [[nodiscard]] const std::string& application() const { return applicationName; }
    // The settings document; its arrival starts the video.
    void videoSettings(const pugi::xml_document& settings);
    [[nodiscard]] const pugi::xml_document& videoSettings() const { return settingsDocument; }

    void setVideoFrame(double x, double y, double width, double height);
    [[nodiscard]] QRectF videoFrame() const { return frameRect; }
    void setSmoothing(bool on) { smoothOn = on; }
    [[nodiscard]] bool smoothing() const { return smoothOn; }
    [[nodiscard]] double bufferSeconds() const { return buffer; }

    void connectToMainHub();
    void stopVideo();
    void switchStream();
    [[nodiscard]] bool videoStopped() const { return false; }
    // The video's lag behind the table in milliseconds.
    [[nodiscard]] int delay() const { return 0; }

private:
    std::vector<std::string> streamNames;
    std::string applicationName;
    pugi::xml_document settingsDocument;
    QRectF frameRect{0, 0, kDefaultWidth, kDefaultHeight};
    bool smoothOn = false;
    double buffer = 0;
};

}  // namespace roulette
