#pragma once

#include "display/Clip.h"
#include "platform/Timer.h"

#include <QString>
#include <QStringList>

#include <chrono>
#include <cstdint>
#include <vector>

namespace roulette {

class TextField;
class VideoManager;

// The video details panel: a small translucent dark box with one monospaced row per reading
// of the live video, each with its unit: "Buffer: " with the whole seconds in the buffer
// ("2 s"), "Frames: " in frames per second ("25 fps"), "Dropped: " the share of the frames
// dropped ("2.5%") and "Bitrate: " ("850 kbit/s"). It shows zeros until it is given readings.
// Shown by `toggle`, it closes by itself kShownFor later unless toggled off before.
class VideoDetails : public Clip {
public:
    static constexpr double kWidth = 190;
    static constexpr double kTextSize = 15;
    static constexpr Milliseconds kShownFor{10000};

    explicit VideoDetails(Scheduler& scheduler, QGraphicsItem* parent = nullptr);

    // Shows the panel for kShownFor, or hides it when it is shown.
    void toggle();

    // Writes what the video measures now.
    void readFrom(const VideoManager& video);
    [[nodiscard]] QStringList rows() const;

    // Dropped frames as a percentage of the frames the stream had, one decimal: "2.5%".
    [[nodiscard]] static QString droppedShare(std::int64_t dropped, std::int64_t shown);
    // Bytes per second as bits per second: "850 kbit/s" below a megabit, "2.4 Mbit/s" from there.
    [[nodiscard]] static QString bitRate(std::int64_t bytesPerSecond);

private:
    void write(std::chrono::seconds buffer, int fps, std::int64_t dropped, std::int64_t shown,
               std::int64_t bytesPerSecond);

    std::vector<TextField*> fields;
    Timer closing;
};

}  // namespace roulette
