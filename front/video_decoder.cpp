#include "front/video_decoder.hpp"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include <system_error>
#include <utility>
#include <vector>

#include "front/av_error.hpp"
#include "front/clip_sound.hpp"
#include "front/sound.hpp"

namespace er::front {

namespace {

// The two formats share one memory layout and differ in their value range, so both are handed out
// without conversion.
bool IsPlanar420(int format) {
  return format == AV_PIX_FMT_YUV420P || format == AV_PIX_FMT_YUVJ420P;
}

}  // namespace

struct FfmpegVideo::Decoder {
  AVFormatContext* format = nullptr;
  AVCodecContext* codec = nullptr;
  AVPacket* packet = nullptr;
  AVFrame* next = nullptr;       // decoded, waiting for its time
  AVFrame* shown = nullptr;      // on screen now
  AVFrame* converted = nullptr;  // `shown` in 4:2:0 when the clip is in another format
  SwsContext* sws = nullptr;
  int stream = -1;
  AVRational timeBase{1, 1};
  double frameDuration = 1.0 / 30.0;
  // The clip's first timestamp becomes time zero: with a time base of 1/1000, a first stamp of 80
  // and a later one of 120, the later frame is due at 0.04 s.
  std::int64_t firstPts = AV_NOPTS_VALUE;
  double nextAt = 0.0;
  double shownAt = -1.0;
  bool hasNext = false;
  bool hasShown = false;
  bool flushing = false;
  int framesDecoded = 0;

  Decoder() = default;
  Decoder(const Decoder&) = delete;
  Decoder& operator=(const Decoder&) = delete;
  // Each of these calls accepts null, so a decoder whose Open stopped halfway is released the same
  // way.
  ~Decoder() {
    sws_freeContext(sws);
    av_frame_free(&converted);
    av_frame_free(&shown);
    av_frame_free(&next);
    av_packet_free(&packet);
    avcodec_free_context(&codec);
    avformat_close_input(&format);
  }

  // Empty on success, else what went wrong.
  std::string Open(const std::string& path) {
    int r = avformat_open_input(&format, path.c_str(), nullptr, nullptr);
    if (r < 0) {
      return AvError(r);
    }
    if ((r = avformat_find_stream_info(format, nullptr)) < 0) {
      return AvError(r);
    }
    const AVCodec* decoder = nullptr;
    stream = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
    if (stream < 0 || decoder == nullptr) {
      return stream == AVERROR_DECODER_NOT_FOUND ? "no decoder for its video" : "it holds no video";
    }
    AVStream* s = format->streams[stream];
    codec = avcodec_alloc_context3(decoder);
    packet = av_packet_alloc();
    next = av_frame_alloc();
    shown = av_frame_alloc();
    if (codec == nullptr || packet == nullptr || next == nullptr || shown == nullptr) {
      return "out of memory";
    }
    if ((r = avcodec_parameters_to_context(codec, s->codecpar)) < 0) {
      return AvError(r);
    }
    // A few threads keep up with a phone-sized clip; each more holds frames
    // and memory of its own and delays the first picture by a frame.
    codec->thread_count = 2;
    if ((r = avcodec_open2(codec, decoder, nullptr)) < 0) {
      return AvError(r);
    }
    timeBase = s->time_base;
    const AVRational rate = av_guess_frame_rate(format, s, nullptr);
    if (rate.num > 0 && rate.den > 0) {
      frameDuration = av_q2d(av_inv_q(rate));
    }
    return {};
  }

  // Decodes the next frame into `next`. False at the end of the clip, with
  // `error` set when the clip is damaged.
  bool DecodeNext(std::string& error) {
    // Asks the decoder for a frame first and feeds it a packet only when it wants more, since one
    // packet may yield no frame or several.
    for (;;) {
      int r = avcodec_receive_frame(codec, next);
      if (r == 0) {
        std::int64_t pts = next->best_effort_timestamp;
        if (pts == AV_NOPTS_VALUE) {
          nextAt = framesDecoded == 0 ? 0.0 : nextAt + frameDuration;
        } else {
          if (firstPts == AV_NOPTS_VALUE) {
            firstPts = pts;
          }
          nextAt = static_cast<double>(pts - firstPts) * av_q2d(timeBase);
        }
        ++framesDecoded;
        hasNext = true;
        return true;
      }
      if (r == AVERROR_EOF) {
        return false;
      }
      if (r != AVERROR(EAGAIN)) {
        error = AvError(r);
        return false;
      }
      // After the last packet there is nothing left to feed, so going on would loop forever.
      if (flushing) {
        return false;
      }
      r = av_read_frame(format, packet);
      if (r < 0) {
        if (r != AVERROR_EOF) {
          error = AvError(r);
          return false;
        }
        // The file is read: let the decoder hand out what it still holds.
        flushing = true;
        // A null packet starts draining: the remaining frames come out, then AVERROR_EOF.
        avcodec_send_packet(codec, nullptr);
        continue;
      }
      if (packet->stream_index == stream) {
        r = avcodec_send_packet(codec, packet);
        if (r < 0 && r != AVERROR(EAGAIN)) {
          av_packet_unref(packet);
          error = AvError(r);
          return false;
        }
      }
      av_packet_unref(packet);
    }
  }

  // Makes `next` the frame on screen. Empty on success.
  std::string Show() {
    std::swap(shown, next);
    av_frame_unref(next);
    hasNext = false;
    hasShown = true;
    // Taken over now, as the next DecodeNext overwrites nextAt.
    shownAt = nextAt;
    if (IsPlanar420(shown->format)) {
      return {};
    }
    sws =
        sws_getCachedContext(sws, shown->width, shown->height, static_cast<AVPixelFormat>(shown->format), shown->width,
                             shown->height, AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (sws == nullptr) {
      return "its pictures cannot be converted";
    }
    // The buffer is reused from frame to frame and rebuilt only when the picture size changes.
    if (converted == nullptr || converted->width != shown->width || converted->height != shown->height) {
      av_frame_free(&converted);
      converted = av_frame_alloc();
      if (converted == nullptr) {
        return "out of memory";
      }
      converted->format = AV_PIX_FMT_YUV420P;
      converted->width = shown->width;
      converted->height = shown->height;
      if (const int r = av_frame_get_buffer(converted, 0); r < 0) {
        return AvError(r);
      }
    }
    sws_scale(sws, shown->data, shown->linesize, 0, shown->height, converted->data, converted->linesize);
    return {};
  }
};

struct FfmpegVideo::Opened {
  std::string path;
  std::unique_ptr<Decoder> decoder;
  std::string error;  // why it cannot be played; empty when it can
  bool withSound = false;
  std::vector<std::int16_t> samples;
  std::string soundError;
};

FfmpegVideo::FfmpegVideo(Assets assets, Log& log) : assets_(std::move(assets)), log_(log) {
  // Our own message names the clip; the library's lines would only repeat it.
  av_log_set_level(AV_LOG_FATAL);
}

FfmpegVideo::~FfmpegVideo() {
  if (preparing_.joinable()) {
    preparing_.join();
  }
}

// Reads nothing of this object but its assets: it may run on another thread.
std::unique_ptr<FfmpegVideo::Opened> FfmpegVideo::Open(const std::string& clip, int rate, int channels) const {
  auto opened = std::make_unique<Opened>();
  opened->path = assets_.Video(clip).string();
  auto decoder = std::make_unique<Decoder>();
  opened->error = decoder->Open(opened->path);
  if (opened->error.empty() && !decoder->DecodeNext(opened->error) && opened->error.empty()) {
    opened->error = "it holds no pictures";
  }
  if (!opened->error.empty()) {
    return opened;
  }
  opened->decoder = std::move(decoder);
  if (rate > 0) {
    opened->withSound = true;
    opened->samples = DecodeClipSound(opened->path, rate, channels, opened->soundError);
  }
  return opened;
}

void FfmpegVideo::Prepare(const std::string& clip) {
#ifndef __EMSCRIPTEN__
  if (preparing_.joinable()) {
    preparing_.join();
  }
  preparedClip_ = clip;
  prepared_.reset();
  const bool withSound = sound_ != nullptr && sound_->IsOpen();
  const int rate = withSound ? sound_->Rate() : 0;
  const int channels = withSound ? sound_->Channels() : 0;
  try {
    preparing_ = std::thread([this, clip, rate, channels] { prepared_ = Open(clip, rate, channels); });
  } catch (const std::system_error&) {
    // No thread to be had: the clip is opened when it plays.
    preparedClip_.clear();
  }
#else
  // The page has no threads to spare: the clip is opened when it plays.
  (void)clip;
#endif
}

void FfmpegVideo::Play(const std::string& clip, double /*length*/, std::function<void()> onEnd) {
  decoder_.reset();
  clip_ = clip;
  onEnd_ = std::move(onEnd);
  playing_ = true;
  startedAt_ = now_;
  if (preparing_.joinable()) {
    preparing_.join();
  }
  const bool withSound = sound_ != nullptr && sound_->IsOpen();
  std::unique_ptr<Opened> opened = std::exchange(prepared_, nullptr);
  if (preparedClip_ != clip || opened == nullptr || (withSound && !opened->withSound)) {
    opened = withSound ? Open(clip, sound_->Rate(), sound_->Channels()) : Open(clip, 0, 0);
  }
  preparedClip_.clear();
  if (!opened->error.empty()) {
    // Ends at the next Update: the game goes on as if it had been watched.
    log_.Error("video " + opened->path + " could not be played: " + opened->error);
    return;
  }
  decoder_ = std::move(opened->decoder);
  if (withSound) {
    if (!opened->soundError.empty()) {
      // The pictures still play: a clip whose sound is damaged plays silent.
      log_.Error("the sound of video " + opened->path + " could not be played: " + opened->soundError);
    }
    sound_->PlayClipSound(std::move(opened->samples));
  }
}

void FfmpegVideo::Stop() {
  if (sound_ != nullptr) {
    sound_->StopClipSound();
  }
  decoder_.reset();
  playing_ = false;
  onEnd_ = nullptr;
}

void FfmpegVideo::Update(double now) {
  now_ = now;
  if (!playing_) {
    return;
  }
  if (!decoder_) {
    Finish();
    return;
  }
  const double elapsed = now - startedAt_;
  Decoder& d = *decoder_;
  // Catches up when several frames are due: with frames at 0, 0.04 and 0.08 and 0.09 s elapsed,
  // all three pass through Show and the last stays.
  while (d.hasNext && d.nextAt <= elapsed + 1e-6) {
    std::string error = d.Show();
    ++serial_;
    if (error.empty()) {
      d.DecodeNext(error);
    }
    if (!error.empty()) {
      log_.Error("video " + assets_.Video(clip_).string() + " stopped after " + std::to_string(d.framesDecoded) +
                 " frames: " + error);
      // This destroys the decoder, so `d` must not be used after it.
      Finish();
      return;
    }
  }
  // The last frame gets its full time: shown at 0.08 with a duration of 0.04, the clip ends at
  // 0.12.
  if (!d.hasNext && elapsed >= d.shownAt + d.frameDuration - 1e-6) {
    Finish();
  }
}

void FfmpegVideo::Finish() {
  if (sound_ != nullptr) {
    sound_->StopClipSound();
  }
  decoder_.reset();
  playing_ = false;
  auto done = std::exchange(onEnd_, nullptr);
  if (done) {
    done();
  }
}

std::optional<VideoPicture> FfmpegVideo::Picture() const {
  if (!playing_ || !decoder_ || !decoder_->hasShown) {
    return std::nullopt;
  }
  const AVFrame* f = IsPlanar420(decoder_->shown->format) ? decoder_->shown : decoder_->converted;
  if (f == nullptr) {
    return std::nullopt;
  }
  VideoPicture p;
  p.width = f->width;
  p.height = f->height;
  for (int i = 0; i < 3; ++i) {
    p.planes[i] = f->data[i];
    p.pitches[i] = f->linesize[i];
  }
  p.serial = serial_;
  return p;
}

}  // namespace er::front
