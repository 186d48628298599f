#include "front/video_decoder.hpp"

#include <array>
#include <system_error>
#include <utility>
#include <vector>

#include "front/sound.hpp"
#include "front/video_module.hpp"

namespace er::front {

namespace {

using Message = std::array<char, 512>;

}  // namespace

struct FfmpegVideo::Opened {
  std::string path;
  std::unique_ptr<VideoModule> module;
  ErClip* clip = nullptr;
  std::string error;  // why it cannot be played; empty when it can
  bool withSound = false;
  std::vector<std::int16_t> samples;
  std::string soundError;

  Opened() = default;
  Opened(const Opened&) = delete;
  Opened& operator=(const Opened&) = delete;
  ~Opened() {
    if (clip != nullptr) {
      module->Codec().close(clip);
    }
  }
};

FfmpegVideo::FfmpegVideo(Assets assets, Log& log) : assets_(std::move(assets)), log_(log) {}

FfmpegVideo::~FfmpegVideo() {
  if (preparing_.joinable()) {
    preparing_.join();
  }
  prepared_.reset();
  Close();
}

void FfmpegVideo::Close() {
  if (decoder_ != nullptr) {
    module_->Codec().close(decoder_);
    decoder_ = nullptr;
  }
  serial_ += progress_.shown;
  progress_ = {};
  // Unloaded only once nothing of it runs: the decoder's threads are gone.
  module_.reset();
}

// Reads nothing of this object but its assets: it may run on another thread.
std::unique_ptr<FfmpegVideo::Opened> FfmpegVideo::Open(const std::string& clip, int rate, int channels,
                                                       std::unique_ptr<VideoModule> module) const {
  auto opened = std::make_unique<Opened>();
  opened->path = assets_.Video(clip).string();
  opened->module = module ? std::move(module) : VideoModule::Open(opened->error);
  if (!opened->module) {
    return opened;
  }
  const ErClipCodec& codec = opened->module->Codec();
  Message message{};
  opened->clip = codec.open(opened->path.c_str(), message.data(), message.size());
  if (opened->clip == nullptr) {
    opened->error = message.data();
    return opened;
  }
  if (rate > 0) {
    opened->withSound = true;
    std::size_t count = 0;
    message = {};
    std::int16_t* decoded =
        codec.decode_sound(opened->path.c_str(), rate, channels, &count, message.data(), message.size());
    opened->soundError = message.data();
    opened->samples.assign(decoded, decoded + count);
    codec.free_sound(decoded);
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
  // Loaded here, not on the thread: the window opening meanwhile loads its
  // GL driver, and two loads at once only wait for each other.
  std::string error;
  std::unique_ptr<VideoModule> module = VideoModule::Open(error);
  if (!module) {
    preparedClip_.clear();  // Play says why
    return;
  }
  try {
    preparing_ = std::thread([this, clip, rate, channels, m = std::move(module)]() mutable {
      prepared_ = Open(clip, rate, channels, std::move(m));
    });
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
  Close();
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
    opened.reset();
    opened = withSound ? Open(clip, sound_->Rate(), sound_->Channels()) : Open(clip, 0, 0);
  }
  preparedClip_.clear();
  if (!opened->error.empty()) {
    // Ends at the next Update: the game goes on as if it had been watched.
    log_.Error("video " + opened->path + " could not be played: " + opened->error);
    return;
  }
  decoder_ = std::exchange(opened->clip, nullptr);
  module_ = std::move(opened->module);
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
  Close();
  playing_ = false;
  onEnd_ = nullptr;
}

void FfmpegVideo::Update(double now) {
  now_ = now;
  if (!playing_) {
    return;
  }
  if (decoder_ == nullptr) {
    Finish();
    return;
  }
  Message message{};
  if (!module_->Codec().advance(decoder_, now - startedAt_, &progress_, message.data(), message.size())) {
    log_.Error("video " + assets_.Video(clip_).string() + " stopped after " + std::to_string(progress_.decoded) +
               " frames: " + message.data());
    Finish();
    return;
  }
  if (progress_.ended) {
    Finish();
  }
}

void FfmpegVideo::Finish() {
  if (sound_ != nullptr) {
    sound_->StopClipSound();
  }
  Close();
  playing_ = false;
  auto done = std::exchange(onEnd_, nullptr);
  if (done) {
    done();
  }
}

std::optional<VideoPicture> FfmpegVideo::Picture() const {
  ErClipPicture picture{};
  if (!playing_ || decoder_ == nullptr || !module_->Codec().picture(decoder_, &picture)) {
    return std::nullopt;
  }
  VideoPicture p;
  p.width = picture.width;
  p.height = picture.height;
  for (int i = 0; i < 3; ++i) {
    p.planes[i] = picture.planes[i];
    p.pitches[i] = picture.pitches[i];
  }
  p.serial = serial_ + progress_.shown;
  return p;
}

}  // namespace er::front
