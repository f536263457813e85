#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class QAudioSink;
class QIODevice;

namespace roulette::ffmpeg {

// Plays 16-bit stereo sound (at the decoder's rate) on the default audio output, opened with
// the first sound. Where there is no device or it cannot be opened it stays silent for good
// and says so (silent()), so the caller stops decoding sound. Event thread only.
class AudioOutput {
public:
    AudioOutput();
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;
    ~AudioOutput();

    void play(const std::vector<std::int16_t>& samples);
    // 0 (silent) to 1.
    void setVolume(double volume);
    [[nodiscard]] bool silent() const { return failed; }

private:
    bool open();

    std::unique_ptr<QAudioSink> sink;
    QIODevice* device = nullptr;
    double volume = 1;
    bool failed = false;
};

}  // namespace roulette::ffmpeg
