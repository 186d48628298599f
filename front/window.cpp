#include "front/window.hpp"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string_view>
#include <vector>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "engine/store/store.hpp"
#include "engine/time/clock.hpp"
#include "front/browser.hpp"
#include "front/late_libraries.hpp"
#include "front/mapping.hpp"
#include "front/pacing.hpp"
#include "front/renderer.hpp"
#include "front/replay.hpp"
#include "front/sound.hpp"
#include "front/system_log.hpp"
#include "front/text.hpp"
#include "front/video_decoder.hpp"
#include "front/window_input.hpp"

namespace er::front {

namespace {

constexpr double kSteadyFrame = 1.0 / 60.0;
// However long a frame took, things on the move never jump further than this.
constexpr double kLongestStep = 0.1;
constexpr int kExitOk = 0;
// Returned for options that cannot be used and also for a screenshot that cannot be taken or
// written.
constexpr int kExitUsage = 2;
constexpr int kExitCannotStart = 3;
constexpr const char* kTitle = "The enchanted room";

// SDL and its helper libraries for one run, shut down in reverse.
class Libraries {
 public:
  Libraries() = default;
  Libraries(const Libraries&) = delete;
  Libraries& operator=(const Libraries&) = delete;
  ~Libraries() {
    if (sdl_) {
      StopFonts();
      SDL_Quit();
    }
  }

  bool Start(Uint32 subsystems, std::string& error) {
    if (SDL_Init(subsystems) != 0) {
      error = SDL_GetError();
      return false;
    }
    sdl_ = true;
    return true;
  }

 private:
  bool sdl_ = false;
};

bool SavePng(SDL_Surface* surface, const std::filesystem::path& file, std::string& error) {
  if (WritePng(surface, file.string().c_str()) != 0) {
    error = "cannot write " + file.string() + " (" + SDL_GetError() + ")";
    return false;
  }
  return true;
}

// Where the save file lives unless --store names one.
std::filesystem::path DefaultStore(std::string& error) {
  // SDL creates the folder if need be and leaves the string to the caller, who must release it
  // with SDL_free.
  char* folder = SDL_GetPrefPath("enchanted-room", "enchanted-room");
  if (folder == nullptr) {
    error = std::string("no folder for the save file (") + SDL_GetError() + "); name one with --store FILE";
    return {};
  }
  std::filesystem::path path = std::filesystem::path(folder) / "save.db";
  SDL_free(folder);
  return path;
}

// Where rasterised pictures are kept between launches: the user's cache
// folder ($XDG_CACHE_HOME, else ~/.cache), whichever save file is used, so a
// backup of the saves leaves them out. Where neither is known (a phone), the
// player's data folder. Empty when there is none.
std::filesystem::path RasterFolder() {
  const char* cache = std::getenv("XDG_CACHE_HOME");
  const char* home = std::getenv("HOME");
  // Relative values are to be ignored, as the XDG rules ask.
  if (cache != nullptr && std::filesystem::path(cache).is_absolute()) {
    return std::filesystem::path(cache) / "enchanted-room" / "pictures";
  }
  if (home != nullptr && std::filesystem::path(home).is_absolute()) {
    return std::filesystem::path(home) / ".cache" / "enchanted-room" / "pictures";
  }
  char* folder = SDL_GetPrefPath("enchanted-room", "enchanted-room");
  if (folder == nullptr) {
    return {};
  }
  std::filesystem::path path = std::filesystem::path(folder) / "pictures";
  SDL_free(folder);
  return path;
}

// Whether the renderer's GL draws on the CPU (Mesa's llvmpipe, softpipe,
// swrast): there it costs several times what SDL's own software renderer
// takes for the same pictures. Asked of the context the renderer made current.
bool GlDrawsOnCpu(SDL_Renderer* renderer) {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer, &info) != 0 || info.name == nullptr ||
      std::string_view(info.name).substr(0, 6) != "opengl") {
    return false;
  }
  using GetString = const unsigned char* (*)(unsigned int);
  constexpr unsigned int kGlRenderer = 0x1F01;
  auto* getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const unsigned char* name = getString != nullptr ? getString(kGlRenderer) : nullptr;
  if (name == nullptr) {
    return false;
  }
  const std::string_view gl(reinterpret_cast<const char*>(name));
  return gl.find("llvmpipe") != std::string_view::npos || gl.find("softpipe") != std::string_view::npos ||
         gl.find("swrast") != std::string_view::npos;
}

// Whether the desktop has no GPU to draw with at all (a container, a virtual
// machine without one): no device for a graphics driver to open, so any GL
// would draw on the CPU. Then not even a GL context is made to find out, which
// would load the GL driver and its compiler for nothing.
bool NoGpuHere() {
#if defined(__linux__) && !defined(__ANDROID__)
  const char* driver = SDL_GetCurrentVideoDriver();
  const std::string_view name = driver != nullptr ? driver : "";
  if (name != "x11" && name != "wayland") {
    return false;
  }
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error)) {
    const std::string node = entry.path().filename().string();
    if (node.starts_with("card") || node.starts_with("renderD")) {
      return false;
    }
  }
  // The vendor's own driver for some cards has devices of its own.
  return !std::filesystem::exists("/dev/nvidiactl", error);
#else
  return false;
#endif
}

// Drivers with no windowing system behind them (offscreen, dummy) cannot wait
// for events; they are looked at now and then instead.
bool CanWaitForEvents() {
  const char* driver = SDL_GetCurrentVideoDriver();
  const std::string name = driver != nullptr ? driver : "";
  return name != "offscreen" && name != "dummy";
}

class WindowRun {
 public:
  explicit WindowRun(const WindowOptions& options) : options_(options) {}
  int Run();

 private:
  bool OpenWindow();
  // Shows the drawn frame; `painted`: the part of it drawn anew.
  void Present(const PixelBounds& painted);
  using Clock = std::chrono::steady_clock;

  int Play(World& world, MixerAudio& audio, FfmpegVideo& video, SimulatedClock& steadyClock,
           const std::filesystem::path& font);
  [[nodiscard]] double RealNow() const { return std::chrono::duration<double>(Clock::now() - start_).count(); }
  // True when the event may change what the game does or shows.
  bool Handle(const SDL_Event& e, World& world, MixerAudio& audio);
  // Handles events until real time `until` (seconds since the start; negative:
  // no limit). With `wake`, returns at the first event that matters.
  void WaitUntil(double until, bool wake, World& world, MixerAudio& audio);
  void PushReplay(double upcoming);

  const WindowOptions& options_;
  Clock::time_point start_ = Clock::now();
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  bool running_ = true;
  bool canWait_ = true;
  PresentPacer pacer_{1.0 / 60.0, false, ""};
  std::vector<ReplayTap> taps_;
  std::size_t nextTap_ = 0;
  std::optional<ReplayTap> release_;  // the replayed tap to let go of in the next frame
  // From a replay's mark to its next tap, even --fast keeps to real time, so
  // whoever watches the mark sees a real rest (pictures let go, threads idle).
  bool restAfterMark_ = false;
  // How far game time has run ahead of real time: a fast replay races ahead,
  // and its rests after marks must still wait in real seconds.
  double steadyAhead_ = 0.0;
  bool mouseDown_ = false;
  std::optional<SDL_FingerID> finger_;
  bool shown_ = true;                  // false while minimised or hidden: nothing is drawn then
  bool lost_ = true;                   // what the window showed is lost: the next frame is drawn whole
  std::string rendererNote_;           // why the renderer is not the one first asked for
  bool drawsOnWindowSurface_ = false;  // SDL's software renderer, drawing into the window's pixels
};

bool WindowRun::Handle(const SDL_Event& e, World& world, MixerAudio& audio) {
  switch (e.type) {
    case SDL_QUIT: running_ = false; return true;
    case SDL_APP_WILLENTERBACKGROUND:
    case SDL_APP_DIDENTERBACKGROUND: audio.Pause(true); return false;
    case SDL_APP_DIDENTERFOREGROUND: audio.Pause(false); return false;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST: audio.Pause(true); return false;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
          shown_ = false;
          audio.Pause(true);
          return false;
        case SDL_WINDOWEVENT_FOCUS_GAINED: audio.Pause(false); return false;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
          shown_ = true;
          lost_ = true;
          audio.Pause(false);
          return true;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_RESIZED:
        case SDL_WINDOWEVENT_SIZE_CHANGED: lost_ = true; return true;
        default: return false;
      }
    // A finger also makes SDL pretend to be a mouse; the finger events count, not those.
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || finger_) {
        return false;
      }
      mouseDown_ = true;
      world.PointerDown(MouseInScene(window_, e.button.x, e.button.y));
      return true;
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseDown_) {
        return false;
      }
      mouseDown_ = false;
      world.PointerUp(MouseInScene(window_, e.button.x, e.button.y));
      return true;
    case SDL_MOUSEMOTION:
      // Only drags matter; a mouse passing over the window costs nothing.
      if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) {
        return false;
      }
      world.PointerMove(MouseInScene(window_, e.motion.x, e.motion.y));
      return true;
    case SDL_FINGERDOWN:
      // One finger plays; a second one touching meanwhile is ignored.
      if (e.tfinger.touchId == SDL_MOUSE_TOUCHID || finger_ || mouseDown_) {
        return false;
      }
      finger_ = e.tfinger.fingerId;
      world.PointerDown(FingerInScene(window_, e.tfinger));
      return true;
    case SDL_FINGERMOTION:
      if (!finger_ || *finger_ != e.tfinger.fingerId) {
        return false;
      }
      world.PointerMove(FingerInScene(window_, e.tfinger));
      return true;
    case SDL_FINGERUP:
      if (!finger_ || *finger_ != e.tfinger.fingerId) {
        return false;
      }
      finger_.reset();
      world.PointerUp(FingerInScene(window_, e.tfinger));
      return true;
    default: return false;
  }
}

// Times are on the RealNow scale. Without `wake`, events are still handled but the wait runs its
// full length; quitting ends either kind.
void WindowRun::WaitUntil(double until, bool wake, World& world, MixerAudio& audio) {
  while (running_) {
    // Worked out again after each event, so a busy queue does not stretch the wait.
    const double left = until - RealNow();
    if (until >= 0.0 && left <= 0.0) {
      return;
    }
    SDL_Event e;
    bool got = false;
    if (canWait_) {
      // Rounded up to whole milliseconds and at least 1: with 12.3 ms left it waits 13. Rounding
      // down to 0 would make the loop spin through the last fraction.
      got = until < 0.0 ? SDL_WaitEvent(&e) == 1
                        : SDL_WaitEventTimeout(&e, std::max(1, static_cast<int>(std::ceil(left * 1000.0)))) == 1;
    } else {
      got = SDL_PollEvent(&e) == 1;
      if (!got) {
        const int ms = until < 0.0 ? 20 : std::clamp(static_cast<int>(std::ceil(left * 1000.0)), 1, 20);
        SDL_Delay(static_cast<Uint32>(ms));
      }
    }
    if (got && Handle(e, world, audio) && wake) {
      return;
    }
  }
}

// Replayed taps go through SDL's queue like a person's, in window coordinates,
// so they meet the same mapping and hit testing.
void WindowRun::PushReplay(double upcoming) {
  const Letterbox box = InputBox(window_);
  int w = 0;
  int h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  auto push = [&](const ReplayTap& tap, bool down) {
    const Vec2 p = ToWindow(box, tap.where);
    SDL_Event e{};
    if (tap.device == ReplayDevice::Mouse) {
      e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
      e.button.windowID = SDL_GetWindowID(window_);
      e.button.button = SDL_BUTTON_LEFT;
      e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
      e.button.clicks = 1;
      e.button.x = static_cast<Sint32>(std::lround(p.x));
      e.button.y = static_cast<Sint32>(std::lround(p.y));
    } else {
      e.type = down ? SDL_FINGERDOWN : SDL_FINGERUP;
      e.tfinger.touchId = 1;
      e.tfinger.fingerId = 1;
      e.tfinger.x = w > 0 ? p.x / static_cast<float>(w) : 0.0F;
      e.tfinger.y = h > 0 ? p.y / static_cast<float>(h) : 0.0F;
      e.tfinger.pressure = 1.0F;
      e.tfinger.windowID = SDL_GetWindowID(window_);
    }
    SDL_PushEvent(&e);
  };
  if (release_) {
    push(*release_, false);
    release_.reset();
    return;
  }
  for (; nextTap_ < taps_.size() && !taps_[nextTap_].mark.empty() && taps_[nextTap_].at <= upcoming + 1e-9;
       ++nextTap_) {
    Say("mark " + taps_[nextTap_].mark, false);
    if (!restAfterMark_ && options_.fast) {
      steadyAhead_ = std::max(0.0, upcoming - RealNow());
    }
    restAfterMark_ = true;
  }
  if (nextTap_ < taps_.size() && taps_[nextTap_].at <= upcoming + 1e-9) {
    push(taps_[nextTap_], true);
    restAfterMark_ = false;
    release_ = taps_[nextTap_];
    ++nextTap_;
  }
}

int WindowRun::Run() {
  if (options_.replay) {
    std::ifstream in(*options_.replay);
    if (!in) {
      Say("enchanted-room: cannot read the replay file " + options_.replay->string());
      return kExitUsage;
    }
    auto parsed = ParseReplay(in);
    if (auto* error = std::get_if<ReplayError>(&parsed)) {
      Say("enchanted-room: " + options_.replay->string() + " " + error->message);
      return kExitUsage;
    }
    taps_ = std::get<std::vector<ReplayTap>>(std::move(parsed));
  }
  std::string fontError;
  const std::filesystem::path font = FindFont(options_.font, options_.assets, fontError);
  if (options_.font && font.empty()) {
    Say("enchanted-room: " + fontError);
    return kExitUsage;
  }
#ifdef __GLIBC__
  // Rasterised pictures are large and come and go; a fixed threshold keeps
  // each in memory of its own, handed back to the system when let go.
  mallopt(M_MMAP_THRESHOLD, 256 * 1024);
  // The video decoder's threads would each keep an arena of their own long
  // after the intro; all share one instead.
  mallopt(M_ARENA_MAX, 1);
#endif
  std::string error;
  Libraries libraries;
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  if (!libraries.Start(SDL_INIT_VIDEO | SDL_INIT_EVENTS, error)) {
    Say("enchanted-room: no window can be opened (" + error + ")");
    return kExitCannotStart;
  }
  if (options_.font) {
    // A file that is there but is no font is named now, not at the first text.
    TTF_Font* probe = OpenFont(font.string().c_str(), 12);
    if (probe == nullptr) {
      Say("enchanted-room: font " + font.string() + " cannot be used (" + SDL_GetError() + ")");
      return kExitUsage;
    }
    CloseFont(probe);
  }
  std::filesystem::path storePath = options_.store;
  if (storePath.empty()) {
    storePath = DefaultStore(error);
    if (storePath.empty()) {
      Say("enchanted-room: " + error);
      return kExitCannotStart;
    }
  }

  Log log;
  log.SetSink(SayLogLine);
  if (font.empty()) {
    log.Error(fontError);
  }
  std::unique_ptr<KeyValueStore> store = KeyValueStore::OpenFile(storePath, log);
  MixerAudio audio(options_.assets, log);
  audio.Open();
  FfmpegVideo video(options_.assets, log);
  video.SetSound(&audio);
  SdlBrowser browser(log);
  SystemClock systemClock;
  SimulatedClock steadyClock(systemClock.NowMs());
  const bool steady = options_.screenshot || options_.replay;
  WallClock& wallClock = steady ? static_cast<WallClock&>(steadyClock) : systemClock;
  World world(Platform{audio, video, browser, wallClock}, *store, log, options_.assets);
  // A broken scene is reported before any window shows.
  if (auto sceneError = world.LoadScene("mainScene")) {
    Say("error: the game cannot start:\n" + sceneError->message);
    return kExitCannotStart;
  }
  if (!OpenWindow()) {
    return kExitCannotStart;
  }
  if (!rendererNote_.empty()) {
    log.Info(rendererNote_);
  }
  const int status = Play(world, audio, video, steadyClock, font);
  SDL_DestroyRenderer(renderer_);
  SDL_DestroyWindow(window_);
  return status;
}

void WindowRun::Present(const PixelBounds& painted) {
  int w = 0;
  int h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  if (!drawsOnWindowSurface_ || (painted.left == 0 && painted.top == 0 && painted.right == w && painted.bottom == h)) {
    SDL_RenderPresent(renderer_);
    return;
  }
  // The software renderer draws into the window's own pixels: only the part
  // that changed is handed to the display.
  SDL_RenderFlush(renderer_);
  const SDL_Rect part{painted.left, painted.top, painted.right - painted.left, painted.bottom - painted.top};
  SDL_UpdateWindowSurfaceRects(window_, &part, 1);
}

bool WindowRun::OpenWindow() {
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options_.fullscreen) {
    flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  }
  window_ =
      SDL_CreateWindow(kTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options_.width, options_.height, flags);
  if (window_ == nullptr) {
    Say(std::string("enchanted-room: no window can be opened (") + SDL_GetError() + ")");
    return false;
  }
  SDL_SetWindowMinimumSize(window_, 234, 108);
  canWait_ = CanWaitForEvents();
  // Unless the player asked for a renderer by name, a GL that draws on the
  // CPU gives way to SDL's software renderer, which draws the same pictures
  // for a fraction of the work and keeps the window's pixels between frames,
  // so a frame redraws only what changed.
  const bool named = SDL_GetHint(SDL_HINT_RENDER_DRIVER) != nullptr;
  if (canWait_ && !named && NoGpuHere()) {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    rendererNote_ = "no GPU here: drawing with the software renderer";
  } else if (canWait_) {
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (renderer_ != nullptr && !named && GlDrawsOnCpu(renderer_)) {
      SDL_DestroyRenderer(renderer_);
      renderer_ = nullptr;
      SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
      rendererNote_ = "GL draws on the CPU here: drawing with the software renderer";
    }
  } else {
    // Without a display there is nothing to accelerate: draw straight into
    // memory, not through an emulated GPU.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  }
  if (renderer_ == nullptr) {
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  }
  if (renderer_ == nullptr) {
    Say(std::string("enchanted-room: nothing can be drawn in the window (") + SDL_GetError() + ")");
    SDL_DestroyWindow(window_);
    return false;
  }
  SDL_RendererInfo info;
  const bool known = SDL_GetRendererInfo(renderer_, &info) == 0;
  double gap = 1.0 / 60.0;
  SDL_DisplayMode mode;
  if (SDL_GetWindowDisplayMode(window_, &mode) == 0 && mode.refresh_rate > 0) {
    gap = 1.0 / mode.refresh_rate;
  }
  drawsOnWindowSurface_ = known && info.name != nullptr && std::string_view(info.name) == "software";
  pacer_ = PresentPacer(gap, known && (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0,
                        known && info.name != nullptr ? info.name : "");
  return true;
}

int WindowRun::Play(World& world, MixerAudio& audio, FfmpegVideo& video, SimulatedClock& steadyClock,
                    const std::filesystem::path& font) {
  const bool steady = options_.screenshot || options_.replay;
  const std::int64_t steadyEpoch = steadyClock.NowMs();
  SceneRenderer scene(renderer_, options_.assets, font, world.log(), RasterFolder());
  // For measuring launches from outside: say when the first frame that shows
  // anything is on screen.
  const bool markFirstContent = std::getenv("ENCHANTED_ROOM_MARK_FIRST_FRAME") != nullptr;
  bool contentShown = false;
  bool videoPlayed = false;
  std::uint64_t presents = 0;
  double lastReal = RealNow();
  double nextStep = kSteadyFrame;  // steady mode: the game time of the next frame
  bool wasBusy = true;
  bool first = true;
  while (running_) {
    double dt = kSteadyFrame;
    if (steady) {
      dt = std::max(kSteadyFrame, nextStep - world.Time());
    } else {
      const double now = RealNow();
      if (!first) {
        const FrameTime t = NextFrameTime(now - lastReal, wasBusy, kLongestStep, kSteadyFrame);
        if (t.rest > 0.0) {
          world.Step(t.rest);
        }
        dt = t.step;
      }
      lastReal = now;
    }
    PushReplay(world.Time() + dt);
    for (SDL_Event e; running_ && SDL_PollEvent(&e) == 1;) {
      Handle(e, world, audio);
    }
    if (!running_) {
      break;
    }
    if (steady) {
      steadyClock.Set(steadyEpoch + std::llround((world.Time() + dt) * 1000.0));
    }
    world.Step(dt);
    bool drawn = false;
    if (shown_ || options_.screenshot) {
      // A screenshot is read back from the target: one that does not keep its
      // pixels (a GL back buffer) is drawn whole every frame.
      if (lost_ || (options_.screenshot && !scene.KeepsPixels())) {
        scene.Invalidate();
        lost_ = false;
      }
      drawn = scene.Draw(world, &video);
    }
    if (options_.screenshot && world.Time() >= options_.after - 1e-9) {
      int w = 0;
      int h = 0;
      SDL_GetRendererOutputSize(renderer_, &w, &h);
      SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
      std::string error;
      bool saved = shot != nullptr &&
                   SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch) == 0;
      if (!saved) {
        error = std::string("cannot read the frame back (") + SDL_GetError() + ")";
      } else {
        saved = SavePng(shot, *options_.screenshot, error);
      }
      SDL_FreeSurface(shot);
      if (!saved) {
        Say("enchanted-room: screenshot: " + error);
        return kExitUsage;
      }
      return kExitOk;
    }
    // A frame that looks as the last one did is not presented: the window still shows it.
    const bool presentedNow = shown_ && drawn;
    if (presentedNow) {
      Present(scene.Painted());
      ++presents;
    }
    const double presented = RealNow();
    if (first) {
      world.log().Info("first frame shown " + std::to_string(std::lround(presented * 1000.0)) + " ms after start");
      first = false;
    }
    if (!contentShown && shown_ && scene.DrewSomething()) {
      contentShown = true;
      if (markFirstContent) {
        Say("first frame with content shown", false);
      }
    }
    // Once something is on screen, what is to show next is got ready on the side.
    if (contentShown) {
      for (const ObjRef& soon : world.TakeShowSoon()) {
        if (soon) {
          scene.Prepare(*soon);
        }
      }
    }

#ifdef __GLIBC__
    if (videoPlayed && !video.Playing()) {
      // The decoder's threads are gone; what they held goes back to the system.
      malloc_trim(0);
    }
#endif
    videoPlayed = video.Playing();
    const bool busy = world.Busy() || release_.has_value() ||
                      (nextTap_ < taps_.size() && taps_[nextTap_].at <= world.Time() + kSteadyFrame);
#ifdef __GLIBC__
    // What a busy stretch freed (a scene loaded again) and the pictures and
    // sounds let go lie in holes between blocks still in use; their pages go
    // back to the system rather than being carried along at rest. Not only
    // once the game rests: pictures go 4 s after they were last drawn,
    // whatever is moving then. Things are let go seconds apart, so it is rare.
    const bool letGo = scene.TakeLetGo();
    if (audio.TakeLetGo() || letGo || (wasBusy && !busy)) {
      malloc_trim(0);
    }
#endif
    const double due = world.NextDue();
    if (steady) {
      double next = world.Time() + kSteadyFrame;
      if (!busy) {
        double wake = due;
        auto sooner = [&wake](double t) { wake = wake < 0.0 ? t : std::min(wake, t); };
        if (nextTap_ < taps_.size()) {
          sooner(taps_[nextTap_].at);
        }
        if (options_.screenshot) {
          sooner(options_.after);
        }
        if (const double trim = scene.NextTrimIn(); trim >= 0.0) {
          sooner(world.Time() + trim);
        }
        next = wake < 0.0 ? -1.0
                          : world.Time() +
                                std::max(1.0, std::ceil((wake - world.Time()) / kSteadyFrame - 1e-6)) * kSteadyFrame;
      }
      if (options_.fast && next >= 0.0 && !restAfterMark_) {
        // No waiting: the next frame is due at once, whatever real time says.
        nextStep = next;
        wasBusy = busy;
        continue;
      }
      // Game time keeps to the pace of real time; a person's input cuts a rest short.
      WaitUntil(next < 0.0 ? next : next - steadyAhead_, !busy, world, audio);
      if (next < 0.0 || RealNow() + steadyAhead_ < next - 1e-3) {
        const double now = std::max(RealNow() + steadyAhead_, world.Time() + kSteadyFrame);
        next = world.Time() + std::ceil((now - world.Time()) / kSteadyFrame - 1e-6) * kSteadyFrame;
      }
      nextStep = next;
    } else if (busy) {
      // A frame not presented (a hidden window, nothing changed) did not wait for the display.
      const double next = presentedNow ? pacer_.NextFrameAt(lastReal, presented) : pacer_.NextUnshownFrameAt(lastReal);
      if (next > RealNow()) {
        WaitUntil(next, false, world, audio);
      }
    } else {
      // At rest: sleep until something is due, a picture not shown lately
      // can be let go, or the player does something.
      double wake = due < 0.0 ? -1.0 : RealNow() + std::max(0.0, due - world.Time());
      if (const double trim = scene.NextTrimIn(); trim >= 0.0) {
        wake = wake < 0.0 ? RealNow() + trim : std::min(wake, RealNow() + trim);
      }
      WaitUntil(wake, true, world, audio);
    }
    wasBusy = busy;
  }
  if (markFirstContent) {
    Say("presented " + std::to_string(presents) + " frames in " + std::to_string(RealNow()) + " s", false);
  }
  return kExitOk;
}

}  // namespace

std::filesystem::path ProgramFolder() {
  char* folder = SDL_GetBasePath();
  if (folder == nullptr) {
    return {};
  }
  std::filesystem::path path(folder);
  SDL_free(folder);
  return path;
}

int RunWindow(const WindowOptions& options) {
  WindowRun run(options);
  return run.Run();
}

bool RenderScreenshot(World& world, const std::filesystem::path& file, const std::optional<std::filesystem::path>& font,
                      std::string& error, int width, int height) {
  const std::filesystem::path fontFile = FindFont(font, world.assets(), error);
  if (font && fontFile.empty()) {
    return false;
  }
  if (fontFile.empty()) {
    world.log().Error(error);
  }
  error.clear();
  // A software renderer on a surface: no display, no window.
  Libraries libraries;
  if (!libraries.Start(0, error)) {
    return false;
  }
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* renderer = surface != nullptr ? SDL_CreateSoftwareRenderer(surface) : nullptr;
  if (renderer == nullptr) {
    error = std::string("no software renderer (") + SDL_GetError() + ")";
    SDL_FreeSurface(surface);
    return false;
  }
  {
    SceneRenderer scene(renderer, world.assets(), fontFile, world.log());
    scene.Draw(world, nullptr);
    SDL_RenderPresent(renderer);
  }
  SDL_DestroyRenderer(renderer);
  const bool saved = SavePng(surface, file, error);
  SDL_FreeSurface(surface);
  return saved;
}

}  // namespace er::front
