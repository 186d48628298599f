/*
 * Turns a clip's audio stream into interleaved 16-bit samples through a chain of FFmpeg stages:
 * packets read from the container go to the decoder, the frames it yields go to the resampler, and
 * the converted samples gather in one vector. A single Decoding object owns the stages and that
 * vector for the length of one call. At the end of the file the decoder is drained first and the
 * resampler second, since the decoder's last frames still have to pass through the resampler.
 * Errors travel as strings, an empty one meaning success.
 */
#include "front/clip_sound.hpp"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

#include <memory>

#include "front/av_error.hpp"

namespace er::front {

namespace {

// Owns the FFmpeg objects of one decode, so a return at whatever step frees what exists by then;
// the free calls accept pointers that are still null.
struct Decoding {
  AVFormatContext* format = nullptr;
  AVCodecContext* codec = nullptr;
  SwrContext* swr = nullptr;
  AVPacket* packet = nullptr;
  AVFrame* frame = nullptr;
  int stream = -1;
  int channels = 2;
  std::vector<std::int16_t> samples;

  Decoding() = default;
  // A copy would hold the same raw pointers and free them a second time.
  Decoding(const Decoding&) = delete;
  Decoding& operator=(const Decoding&) = delete;
  ~Decoding() {
    av_frame_free(&frame);
    av_packet_free(&packet);
    swr_free(&swr);
    avcodec_free_context(&codec);
    avformat_close_input(&format);
  }

  // Converts what the decoder hands out (or, with `frame` null, what the
  // resampler still holds) and appends it.
  std::string Append(const AVFrame* from) {
    const int in = from != nullptr ? from->nb_samples : 0;
    // An upper bound per channel that also counts what the resampler still holds from earlier
    // frames.
    const int room = swr_get_out_samples(swr, in);
    if (room <= 0) {
      return {};
    }
    const std::size_t at = samples.size();
    samples.resize(at + static_cast<std::size_t>(room) * static_cast<std::size_t>(channels));
    // Taken after the resize, which may move the buffer. Interleaved output is a single plane, so
    // one pointer is enough.
    auto* out = reinterpret_cast<std::uint8_t*>(samples.data() + at);
    const int made = swr_convert(swr, &out, room,
                                 from != nullptr ? const_cast<const std::uint8_t**>(from->extended_data) : nullptr, in);
    if (made < 0) {
      samples.resize(at);
      return AvError(made);
    }
    // Cuts off the room not used: with 2 channels, room 1200 and made 1100, the vector first grows
    // by 2400 values and is then cut to 2200 past `at`.
    samples.resize(at + static_cast<std::size_t>(made) * static_cast<std::size_t>(channels));
    return {};
  }

  std::string Receive() {
    for (;;) {
      const int r = avcodec_receive_frame(codec, frame);
      // One packet may yield several frames or none, hence the loop. EAGAIN means the decoder
      // wants another packet, EOF that it is fully drained.
      if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) {
        return {};
      }
      if (r < 0) {
        return AvError(r);
      }
      std::string error = Append(frame);
      av_frame_unref(frame);
      if (!error.empty()) {
        return error;
      }
    }
  }
};

}  // namespace

std::vector<std::int16_t> DecodeClipSound(const std::string& path, int rate, int channels, std::string& error) {
  Decoding d;
  d.channels = channels;
  int r = avformat_open_input(&d.format, path.c_str(), nullptr, nullptr);
  if (r < 0 || (r = avformat_find_stream_info(d.format, nullptr)) < 0) {
    error = AvError(r);
    return {};
  }
  const AVCodec* decoder = nullptr;
  d.stream = av_find_best_stream(d.format, AVMEDIA_TYPE_AUDIO, -1, -1, &decoder, 0);
  if (d.stream == AVERROR_STREAM_NOT_FOUND) {
    return {};  // a silent clip
  }
  if (d.stream < 0 || decoder == nullptr) {
    error = "no decoder for its sound";
    return {};
  }
  d.codec = avcodec_alloc_context3(decoder);
  d.packet = av_packet_alloc();
  d.frame = av_frame_alloc();
  if (d.codec == nullptr || d.packet == nullptr || d.frame == nullptr) {
    error = "out of memory";
    return {};
  }
  if ((r = avcodec_parameters_to_context(d.codec, d.format->streams[d.stream]->codecpar)) < 0 ||
      (r = avcodec_open2(d.codec, decoder, nullptr)) < 0) {
    error = AvError(r);
    return {};
  }
  AVChannelLayout outLayout;
  av_channel_layout_default(&outLayout, channels);
  AVChannelLayout inLayout;
  // A stream may state only how many channels it has, not which they are; the default layout for
  // that number is then used.
  if (d.codec->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC) {
    av_channel_layout_default(&inLayout, d.codec->ch_layout.nb_channels);
  } else if ((r = av_channel_layout_copy(&inLayout, &d.codec->ch_layout)) < 0) {
    error = AvError(r);
    return {};
  }
  r = swr_alloc_set_opts2(&d.swr, &outLayout, AV_SAMPLE_FMT_S16, rate, &inLayout, d.codec->sample_fmt,
                          d.codec->sample_rate, 0, nullptr);
  av_channel_layout_uninit(&inLayout);
  av_channel_layout_uninit(&outLayout);
  if (r < 0 || (r = swr_init(d.swr)) < 0) {
    error = AvError(r);
    return {};
  }
  while ((r = av_read_frame(d.format, d.packet)) >= 0) {
    if (d.packet->stream_index == d.stream) {
      r = avcodec_send_packet(d.codec, d.packet);
      if (r < 0 && r != AVERROR(EAGAIN)) {
        av_packet_unref(d.packet);
        error = AvError(r);
        return {};
      }
      if (error = d.Receive(); !error.empty()) {
        av_packet_unref(d.packet);
        return {};
      }
    }
    av_packet_unref(d.packet);
  }
  // The loop ends on a negative code in either case; only end of file is a normal finish, and
  // another code discards what was decoded.
  if (r != AVERROR_EOF) {
    error = AvError(r);
    return {};
  }
  // A null packet tells the decoder that no more input follows, so Receive gets the frames it was
  // holding back.
  avcodec_send_packet(d.codec, nullptr);
  if (error = d.Receive(); !error.empty()) {
    return {};
  }
  if (error = d.Append(nullptr); !error.empty()) {
    return {};
  }
  return std::move(d.samples);
}

}  // namespace er::front
