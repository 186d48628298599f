// The game in a web page: the browser owns the main loop, so each frame is one call from it. While
// nothing moves the loop is paused and the page draws nothing; an input event (the page calls WebWake)
// or the next thing due wakes it.
#include "front/web_run.hpp"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <emscripten.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <iostream>
#include <memory>
#include <optional>

#include "engine/headless/dump.hpp"
#include "engine/store/store.hpp"
#include "engine/time/clock.hpp"
#include "front/browser.hpp"
#include "front/mapping.hpp"
#include "front/pacing.hpp"
#include "front/renderer.hpp"
#include "front/sound.hpp"
#include "front/video_decoder.hpp"
#include "front/window_input.hpp"

namespace er::front {

namespace {

constexpr double kFirstFrame = 1.0 / 60.0;
// However long a frame took, things on the move never jump further than this.
constexpr double kLongestStep = 0.1;
// Frames a changed picture waits for its write-back at most (1/10 s at 60 Hz).
constexpr int kLongestHold = 6;

// The sound card and a record of what it was asked, for the page's dump.
class RecordedMixer final : public AudioDevice {
 public:
  explicit RecordedMixer(MixerAudio& mixer) : mixer_(mixer) {}
  void Play(AudioChannel channel, const std::string& name, const std::string& clip, bool loop) override {
    mixer_.Play(channel, name, clip, loop);
    record_.Play(channel, name, clip, loop);
  }
  void Stop(AudioChannel channel) override {
    mixer_.Stop(channel);
    record_.Stop(channel);
  }
  void PlayOneShot(const std::string& name, const std::string& clip) override {
    mixer_.PlayOneShot(name, clip);
    record_.PlayOneShot(name, clip);
  }
  void SetVolume(AudioChannel channel, float volume) override {
    mixer_.SetVolume(channel, volume);
    record_.SetVolume(channel, volume);
  }
  [[nodiscard]] float Volume(AudioChannel channel) const override { return mixer_.Volume(channel); }
  void Update(double now) override {
    mixer_.Update(now);
    record_.Update(now);
  }
  [[nodiscard]] const RecordingAudio& Record() const { return record_; }

 private:
  MixerAudio& mixer_;
  RecordingAudio record_;
};

class RecordedBrowser final : public Browser {
 public:
  explicit RecordedBrowser(Log& log) : browser_(log) {}
  void OpenUrl(const std::string& url) override {
    browser_.OpenUrl(url);
    record_.OpenUrl(url);
  }
  [[nodiscard]] const RecordingBrowser& Record() const { return record_; }

 private:
  SdlBrowser browser_;
  RecordingBrowser record_;
};

class WebRun {
 public:
  explicit WebRun(WebOptions options) : options_(std::move(options)) {}
  WebRun(const WebRun&) = delete;
  WebRun& operator=(const WebRun&) = delete;

  // False with the message on standard error when the game cannot start.
  bool Start();
  void Frame();
  void Wake();
  [[nodiscard]] std::string Dump();
  [[nodiscard]] double Time() const { return world_->Time(); }

 private:
  using Clock = std::chrono::steady_clock;
  [[nodiscard]] double RealNow() const { return std::chrono::duration<double>(Clock::now() - start_).count(); }
  void Handle(const SDL_Event& e);
  void Rest(double wakeIn);

  WebOptions options_;
  Clock::time_point start_ = Clock::now();
  Log log_;
  std::unique_ptr<KeyValueStore> store_;
  std::unique_ptr<MixerAudio> mixer_;
  std::unique_ptr<RecordedMixer> audio_;
  std::unique_ptr<FfmpegVideo> video_;
  std::unique_ptr<RecordedBrowser> browser_;
  SystemClock wallClock_;
  std::unique_ptr<World> world_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<SceneRenderer> scene_;
  double lastReal_ = 0.0;
  bool first_ = true;
  bool wasBusy_ = true;
  bool paused_ = false;
  bool contentShown_ = false;
  int heldFrames_ = 0;  // frames not drawn in a row, waiting for a write-back
  bool shown_ = true;
  bool mouseDown_ = false;
  std::optional<SDL_FingerID> finger_;
  unsigned wakeTimer_ = 0;  // which scheduled wake-up still counts
};

WebRun* g_run = nullptr;

bool WebRun::Start() {
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_AUDIO) != 0 || TTF_Init() != 0) {
    std::cerr << "enchanted-room: the page cannot start (" << SDL_GetError() << ")\n";
    return false;
  }
  IMG_Init(IMG_INIT_PNG);
  store_ = KeyValueStore::OpenFile(options_.store, log_);
  mixer_ = std::make_unique<MixerAudio>(options_.assets, log_);
  mixer_->Open();
  audio_ = std::make_unique<RecordedMixer>(*mixer_);
  video_ = std::make_unique<FfmpegVideo>(options_.assets, log_);
  video_->SetSound(mixer_.get());
  browser_ = std::make_unique<RecordedBrowser>(log_);
  world_ = std::make_unique<World>(Platform{*audio_, *video_, *browser_, wallClock_}, *store_, log_, options_.assets);
  if (auto sceneError = world_->LoadScene("mainScene")) {
    std::cerr << "error: the game cannot start:\n" << sceneError->message;
    return false;
  }
  // The page's style sizes the canvas to the viewport; SDL then makes its pixels the device's.
  window_ = SDL_CreateWindow("The enchanted room", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 1170, 540,
                             SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (window_ != nullptr) {
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
    if (renderer_ == nullptr) {
      renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    }
  }
  if (renderer_ == nullptr) {
    std::cerr << "enchanted-room: nothing can be drawn in the page (" << SDL_GetError() << ")\n";
    return false;
  }
  // No picture cache on disk: in the page it would only be more memory.
  scene_ = std::make_unique<SceneRenderer>(renderer_, options_.assets, options_.font, log_);
  return true;
}

void WebRun::Handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_HIDDEN || e.window.event == SDL_WINDOWEVENT_MINIMIZED) {
        shown_ = false;
        mixer_->Pause(true);
      } else if (e.window.event == SDL_WINDOWEVENT_SHOWN || e.window.event == SDL_WINDOWEVENT_RESTORED) {
        shown_ = true;
        mixer_->Pause(false);
      }
      return;
    // A finger also makes SDL pretend to be a mouse; the finger events count, not those.
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || finger_) {
        return;
      }
      mouseDown_ = true;
      world_->PointerDown(MouseInScene(window_, e.button.x, e.button.y));
      return;
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseDown_) {
        return;
      }
      mouseDown_ = false;
      world_->PointerUp(MouseInScene(window_, e.button.x, e.button.y));
      return;
    case SDL_MOUSEMOTION:
      if (e.motion.which != SDL_TOUCH_MOUSEID && mouseDown_) {
        world_->PointerMove(MouseInScene(window_, e.motion.x, e.motion.y));
      }
      return;
    case SDL_FINGERDOWN:
      // One finger plays; a second one touching meanwhile is ignored.
      if (finger_ || mouseDown_) {
        return;
      }
      finger_ = e.tfinger.fingerId;
      world_->PointerDown(FingerInScene(window_, e.tfinger));
      return;
    case SDL_FINGERMOTION:
      if (finger_ && *finger_ == e.tfinger.fingerId) {
        world_->PointerMove(FingerInScene(window_, e.tfinger));
      }
      return;
    case SDL_FINGERUP:
      if (finger_ && *finger_ == e.tfinger.fingerId) {
        finger_.reset();
        world_->PointerUp(FingerInScene(window_, e.tfinger));
      }
      return;
    default: return;
  }
}

void WebRun::Frame() {
  const double now = RealNow();
  double dt = kFirstFrame;
  if (!first_) {
    const FrameTime t = NextFrameTime(now - lastReal_, wasBusy_, kLongestStep, kFirstFrame);
    if (t.rest > 0.0) {
      world_->Step(t.rest);
    }
    dt = t.step;
  }
  lastReal_ = now;
  for (SDL_Event e; SDL_PollEvent(&e) == 1;) {
    Handle(e);
  }
  world_->Step(dt);
  // The page writes the save folder back to IndexedDB when this frame changed it, and says whether a
  // change is still on its way there.
  const bool unsaved = EM_ASM_INT({ return Module.erFrameDone ? Module.erFrameDone($0) : 0; },
                                  static_cast<double>(world_->Frame())) != 0;
  // A change is shown once the browser's storage holds it, so a tab killed at any moment loses nothing
  // the player saw done; a write-back slower than a few frames does not hold the picture up longer.
  if (shown_ && (!unsaved || ++heldFrames_ > kLongestHold)) {
    heldFrames_ = 0;
    // The page's drawing buffer is not kept after the browser shows it: each frame is drawn whole.
    scene_->Invalidate();
    scene_->Draw(*world_, video_.get());
    SDL_RenderPresent(renderer_);
    if (!contentShown_ && scene_->DrewSomething()) {
      contentShown_ = true;
      EM_ASM({
        if (Module.erContentShown) Module.erContentShown();
      });
    }
  }
  first_ = false;
  // Frames go on while a change is unsaved, so that it is drawn once it is.
  wasBusy_ = world_->Busy() || unsaved;
  if (wasBusy_) {
    return;
  }
  // At rest: nothing is drawn until something is due, a picture not shown lately can be let go, or the
  // player does something.
  double wakeIn = -1.0;
  if (const double due = world_->NextDue(); due >= 0.0) {
    wakeIn = std::max(0.0, due - world_->Time());
  }
  if (const double trim = scene_->NextTrimIn(); trim >= 0.0) {
    wakeIn = wakeIn < 0.0 ? trim : std::min(wakeIn, trim);
  }
  Rest(wakeIn);
}

void WebRun::Rest(double wakeIn) {
  paused_ = true;
  emscripten_pause_main_loop();
  const unsigned timer = ++wakeTimer_;
  if (wakeIn >= 0.0) {
    // The timer's number travels in the pointer: a later rest or input makes this one stale.
    emscripten_async_call(
        [](void* arg) {
          if (g_run != nullptr && static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(arg)) == g_run->wakeTimer_) {
            g_run->Wake();
          }
        },
        reinterpret_cast<void*>(static_cast<std::uintptr_t>(timer)), std::max(1, static_cast<int>(wakeIn * 1000.0)));
  }
}

void WebRun::Wake() {
  if (paused_) {
    paused_ = false;
    ++wakeTimer_;
    emscripten_resume_main_loop();
  }
}

std::string WebRun::Dump() {
  SimulatedVideo noVideo;
  Json dump = DumpState(*world_, RecordingDevices{audio_->Record(), noVideo, browser_->Record()});
  dump["video"] = {{"playing", video_->Playing()}, {"clip", video_->Clip()}};
  return DumpText(dump);
}

}  // namespace

int StartWeb(const WebOptions& options) {
  static WebRun run(options);
  if (!run.Start()) {
    return 3;
  }
  g_run = &run;
  emscripten_set_main_loop_arg([](void* arg) { static_cast<WebRun*>(arg)->Frame(); }, &run, 0, 0);
  return 0;
}

std::string WebDump() {
  return g_run != nullptr ? g_run->Dump() : std::string();
}

double WebTime() {
  return g_run != nullptr ? g_run->Time() : -1.0;
}

void WebWake() {
  if (g_run != nullptr) {
    g_run->Wake();
  }
}

}  // namespace er::front
