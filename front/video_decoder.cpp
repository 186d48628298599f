#include "front/video_decoder.hpp"

#include <array>
#include <utility>

#include "front/sound.hpp"
#include "front/video_module.hpp"

namespace er::front {

namespace {

using Message = std::array<char, 512>;

}  // namespace

FfmpegVideo::FfmpegVideo(Assets assets, Log& log) : assets_(std::move(assets)), log_(log) {}

FfmpegVideo::~FfmpegVideo() {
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

void FfmpegVideo::Play(const std::string& clip, double /*length*/, std::function<void()> onEnd) {
  Close();
  clip_ = clip;
  onEnd_ = std::move(onEnd);
  playing_ = true;
  startedAt_ = now_;
  const std::string path = assets_.Video(clip).string();
  std::string error;
  module_ = VideoModule::Open(error);
  Message message{};
  if (module_) {
    decoder_ = module_->Codec().open(path.c_str(), message.data(), message.size());
    error = message.data();
  }
  if (decoder_ == nullptr) {
    // Ends at the next Update: the game goes on as if it had been watched.
    log_.Error("video " + path + " could not be played: " + error);
    module_.reset();
    return;
  }
  if (sound_ != nullptr && sound_->IsOpen()) {
    std::size_t count = 0;
    message = {};
    std::int16_t* decoded = module_->Codec().decode_sound(path.c_str(), sound_->Rate(), sound_->Channels(), &count,
                                                          message.data(), message.size());
    if (message[0] != '\0') {
      // The pictures still play: a clip whose sound is damaged plays silent.
      log_.Error("the sound of video " + path + " could not be played: " + message.data());
    }
    std::vector<std::int16_t> samples(decoded, decoded + count);
    module_->Codec().free_sound(decoded);
    sound_->PlayClipSound(std::move(samples));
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
