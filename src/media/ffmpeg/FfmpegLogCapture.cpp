/*
 * Routes FFmpeg's process-wide log callback to the capture of the calling thread. The callback is
 * installed once and stays; constructor and destructor only set and clear a thread-local pointer,
 * so a capture must end on the thread that made it.
 */
#include "media/ffmpeg/FfmpegLogCapture.h"

extern "C" {
#include <libavutil/log.h>
}

#include <cstdarg>
#include <mutex>

namespace roulette::ffmpeg {
namespace {

// Enough of what a connection logs to classify its end; older lines are let go.
constexpr std::size_t kKeptBytes = 8192;

thread_local FfmpegLogCapture* capture = nullptr;

void logLine(void* object, int level, const char* format, va_list arguments) {
    if (capture == nullptr) {
        av_log_default_callback(object, level, format, arguments);
        return;
    }
    // FFmpeg's levels grow as severity falls, so this drops informational and debug lines.
    if (level > AV_LOG_WARNING) {
        return;
    }
    char line[1024];
    int printPrefix = 1;
    av_log_format_line2(object, level, format, arguments, line, sizeof line, &printPrefix);
    capture->keep(line);
}

}  // namespace

FfmpegLogCapture::FfmpegLogCapture() {
    static std::once_flag installed;
    std::call_once(installed, [] { av_log_set_callback(logLine); });
    capture = this;
}

FfmpegLogCapture::~FfmpegLogCapture() {
    capture = nullptr;
}

bool FfmpegLogCapture::saw(std::string_view fragment) const {
    return errors.find(fragment) != std::string::npos;
}

void FfmpegLogCapture::keep(std::string line) {
    errors += line;
    if (errors.size() > kKeptBytes) {
        // Keeps the newest bytes: at 8200 the first 8 go, even if that cuts a line.
        errors.erase(0, errors.size() - kKeptBytes);
    }
}

}  // namespace roulette::ffmpeg
