#pragma once

#include <functional>
#include <string>
#include <vector>

namespace er {

// Plays one clip at a time and raises its end event on the main thread, from
// within Update.
class VideoDevice {
 public:
  virtual ~VideoDevice() = default;
  // `clip` is a file under assets/video/; `length` (seconds) is the scene's
  // note of the clip's length, used where nothing is decoded.
  virtual void Play(const std::string& clip, double length, std::function<void()> onEnd) = 0;
  // The clip is to play shortly: a device may open it ahead, on the side, so
  // that its first picture shows the moment it plays. Play needs no Prepare.
  virtual void Prepare(const std::string& clip) { (void)clip; }
  virtual void Stop() = 0;
  [[nodiscard]] virtual bool Playing() const = 0;
  [[nodiscard]] virtual const std::string& Clip() const = 0;
  virtual void Update(double now) = 0;
};

// The headless device: the clip "plays" for its length of simulated time.
class SimulatedVideo : public VideoDevice {
 public:
  void Play(const std::string& clip, double length, std::function<void()> onEnd) override;
  void Prepare(const std::string& clip) override { prepared_.push_back(clip); }
  void Stop() override;
  [[nodiscard]] bool Playing() const override { return playing_; }
  [[nodiscard]] const std::string& Clip() const override { return clip_; }
  void Update(double now) override;
  // The clips it was told are to play, in order.
  [[nodiscard]] const std::vector<std::string>& Prepared() const { return prepared_; }

 private:
  std::string clip_;
  std::vector<std::string> prepared_;
  double length_ = 0.0;
  double startedAt_ = -1.0;
  double now_ = 0.0;
  bool playing_ = false;
  std::function<void()> onEnd_;
};

class Browser {
 public:
  virtual ~Browser() = default;
  virtual void OpenUrl(const std::string& url) = 0;
};

class RecordingBrowser : public Browser {
 public:
  void OpenUrl(const std::string& url) override { urls_.push_back(url); }
  [[nodiscard]] const std::vector<std::string>& Urls() const { return urls_; }

 private:
  std::vector<std::string> urls_;
};

}  // namespace er
