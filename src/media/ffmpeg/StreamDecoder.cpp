#include "media/ffmpeg/StreamDecoder.h"

#include "media/ffmpeg/EventThreadHandoff.h"
#include "media/ffmpeg/FfmpegLogCapture.h"
#include "media/ffmpeg/FfmpegPointers.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/dict.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>
#include <new>
#include <optional>
#include <thread>
#include <utility>

namespace roulette::ffmpeg {

// An open that gets no answer is given up after this long, and so is a play that receives
// nothing for this long (a server that stopped sending without closing).
constexpr std::chrono::seconds kQuietDeadline{10};

struct StreamDecoder::Shared {
    std::string url;
    std::vector<std::string> arguments;
    Seconds bufferTime;
    std::int64_t largestPicture = kLargestPictureCeiling;
    std::shared_ptr<EventThreadHandoff> handoff;
    DecoderOutput output;
    std::atomic<bool> stop{false};
    std::atomic<bool> audioWanted{true};
    std::atomic<std::int64_t> videoBytes{0};
    // When the worker's wait is given up, in steady_clock ticks; each packet read moves it on.
    std::atomic<std::chrono::steady_clock::rep> quietUntil{0};

    void heard() { quietUntil = (std::chrono::steady_clock::now() + kQuietDeadline).time_since_epoch().count(); }
    // Pictures handed over and not yet taken by the event thread; shared with the tasks, which
    // may run after the decoder is gone.
    std::shared_ptr<std::atomic<int>> picturesInFlight = std::make_shared<std::atomic<int>>(0);
};

namespace {

std::atomic<int> running{0};

// Threads asked to stop are joined later, never by the call that stops them: each retirement
// joins those that have finished, and the process joins the rest when it ends.
class RetiredThreads {
public:
    static RetiredThreads& instance() {
        static RetiredThreads retired;
        return retired;
    }
    void add(std::thread thread, std::shared_ptr<std::atomic<bool>> finished) {
        const std::lock_guard<std::mutex> held(lock);
        for (auto it = threads.begin(); it != threads.end();) {
            if (it->second->load()) {
                it->first.join();
                it = threads.erase(it);
            } else {
                ++it;
            }
        }
        threads.emplace_back(std::move(thread), std::move(finished));
    }
    ~RetiredThreads() {
        for (auto& [thread, finished] : threads) {
            thread.join();
        }
    }

private:
    std::mutex lock;
    std::vector<std::pair<std::thread, std::shared_ptr<std::atomic<bool>>>> threads;
};

int interrupted(void* opaque) {
    const auto& shared = *static_cast<const StreamDecoder::Shared*>(opaque);
    return shared.stop.load() || std::chrono::steady_clock::now().time_since_epoch().count() > shared.quietUntil.load()
               ? 1
               : 0;
}

std::chrono::milliseconds toMilliseconds(std::int64_t time, AVRational base) {
    if (time == AV_NOPTS_VALUE) {
        return std::chrono::milliseconds(0);
    }
    return std::chrono::milliseconds(av_rescale_q(time, base, AVRational{1, 1000}));
}

std::string connectionOption(const std::vector<std::string>& arguments) {
    std::string option;
    for (const std::string& argument : arguments) {
        if (!option.empty()) {
            option += ' ';
        }
        option += "S:" + argument;
    }
    return option;
}

// One decoding run: opens, reads and decodes until stopped or ended.
class Run {
public:
    explicit Run(StreamDecoder::Shared& state) : shared(state) {}

    void play() {
        std::optional<StreamEnd> end;
        try {
            end = open();
            if (!end && !shared.stop) {
                end = read();
            }
        } catch (const std::bad_alloc&) {
            end = StreamEnd::Refused;
        }
        if (end && !shared.stop) {
            hand([end = *end](const DecoderOutput& output) { output.ended(end); });
        }
    }

private:
    struct Decoder {
        CodecContextPtr context;
        AVMediaType type = AVMEDIA_TYPE_UNKNOWN;
    };

    template <typename Task>
    void hand(Task task) {
        shared.handoff->post([output = shared.output, task = std::move(task)] { task(output); });
    }

    std::optional<StreamEnd> open() {
        AVFormatContext* raw = avformat_alloc_context();
        raw->interrupt_callback.callback = interrupted;
        raw->interrupt_callback.opaque = &shared;
        AVDictionary* rawOptions = nullptr;
        if (!shared.arguments.empty()) {
            av_dict_set(&rawOptions, "rtmp_conn", connectionOption(shared.arguments).c_str(), 0);
        }
        av_dict_set(&rawOptions, "tcp_nodelay", "1", 0);
        av_dict_set(&rawOptions, "rtmp_live", "live", 0);
        const auto bufferMs = std::chrono::duration_cast<std::chrono::milliseconds>(shared.bufferTime).count();
        av_dict_set(&rawOptions, "rtmp_buffer", std::to_string(bufferMs).c_str(), 0);
        DictionaryPtr options(rawOptions);
        AVDictionary* passed = options.release();
        const int result = avformat_open_input(&raw, shared.url.c_str(), av_find_input_format("flv"), &passed);
        options.reset(passed);
        if (result < 0) {
            // The open failed, and `raw` is freed. The server's refusal of the name is only told in
            // its error text; everything else means the server could not be reached or gave up.
            return log.saw("No such stream") ? StreamEnd::NotFound : StreamEnd::Lost;
        }
        input.reset(raw);
        shared.heard();  // the first packet has a whole deadline of its own
        return std::nullopt;
    }

    std::optional<StreamEnd> read() {
        PacketPtr packet(av_packet_alloc());
        frame.reset(av_frame_alloc());
        while (!shared.stop) {
            const int result = av_read_frame(input.get(), packet.get());
            if (result == AVERROR(EAGAIN)) {
                continue;
            }
            if (result < 0) {
                // The RTMP client ends a play the server stopped with AVERROR_EOF, a lost
                // connection with another error.
                return result == AVERROR_EOF ? StreamEnd::Stopped : StreamEnd::Lost;
            }
            shared.heard();
            const bool refused = !decode(*packet);
            av_packet_unref(packet.get());
            if (refused) {
                return StreamEnd::Refused;
            }
        }
        return std::nullopt;
    }

    Decoder* decoderFor(const AVStream& stream) {
        auto found = decoders.find(stream.index);
        if (found != decoders.end()) {
            return found->second.context ? &found->second : nullptr;
        }
        Decoder& made = decoders[stream.index];
        const AVCodecParameters& parameters = *stream.codecpar;
        const AVCodec* codec = avcodec_find_decoder(parameters.codec_id);
        if (codec == nullptr ||
            (parameters.codec_type != AVMEDIA_TYPE_VIDEO && parameters.codec_type != AVMEDIA_TYPE_AUDIO)) {
            return nullptr;
        }
        CodecContextPtr context(avcodec_alloc_context3(codec));
        if (avcodec_parameters_to_context(context.get(), &parameters) < 0) {
            return nullptr;
        }
        context->pkt_timebase = stream.time_base;
        context->flags |= AV_CODEC_FLAG_LOW_DELAY;
        // Slice threads only: frame threads hold pictures back.
        context->thread_type = FF_THREAD_SLICE;
        // libavcodec counts a picture's width rounded up to its row alignment: some room over
        // the limit, which handPicture() applies exactly.
        context->max_pixels = shared.largestPicture + shared.largestPicture / 8;
        if (avcodec_open2(context.get(), codec, nullptr) < 0) {
            return nullptr;
        }
        made.context = std::move(context);
        made.type = parameters.codec_type;
        return &made;
    }

    // False when the packet holds a picture past the largest accepted.
    bool decode(const AVPacket& packet) {
        const AVStream& stream = *input->streams[packet.stream_index];
        const bool video = stream.codecpar->codec_type == AVMEDIA_TYPE_VIDEO;
        if (video) {
            shared.videoBytes += packet.size;
        } else if (!shared.audioWanted) {
            return true;
        }
        if (video && std::int64_t{stream.codecpar->width} * stream.codecpar->height > shared.largestPicture) {
            return false;
        }
        Decoder* decoder = decoderFor(stream);
        if (decoder == nullptr || avcodec_send_packet(decoder->context.get(), &packet) < 0) {
            // libavcodec tells a picture past max_pixels, at its open or at a packet, only in its
            // error text.
            return !(video && log.saw("exceeds specified max pixel count"));
        }
        bool accepted = true;
        while (accepted && !shared.stop && avcodec_receive_frame(decoder->context.get(), frame.get()) == 0) {
            const auto timestamp = toMilliseconds(frame->best_effort_timestamp, stream.time_base);
            if (decoder->type == AVMEDIA_TYPE_VIDEO) {
                accepted = handPicture(timestamp);
            } else {
                handSound(timestamp);
            }
            av_frame_unref(frame.get());
        }
        return accepted;
    }

    // The FLV metadata arrives before the streams exist; it goes with the first picture, when
    // the picture's size is known too.
    void handMetadata(int width, int height) {
        if (metadataHanded) {
            return;
        }
        metadataHanded = true;
        StreamMetadata values;
        const AVDictionaryEntry* entry = nullptr;
        while ((entry = av_dict_get(input->metadata, "", entry, AV_DICT_IGNORE_SUFFIX)) != nullptr) {
            values[entry->key] = entry->value;
        }
        // The demuxer keeps the picture's size and rate out of the metadata.
        values.try_emplace("width", std::to_string(width));
        values.try_emplace("height", std::to_string(height));
        for (unsigned i = 0; i < input->nb_streams; ++i) {
            const AVStream& stream = *input->streams[i];
            if (stream.codecpar->codec_type == AVMEDIA_TYPE_VIDEO && stream.avg_frame_rate.num > 0 &&
                stream.avg_frame_rate.den > 0) {
                values.try_emplace("framerate", std::to_string(av_q2d(stream.avg_frame_rate)));
            }
        }
        hand([values = std::move(values)](const DecoderOutput& output) { output.metadata(values); });
    }

    // False when the picture is past the largest accepted.
    bool handPicture(std::chrono::milliseconds timestamp) {
        const int width = frame->width;
        const int height = frame->height;
        if (std::int64_t{width} * height > shared.largestPicture) {
            return false;
        }
        // An event thread that falls behind gets no more pictures until it takes those on their
        // way (they would only pile up, unseen by the buffer, and be dropped late); the skipped
        // ones are never converted.
        if (width <= 0 || height <= 0 || shared.picturesInFlight->load() >= StreamDecoder::kMostPicturesInFlight) {
            return true;
        }
        scaler.reset(sws_getCachedContext(scaler.release(), width, height, static_cast<AVPixelFormat>(frame->format),
                                          width, height, AV_PIX_FMT_RGB32, SWS_BILINEAR, nullptr, nullptr, nullptr));
        if (!scaler) {
            return true;
        }
        const int stride = width * 4;
        auto pixels = std::make_shared<std::vector<std::uint8_t>>(static_cast<std::size_t>(stride) * height);
        std::uint8_t* planes[4] = {pixels->data(), nullptr, nullptr, nullptr};
        const int strides[4] = {stride, 0, 0, 0};
        sws_scale(scaler.get(), frame->data, frame->linesize, 0, height, planes, strides);
        handMetadata(width, height);
        VideoFrame picture{width, height, stride, std::move(pixels), timestamp};
        ++*shared.picturesInFlight;
        hand([picture = std::move(picture), inFlight = shared.picturesInFlight](const DecoderOutput& output) {
            --*inFlight;
            output.picture(picture);
        });
        return true;
    }

    void handSound(std::chrono::milliseconds timestamp) {
        if (!resampler) {
            SwrContext* made = nullptr;
            AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
            if (swr_alloc_set_opts2(&made, &stereo, AV_SAMPLE_FMT_S16, kAudioSampleRate, &frame->ch_layout,
                                    static_cast<AVSampleFormat>(frame->format), frame->sample_rate, 0, nullptr) < 0) {
                return;
            }
            resampler.reset(made);
            if (swr_init(resampler.get()) < 0) {
                resampler.reset();
                shared.audioWanted = false;
                return;
            }
        }
        const int room = swr_get_out_samples(resampler.get(), frame->nb_samples);
        if (room <= 0) {
            return;
        }
        AudioChunk chunk{timestamp, std::vector<std::int16_t>(static_cast<std::size_t>(room) * 2)};
        auto* out = reinterpret_cast<std::uint8_t*>(chunk.samples.data());
        const int converted = swr_convert(resampler.get(), &out, room,
                                          const_cast<const std::uint8_t**>(frame->extended_data), frame->nb_samples);
        if (converted <= 0) {
            return;
        }
        chunk.samples.resize(static_cast<std::size_t>(converted) * 2);
        hand([chunk = std::move(chunk)](const DecoderOutput& output) { output.audio(chunk); });
    }

    StreamDecoder::Shared& shared;
    FfmpegLogCapture log;  // made on the worker thread, with the run
    FormatContextPtr input;
    FramePtr frame;
    ScalerPtr scaler;
    ResamplerPtr resampler;
    std::map<int, Decoder> decoders;
    bool metadataHanded = false;
};

}  // namespace

StreamDecoder::StreamDecoder(std::string url, std::vector<std::string> arguments, Seconds bufferTime,
                             std::int64_t largestPicture, std::shared_ptr<EventThreadHandoff> handoff,
                             DecoderOutput output)
    : shared(std::make_shared<Shared>()) {
    shared->url = std::move(url);
    shared->arguments = std::move(arguments);
    shared->bufferTime = bufferTime;
    shared->largestPicture = std::clamp<std::int64_t>(largestPicture, 1, kLargestPictureCeiling);
    shared->handoff = std::move(handoff);
    shared->output = std::move(output);
    shared->heard();
    ++running;
    worker = std::thread([state = shared, done = finished] {
        // Nothing may leave the thread: an exception there would end the process.
        try {
            Run run(*state);
            run.play();
        } catch (...) {
        }
        --running;
        *done = true;
    });
}

StreamDecoder::~StreamDecoder() {
    shared->stop = true;
    RetiredThreads::instance().add(std::move(worker), std::move(finished));
}

void StreamDecoder::setAudioWanted(bool wanted) {
    shared->audioWanted = wanted;
}

std::int64_t StreamDecoder::videoBytes() const {
    return shared->videoBytes;
}

int StreamDecoder::runningWorkers() {
    return running;
}

}  // namespace roulette::ffmpeg
