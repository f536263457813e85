/*
 * Opens the sound device on demand and writes samples straight to it. play() goes through open()
 * for each batch, but the work is done once: afterwards the sink or the failed flag answers. The
 * volume is kept apart from the sink, so a level set before the first sound still applies when the
 * sink is made.
 */
#include "media/ffmpeg/AudioOutput.h"

#include "media/ffmpeg/StreamDecoder.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QMediaDevices>

namespace roulette::ffmpeg {

AudioOutput::AudioOutput() = default;

AudioOutput::~AudioOutput() {
    if (sink) {
        sink->stop();
    }
}

bool AudioOutput::open() {
    if (sink || failed) {
        return !failed;
    }
    const QAudioDevice output = QMediaDevices::defaultAudioOutput();
    if (output.isNull()) {
        failed = true;
        return false;
    }
    QAudioFormat format;
    format.setSampleRate(kAudioSampleRate);
    format.setChannelCount(2);
    format.setSampleFormat(QAudioFormat::Int16);
    sink = std::make_unique<QAudioSink>(output, format);
    sink->setVolume(volume);
    // Without a sound server start() gives no device and an OpenError.
    device = sink->start();
    if (device == nullptr || sink->error() == QAudio::OpenError) {
        sink.reset();
        // The device belongs to the sink just destroyed, so the pointer must go with it.
        device = nullptr;
        failed = true;
        return false;
    }
    return true;
}

void AudioOutput::play(const std::vector<std::int16_t>& samples) {
    if (samples.empty() || !open()) {
        return;
    }
    // The size is in bytes: 1920 samples (960 per channel) are 3840 bytes.
    device->write(reinterpret_cast<const char*>(samples.data()),
                  static_cast<qint64>(samples.size() * sizeof(std::int16_t)));
}

void AudioOutput::setVolume(double level) {
    volume = level;
    if (sink) {
        sink->setVolume(level);
    }
}

}  // namespace roulette::ffmpeg
