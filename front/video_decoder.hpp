#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "engine/media/log.hpp"
#include "engine/media/video.hpp"
#include "engine/scene/world.hpp"

namespace er::front {

class MixerAudio;

// One decoded frame in planar YUV 4:2:0, valid until the next Update.
struct VideoPicture {
  int width = 0;
  int height = 0;
  const std::uint8_t* planes[3] = {nullptr, nullptr, nullptr};
  int pitches[3] = {0, 0, 0};
  std::uint64_t serial = 0;  // changes whenever another frame is shown
};

// The video device on FFmpeg: decodes the clip on the main thread, each frame
// shown when its time on the frame clock has come, and raises the end event
// from Update once the last frame has had its time. A clip that is missing or
// cannot be decoded is reported on the log and ends at the next Update, so
// whoever waits for it never waits in vain.
class FfmpegVideo final : public VideoDevice {
 public:
  FfmpegVideo(Assets assets, Log& log);
  ~FfmpegVideo() override;
  FfmpegVideo(const FfmpegVideo&) = delete;
  FfmpegVideo& operator=(const FfmpegVideo&) = delete;

  // Where a clip's soundtrack plays; without it clips play silent.
  void SetSound(MixerAudio* sound) { sound_ = sound; }

  void Play(const std::string& clip, double length, std::function<void()> onEnd) override;
  // Opens the clip, decodes its first picture and its sound on a thread of
  // their own; the Play of that clip takes them up (waiting for them if need be).
  void Prepare(const std::string& clip) override;
  void Stop() override;
  [[nodiscard]] bool Playing() const override { return playing_; }
  [[nodiscard]] const std::string& Clip() const override { return clip_; }
  void Update(double now) override;

  // The frame to show now, if one has been decoded.
  [[nodiscard]] std::optional<VideoPicture> Picture() const;

 private:
  struct Decoder;
  struct Opened;  // a clip opened, its first picture and its sound decoded
  // Its sound at `rate` and `channels`; none when `rate` is 0.
  [[nodiscard]] std::unique_ptr<Opened> Open(const std::string& clip, int rate, int channels) const;
  void Finish();

  Assets assets_;
  Log& log_;
  std::unique_ptr<Decoder> decoder_;
  std::string clip_;
  std::function<void()> onEnd_;
  double now_ = 0.0;
  double startedAt_ = 0.0;
  bool playing_ = false;
  std::uint64_t serial_ = 0;
  MixerAudio* sound_ = nullptr;
  std::thread preparing_;
  std::string preparedClip_;
  std::unique_ptr<Opened> prepared_;
};

}  // namespace er::front
