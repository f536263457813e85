/*
 * Releases FFmpeg objects when their unique_ptr lets go. FFmpeg's free functions mostly take the
 * address of a pointer and set it to null, so the deleters pass the address of their own
 * parameter; sws_freeContext takes the pointer itself.
 */
#include "media/ffmpeg/FfmpegPointers.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
#include <libavutil/frame.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

namespace roulette::ffmpeg {

void FormatContextDeleter::operator()(AVFormatContext* context) const {
    // Closes the input and frees the context too, so no separate free may follow.
    avformat_close_input(&context);
}

void CodecContextDeleter::operator()(AVCodecContext* context) const {
    avcodec_free_context(&context);
}

void FrameDeleter::operator()(AVFrame* frame) const {
    av_frame_free(&frame);
}

void PacketDeleter::operator()(AVPacket* packet) const {
    av_packet_free(&packet);
}

void DictionaryDeleter::operator()(AVDictionary* dictionary) const {
    av_dict_free(&dictionary);
}

void ScalerDeleter::operator()(SwsContext* context) const {
    sws_freeContext(context);
}

void ResamplerDeleter::operator()(SwrContext* context) const {
    swr_free(&context);
}

}  // namespace roulette::ffmpeg
