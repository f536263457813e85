#pragma once

#include "display/Clip.h"

#include <QString>
#include <QStringList>

#include <chrono>
#include <cstdint>
#include <vector>

namespace roulette {

class TextField;
class VideoManager;

// The video details panel: a small translucent dark box with one monospaced row per reading
// of the live video, the way streaming players show their statistics: "BFR: " with the whole
// seconds in the buffer, "FPS: " with the frame rate, "DRP: " with the share of frames dropped
// and "BIT: " with the bit rate. It shows zeros until it is given readings.
class VideoDetails : public Clip {
public:
    static constexpr double kWidth = 184;
    static constexpr double kTextSize = 16;

    explicit VideoDetails(QGraphicsItem* parent = nullptr);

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
};

}  // namespace roulette
