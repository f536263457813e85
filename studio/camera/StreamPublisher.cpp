/*
 * Carries one stream from queued pictures and sound to the server. push() puts items on a short
 * queue and the worker's run() takes them off one at a time, so encoding and network waits stay
 * out of the caller's thread. A Session holds the FFmpeg state of one connection: open() must
 * succeed before write(), and its destructor releases everything, however far open() came. When a
 * write fails, run() throws the whole Session away and builds another for a later item. The queue
 * and the stop flag are shared under the lock; the other two flags are atomics.
 */
#include "camera/StreamPublisher.h"

#include "platform/NetConnection.h"

#include <QLoggingCategory>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>

namespace roulette::studio {

namespace {

Q_LOGGING_CATEGORY(lcPublisher, "roulette.studio.camera")

constexpr std::size_t kMaxQueued = 25;
// Counted from the start of one attempt to the start of the next, so an attempt that itself took
// longer than this may be followed by another at once.
constexpr auto kRetryAfter = std::chrono::seconds(1);

QString ffmpegError(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return QString::fromLatin1(text);
}

// FFmpeg calls this again and again while it waits on the network; a result other than 0 makes it
// give up the call. That is how the destructor ends a connect or write that hangs.
int interruptRequested(void* flag) {
    return static_cast<std::atomic<bool>*>(flag)->load() ? 1 : 0;
}

}  // namespace

// One connection's encoders and muxer; made afresh for each connection, so every
// connection starts with a key frame and its own headers.
class StreamPublisher::Session {
public:
    // Keeps a reference to the settings and a pointer to the flag, both owned by the publisher.
    // They outlive the session because it lives inside run(), which the publisher's destructor
    // joins.
    Session(const Settings& streamSettings, std::atomic<bool>* interruptFlag)
        : settings(streamSettings), interrupted(interruptFlag) {}
    ~Session() { close(); }

    // The order matters: the encoders look at the container's flags, so the format comes first,
    // and the header describes both streams, so they must exist before it is written. A false
    // return leaves things half built, which is fine because close() copes with any stage.
    bool open(QString* error) {
        if (avformat_alloc_output_context2(&format, nullptr, "flv", settings.url.c_str()) < 0 || !format) {
            *error = QStringLiteral("no FLV muxer");
            return false;
        }
        format->interrupt_callback = {interruptRequested, interrupted};
        if (!openVideo(error) || !openAudio(error))
            return false;
        AVDictionary* io = nullptr;
        av_dict_set(&io, "tcp_nodelay", "1", 0);
        // The query joins the address only for the connection itself. The muxer's context and the
        // log lines use the bare settings.url, which keeps the secret out of them.
        const std::string url =
            settings.publishQuery.empty() ? settings.url : settings.url + '?' + settings.publishQuery;
        int result = avio_open2(&format->pb, url.c_str(), AVIO_FLAG_WRITE, &format->interrupt_callback, &io);
        // FFmpeg takes out the options it used and leaves the others in the dictionary, so it is
        // freed whether or not the call succeeded.
        av_dict_free(&io);
        if (result < 0) {
            *error = QStringLiteral("cannot connect: ") + ffmpegError(result);
            return false;
        }
        // Must be set before the header is written, since the FLV muxer sends the metadata along
        // with it.
        if (settings.timelineEpochMs != 0)
            av_dict_set(&format->metadata, kTimelineEpochMetadata, std::to_string(settings.timelineEpochMs).c_str(), 0);
        AVDictionary* muxer = nullptr;
        // A live stream has neither a length nor a size to write back at the end.
        av_dict_set(&muxer, "flvflags", "no_duration_filesize", 0);
        result = avformat_write_header(format, &muxer);
        av_dict_free(&muxer);
        if (result < 0) {
            *error = QStringLiteral("cannot start the stream: ") + ffmpegError(result);
            return false;
        }
        // Tells close() that a trailer may be written; FFmpeg allows one only after a successful
        // header.
        headerWritten = true;
        return true;
    }

    // If the picture fails the sound is not tried: run() drops the session on false anyway.
    bool write(const Item& item) {
        return writePicture(*item.picture, item.timestampMs) && writeSound(*item.sound, item.firstSample);
    }

private:
    bool openVideo(QString* error) {
        const AVCodec* codec = avcodec_find_encoder_by_name("libx264");
        if (!codec) {
            *error = QStringLiteral("no libx264 encoder");
            return false;
        }
        video = avcodec_alloc_context3(codec);
        video->width = settings.width;
        video->height = settings.height;
        video->pix_fmt = AV_PIX_FMT_YUV420P;
        // One tick is a millisecond, so the camera's timestamps serve as pts unchanged: at 25
        // pictures a second they step by 40, and a dropped picture just leaves a larger step.
        video->time_base = {1, 1000};
        video->framerate = {settings.framesPerSecond, 1};
        // Counted in pictures, so one second's worth makes a key frame each second; a player that
        // joins has to wait about that long at most for a picture it can decode.
        video->gop_size = settings.framesPerSecond;
        video->max_b_frames = 0;
        // One thread per stream is plenty at these sizes; x264 would otherwise start dozens.
        video->thread_count = 1;
        video->bit_rate = settings.videoBitRate;
        // The peak rate equals the average and the buffer holds one second of it, so a busy
        // picture or key frame can't swell the stream far beyond its bit rate.
        video->rc_max_rate = settings.videoBitRate;
        video->rc_buffer_size = settings.videoBitRate;
        // FLV carries the codec's parameter sets once in its header rather than in the key frames.
        // The flag only has an effect if set before the encoder is opened.
        if (format->oformat->flags & AVFMT_GLOBALHEADER)
            video->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        AVDictionary* options = nullptr;
        av_dict_set(&options, "preset", "ultrafast", 0);
        av_dict_set(&options, "tune", "zerolatency", 0);
        const int result = avcodec_open2(video, codec, &options);
        av_dict_free(&options);
        if (result < 0) {
            *error = QStringLiteral("cannot open the H.264 encoder: ") + ffmpegError(result);
            return false;
        }
        videoStream = avformat_new_stream(format, nullptr);
        // Copied after avcodec_open2, because opening is what fills in the extradata that the
        // header needs.
        avcodec_parameters_from_context(videoStream->codecpar, video);
        videoStream->time_base = video->time_base;
        picture = av_frame_alloc();
        picture->format = video->pix_fmt;
        picture->width = video->width;
        picture->height = video->height;
        if (av_frame_get_buffer(picture, 0) < 0) {
            *error = QStringLiteral("no memory for a picture");
            return false;
        }
        return true;
    }

    bool openAudio(QString* error) {
        const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_AAC);
        if (!codec) {
            *error = QStringLiteral("no AAC encoder");
            return false;
        }
        audio = avcodec_alloc_context3(codec);
        // Planar float: each channel has its own plane, so with one channel all the samples lie in
        // data[0], where writeSound() copies them.
        audio->sample_fmt = AV_SAMPLE_FMT_FLTP;
        audio->sample_rate = settings.sampleRate;
        av_channel_layout_default(&audio->ch_layout, 1);
        audio->bit_rate = settings.audioBitRate;
        audio->time_base = {1, settings.sampleRate};
        audio->thread_count = 1;
        if (format->oformat->flags & AVFMT_GLOBALHEADER)
            audio->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        const int result = avcodec_open2(audio, codec, nullptr);
        if (result < 0) {
            *error = QStringLiteral("cannot open the AAC encoder: ") + ffmpegError(result);
            return false;
        }
        audioStream = avformat_new_stream(format, nullptr);
        avcodec_parameters_from_context(audioStream->codecpar, audio);
        audioStream->time_base = audio->time_base;
        sound = av_frame_alloc();
        sound->format = audio->sample_fmt;
        // The encoder sets frame_size when it is opened, and writeSound() cuts the sound into
        // pieces of just this length.
        sound->nb_samples = audio->frame_size;
        sound->sample_rate = audio->sample_rate;
        av_channel_layout_copy(&sound->ch_layout, &audio->ch_layout);
        if (av_frame_get_buffer(sound, 0) < 0) {
            *error = QStringLiteral("no memory for sound");
            return false;
        }
        return true;
    }

    bool writePicture(const QImage& source, std::int64_t timestampMs) {
        // Keeps the scaler while the picture size stays the same and rebuilds it when it changes.
        // RGB32 lies in memory as B, G, R, A on little-endian machines, hence the BGRA source
        // format.
        scaler = sws_getCachedContext(scaler, source.width(), source.height(), AV_PIX_FMT_BGRA, video->width,
                                      video->height, video->pix_fmt, SWS_BILINEAR, nullptr, nullptr, nullptr);
        // The encoder may still hold a reference to the last picture's buffer; this gives the
        // frame a buffer of its own before it is overwritten.
        if (!scaler || av_frame_make_writable(picture) < 0)
            return false;
        const uint8_t* planes[1] = {source.constBits()};
        const int strides[1] = {static_cast<int>(source.bytesPerLine())};
        sws_scale(scaler, planes, strides, 0, source.height(), picture->data, picture->linesize);
        picture->pts = timestampMs;
        return send(video, videoStream, picture);
    }

    // Recuts sound of any length into encoder frames and keeps the rest for the next call. With
    // 1764 samples per item and frames of 1024, a first item at sample 44100 sends one frame and
    // leaves 740 samples with pendingFirst at 45124; the next item is expected at 45124 + 740 =
    // 45864, and then two frames go out and 456 samples stay.
    bool writeSound(const std::vector<float>& samples, std::int64_t firstSample) {
        // A gap in the sound (pictures dropped) starts the pending samples afresh.
        if (pendingFirst + static_cast<std::int64_t>(pending.size()) != firstSample) {
            pending.clear();
            pendingFirst = firstSample;
        }
        pending.insert(pending.end(), samples.begin(), samples.end());
        const auto frameSize = static_cast<std::size_t>(audio->frame_size);
        std::size_t used = 0;
        while (pending.size() - used >= frameSize) {
            if (av_frame_make_writable(sound) < 0)
                return false;
            std::memcpy(sound->data[0], pending.data() + used, frameSize * sizeof(float));
            sound->pts = pendingFirst;
            if (!send(audio, audioStream, sound))
                return false;
            used += frameSize;
            pendingFirst += static_cast<std::int64_t>(frameSize);
        }
        // Removed once after the loop rather than frame by frame, so the remaining samples are
        // moved only once.
        pending.erase(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(used));
        return true;
    }

    // Hands one frame to the encoder and writes out each packet it has ready. There may be none
    // yet, as the AAC encoder holds sound back at the start; the loop then ends at once and that
    // still counts as success.
    bool send(AVCodecContext* encoder, AVStream* stream, const AVFrame* frame) {
        if (avcodec_send_frame(encoder, frame) < 0)
            return false;
        AVPacket* packet = av_packet_alloc();
        bool ok = true;
        while (avcodec_receive_packet(encoder, packet) == 0) {
            // The muxer may choose its own time base when it writes the header, and FLV counts in
            // milliseconds: a sound pts of 44100 at 44100 samples a second becomes 1000.
            av_packet_rescale_ts(packet, encoder->time_base, stream->time_base);
            packet->stream_index = stream->index;
            // Orders the packets of both streams by time and takes over the packet's data, leaving
            // the packet empty for the next round of the loop.
            if (av_interleaved_write_frame(format, packet) < 0) {
                ok = false;
                break;
            }
        }
        av_packet_free(&packet);
        return ok;
    }

    // The trailer needs the open connection and the connection hangs on the format, so they go in
    // this order. FFmpeg's free functions accept null, which covers an open() that stopped early.
    void close() {
        if (format && headerWritten)
            av_write_trailer(format);
        if (format && format->pb)
            avio_closep(&format->pb);
        avformat_free_context(format);
        format = nullptr;
        avcodec_free_context(&video);
        avcodec_free_context(&audio);
        av_frame_free(&picture);
        av_frame_free(&sound);
        sws_freeContext(scaler);
        scaler = nullptr;
    }

    const Settings& settings;
    std::atomic<bool>* interrupted;
    AVFormatContext* format = nullptr;
    AVCodecContext* video = nullptr;
    AVCodecContext* audio = nullptr;
    // Both streams belong to the format and are freed with it.
    AVStream* videoStream = nullptr;
    AVStream* audioStream = nullptr;
    AVFrame* picture = nullptr;
    AVFrame* sound = nullptr;
    SwsContext* scaler = nullptr;
    bool headerWritten = false;
    std::vector<float> pending;
    // Timeline number of the first pending sample. The -1 matches no sample number from 0 up, so
    // the first sound sets it.
    std::int64_t pendingFirst = -1;
};

// The thread starts during construction and uses the other members at once, which works only
// because worker is declared last in the class.
StreamPublisher::StreamPublisher(Settings publisherSettings)
    : settings(std::move(publisherSettings)), worker([this] { run(); }) {}

StreamPublisher::~StreamPublisher() {
    {
        std::lock_guard guard(lock);
        // Set under the lock so that the worker can't check its condition, miss the change and
        // then sleep through the notification.
        stopping = true;
    }
    // Wakes a worker that is inside FFmpeg rather than waiting on the queue; without it, join()
    // could last as long as the network call.
    interrupted = true;
    wake.notify_all();
    worker.join();
}

void StreamPublisher::push(std::shared_ptr<const QImage> picture, std::int64_t timestampMs,
                           std::shared_ptr<const std::vector<float>> sound, std::int64_t firstSample) {
    {
        std::lock_guard guard(lock);
        // Holds at most 25 items, one second at 25 pictures a second. Dropping the oldest keeps
        // the stream close to live.
        if (queue.size() >= kMaxQueued)
            queue.pop_front();
        queue.push_back({std::move(picture), timestampMs, std::move(sound), firstSample});
    }
    wake.notify_one();
}

void StreamPublisher::run() {
    std::unique_ptr<Session> session;
    auto lastAttempt = std::chrono::steady_clock::now() - kRetryAfter;
    QString lastError;
    for (;;) {
        Item item;
        {
            std::unique_lock guard(lock);
            wake.wait(guard, [this] { return stopping || !queue.empty(); });
            // Checked before the queue, so items still waiting at the end are dropped.
            if (stopping)
                break;
            item = std::move(queue.front());
            queue.pop_front();
        }
        if (!session) {
            // The item is already off the queue and is dropped here, so after a reconnection the
            // stream goes on with fresh pictures instead of old ones.
            if (std::chrono::steady_clock::now() - lastAttempt < kRetryAfter)
                continue;
            lastAttempt = std::chrono::steady_clock::now();
            QString error;
            if (settings.mayConnect && !settings.mayConnect()) {
                error = QStringLiteral(
                    "what listens on its port, if anything, is not the studio's own nginx; waiting for it");
            } else {
                session = std::make_unique<Session>(settings, &interrupted);
                if (!session->open(&error))
                    session.reset();
            }
            if (!session) {
                // Logged only when the reason changes, otherwise a server that is down would fill
                // the log with a line every second. A successful connection clears lastError, so
                // the same reason is reported again after a later loss.
                if (error != lastError)
                    qCWarning(lcPublisher) << "stream" << settings.url.c_str() << "not published:" << error;
                lastError = error;
                continue;
            }
            lastError.clear();
            connected = true;
        }
        // The item that failed is not sent again; the next session starts with a later one.
        if (!session->write(item)) {
            qCWarning(lcPublisher) << "stream" << settings.url.c_str() << "lost; connecting again";
            session.reset();
            connected = false;
        }
    }
    session.reset();
    connected = false;
}

}  // namespace roulette::studio
