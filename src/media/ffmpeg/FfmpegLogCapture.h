#pragma once

#include <string>
#include <string_view>

namespace roulette::ffmpeg {

// While one lives on a thread, FFmpeg's messages from that thread are kept instead of printed,
// so the thread can classify how an open or a read ended ("Server error: No such stream").
// Messages from other threads go to FFmpeg's own printer as before. One per thread at a time.
class FfmpegLogCapture {
public:
    FfmpegLogCapture();
    FfmpegLogCapture(const FfmpegLogCapture&) = delete;
    FfmpegLogCapture& operator=(const FfmpegLogCapture&) = delete;
    ~FfmpegLogCapture();

    // True when an error or warning logged on this thread so far contains `fragment`.
    [[nodiscard]] bool saw(std::string_view fragment) const;
    // Called by the log callback.
    void keep(std::string line);

private:
    std::string errors;
};

}  // namespace roulette::ffmpeg
