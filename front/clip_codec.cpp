// The video decoder on FFmpeg, behind the plain entry points of front/clip_codec.hpp.
#include "front/clip_codec.hpp"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "front/av_error.hpp"
#include "front/clip_sound.hpp"

namespace er::front {

namespace {

// Both formats store three planes with the two chroma planes at half width and height, so they are
// shown as they are. Every other format goes through the conversion in Show.
bool IsPlanar420(int format) {
  return format == AV_PIX_FMT_YUV420P || format == AV_PIX_FMT_YUVJ420P;
}

// Cuts the message to fit and ends it with a NUL: with a size of 8, "out of memory" becomes "out
// of ". A null buffer or a size of 0 writes nothing.
void Tell(const std::string& what, char* error, std::size_t size) {
  if (error != nullptr && size > 0) {
    const std::size_t n = std::min(what.size(), size - 1);
    std::memcpy(error, what.data(), n);
    error[n] = '\0';
  }
}

// One open clip, always decoded one frame ahead: DecodeNext fills `next`, and Show moves it to
// `shown` once Advance finds its time has come. Times are in seconds from the clip's first frame.
struct Decoder {
  AVFormatContext* format = nullptr;
  AVCodecContext* codec = nullptr;
  AVPacket* packet = nullptr;
  AVFrame* next = nullptr;       // decoded, waiting for its time
  AVFrame* shown = nullptr;      // on screen now
  AVFrame* converted = nullptr;  // `shown` in 4:2:0 when the clip is in another format
  SwsContext* sws = nullptr;
  int stream = -1;
  AVRational timeBase{1, 1};
  // Kept when the clip gives no usable frame rate.
  double frameDuration = 1.0 / 30.0;
  // Subtracted from every timestamp, so a clip whose stamps start above zero still starts at 0.
  std::int64_t firstPts = AV_NOPTS_VALUE;
  double nextAt = 0.0;
  double shownAt = -1.0;
  bool hasNext = false;
  bool hasShown = false;
  bool flushing = false;
  int framesDecoded = 0;
  std::uint64_t framesShown = 0;

  Decoder() = default;
  Decoder(const Decoder&) = delete;
  Decoder& operator=(const Decoder&) = delete;
  // The free functions accept null, so a decoder whose Open stopped halfway can be deleted as
  // well.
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
      // The inverse of the rate: 25/1 frames a second gives 0.04 s a frame.
      frameDuration = av_q2d(av_inv_q(rate));
    }
    return {};
  }

  // Decodes the next frame into `next`. False at the end of the clip, with
  // `error` set when the clip is damaged.
  bool DecodeNext(std::string& error) {
    // Asks the decoder for a frame first and feeds it one more packet only when it wants input,
    // since one packet need not yield one frame.
    for (;;) {
      int r = avcodec_receive_frame(codec, next);
      if (r == 0) {
        std::int64_t pts = next->best_effort_timestamp;
        // A frame without a timestamp follows the previous one by one frame duration; the first
        // such frame gets 0.
        if (pts == AV_NOPTS_VALUE) {
          nextAt = framesDecoded == 0 ? 0.0 : nextAt + frameDuration;
        } else {
          if (firstPts == AV_NOPTS_VALUE) {
            firstPts = pts;
          }
          // With a time base of 1/15360, a first stamp of 1024 and a stamp of 1536, the frame is
          // due at 512/15360, about 0.033 s.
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
        // A null packet switches the decoder to draining: it returns its remaining frames and then
        // AVERROR_EOF, which ends the loop above.
        avcodec_send_packet(codec, nullptr);
        continue;
      }
      // Packets of other streams, such as the sound, are dropped here.
      if (packet->stream_index == stream) {
        r = avcodec_send_packet(codec, packet);
        if (r < 0 && r != AVERROR(EAGAIN)) {
          av_packet_unref(packet);
          error = AvError(r);
          return false;
        }
      }
      // Each packet read holds a reference that must be released before the next read reuses the
      // struct.
      av_packet_unref(packet);
    }
  }

  // Makes `next` the frame on screen. Empty on success.
  std::string Show() {
    // Swapping avoids copying the picture. `next` then holds the old one, whose buffers are
    // released for the decoder to reuse.
    std::swap(shown, next);
    av_frame_unref(next);
    hasNext = false;
    hasShown = true;
    shownAt = nextAt;
    if (IsPlanar420(shown->format)) {
      return {};
    }
    // Returns the same context while size and format stay the same, and replaces it when they
    // change mid-clip.
    sws =
        sws_getCachedContext(sws, shown->width, shown->height, static_cast<AVPixelFormat>(shown->format), shown->width,
                             shown->height, AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (sws == nullptr) {
      return "its pictures cannot be converted";
    }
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

ErClip* Open(const char* path, char* error, std::size_t errorSize) {
  // Our own message names the clip; the library's lines would only repeat it.
  av_log_set_level(AV_LOG_FATAL);
  auto* decoder = new (std::nothrow) Decoder;
  if (decoder == nullptr) {
    Tell("out of memory", error, errorSize);
    return nullptr;
  }
  std::string problem = decoder->Open(path);
  // Decoding the first frame here makes a clip without pictures fail at once. An empty `problem`
  // after a false result means a plain end, not damage.
  if (problem.empty() && !decoder->DecodeNext(problem) && problem.empty()) {
    problem = "it holds no pictures";
  }
  if (!problem.empty()) {
    delete decoder;
    Tell(problem, error, errorSize);
    return nullptr;
  }
  return reinterpret_cast<ErClip*>(decoder);
}

void Close(ErClip* clip) {
  delete reinterpret_cast<Decoder*>(clip);
}

// Shows every frame due by `elapsed`, so a late call catches up: at 25 frames a second, a first
// call at 0.1 passes the frames at 0, 0.04 and 0.08 and leaves the last on screen. A smaller
// `elapsed` than before never goes back.
bool Advance(ErClip* clip, double elapsed, ErClipProgress* progress, char* error, std::size_t errorSize) {
  Decoder& d = *reinterpret_cast<Decoder*>(clip);
  bool ok = true;
  while (d.hasNext && d.nextAt <= elapsed + 1e-6) {
    std::string problem = d.Show();
    ++d.framesShown;
    if (problem.empty()) {
      d.DecodeNext(problem);
    }
    if (!problem.empty()) {
      Tell(problem, error, errorSize);
      ok = false;
      break;
    }
  }
  progress->shown = d.framesShown;
  progress->decoded = d.framesDecoded;
  // The last frame keeps its full duration: shown at 2.0 with 0.04 s a frame, the clip ends at
  // 2.04.
  progress->ended = ok && !d.hasNext && elapsed >= d.shownAt + d.frameDuration - 1e-6;
  return ok;
}

// The planes point into the decoder's own frame, so they hold only until an Advance shows another
// frame or the clip is closed. A pitch can exceed the width because rows may be padded.
bool Picture(const ErClip* clip, ErClipPicture* picture) {
  const Decoder& d = *reinterpret_cast<const Decoder*>(clip);
  if (!d.hasShown) {
    return false;
  }
  const AVFrame* f = IsPlanar420(d.shown->format) ? d.shown : d.converted;
  if (f == nullptr) {
    return false;
  }
  picture->width = f->width;
  picture->height = f->height;
  for (int i = 0; i < 3; ++i) {
    picture->planes[i] = f->data[i];
    picture->pitches[i] = f->linesize[i];
  }
  return true;
}

// Null with a message is a failure; null with `error` untouched means the clip gave no samples.
// `count` is the number of 16-bit values over all channels, and the buffer must go back through
// FreeSound.
std::int16_t* DecodeSound(const char* path, int rate, int channels, std::size_t* count, char* error,
                          std::size_t errorSize) {
  *count = 0;
  std::string problem;
  const std::vector<std::int16_t> samples = DecodeClipSound(path, rate, channels, problem);
  if (!problem.empty()) {
    Tell(problem, error, errorSize);
    return nullptr;
  }
  if (samples.empty()) {
    return nullptr;
  }
  auto* out = static_cast<std::int16_t*>(std::malloc(samples.size() * sizeof(std::int16_t)));
  if (out == nullptr) {
    Tell("out of memory", error, errorSize);
    return nullptr;
  }
  std::copy(samples.begin(), samples.end(), out);
  *count = samples.size();
  return out;
}

void FreeSound(std::int16_t* samples) {
  std::free(samples);
}

// Filled by position, so the order must match the fields of ErClipCodec.
constexpr ErClipCodec kCodec{kErClipCodecVersion, Open, Close, Advance, Picture, DecodeSound, FreeSound};

}  // namespace

}  // namespace er::front

// C linkage keeps the symbol name unmangled, and default visibility exports it even in a build
// that hides symbols. The table is static, so the caller must not free it.
extern "C" __attribute__((visibility("default"))) const ErClipCodec* er_clip_codec() {
  return &er::front::kCodec;
}
