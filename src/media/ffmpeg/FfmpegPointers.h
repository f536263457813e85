#pragma once

#include <memory>

// FFmpeg objects owned by std::unique_ptr. The types are declared here only, so this header
// brings no FFmpeg header with it.
struct AVFormatContext;
struct AVCodecContext;
struct AVFrame;
struct AVPacket;
struct AVDictionary;
struct SwsContext;
struct SwrContext;

namespace roulette::ffmpeg {

struct FormatContextDeleter {
    void operator()(AVFormatContext* context) const;
};
struct CodecContextDeleter {
    void operator()(AVCodecContext* context) const;
};
struct FrameDeleter {
    void operator()(AVFrame* frame) const;
};
struct PacketDeleter {
    void operator()(AVPacket* packet) const;
};
struct DictionaryDeleter {
    void operator()(AVDictionary* dictionary) const;
};
struct ScalerDeleter {
    void operator()(SwsContext* context) const;
};
struct ResamplerDeleter {
    void operator()(SwrContext* context) const;
};

// An input opened with avformat_open_input (closed with avformat_close_input).
using FormatContextPtr = std::unique_ptr<AVFormatContext, FormatContextDeleter>;
using CodecContextPtr = std::unique_ptr<AVCodecContext, CodecContextDeleter>;
using FramePtr = std::unique_ptr<AVFrame, FrameDeleter>;
using PacketPtr = std::unique_ptr<AVPacket, PacketDeleter>;
using DictionaryPtr = std::unique_ptr<AVDictionary, DictionaryDeleter>;
using ScalerPtr = std::unique_ptr<SwsContext, ScalerDeleter>;
using ResamplerPtr = std::unique_ptr<SwrContext, ResamplerDeleter>;

}  // namespace roulette::ffmpeg
