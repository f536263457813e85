#pragma once

namespace roulette {

class VideoSurface;

// What the video's state machine (VideoController) asks of the panel that shows the video.
class VideoDisplay {
public:
    virtual ~VideoDisplay() = default;

    // Where the stream's pictures go; lives as long as the panel.
    [[nodiscard]] virtual VideoSurface& surface() = 0;
    // The loading animation shown and running.
    virtual void showLoader() = 0;
    // The loading animation (stopped) and the second animation hidden.
    virtual void hideLoaders() = 0;
    // Clicks on the picture handled or let through.
    virtual void setClicksEnabled(bool on) = 0;
    // No picture comes now: the connection closed or failed, or the stream was not found.
    virtual void pictureLost() {}
    // The stream's pictures come again: its metadata arrived.
    virtual void pictureBack() {}
};

}  // namespace roulette
