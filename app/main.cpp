// enchanted-room: the game in a window, or headless under a script.
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/headless/driver.hpp"
#ifdef ER_HAVE_FRONT
#include "front/window.hpp"
#endif

namespace {

constexpr std::string_view kUsage =
    "usage: enchanted-room [--store FILE] [--window WxH] [--fullscreen] [--font FILE]\n"
    "                      [--screenshot FILE --after SECONDS] [--replay FILE] [--assets DIR]\n"
    "       enchanted-room --headless [--store FILE] [--script FILE|-] [--dump FILE] [--assets DIR]\n";

constexpr std::string_view kHelp =
    "Plays the enchanted room.\n"
    "\n"
    "  --store FILE        the save file (SQLite); default: save.db in the player's data folder\n"
    "                      (headless: kept in memory for the run)\n"
    "  --window WxH        the window's size in pixels (default 1170x540)\n"
    "  --fullscreen        fill the screen\n"
    "  --font FILE         the font for text labels (default: DejaVu Sans, found with fontconfig)\n"
    "  --screenshot FILE   write the frame shown after --after SECONDS of game time as PNG, then quit\n"
    "  --after SECONDS     see --screenshot (default 0)\n"
    "  --replay FILE       play back taps into the window, one a line: \"at SECONDS tapxy X Y\" (a mouse\n"
    "                      click) or \"at SECONDS touchxy X Y\" (a finger), at seconds of game time and\n"
    "                      scene coordinates. With --replay or --screenshot, game time runs in steady\n"
    "                      frames of 1/60 s at the pace of real time, so such runs repeat exactly\n"
    "  --assets DIR        the folder holding scenes/, pictures/, sounds/ and video/\n"
    "  --headless          run with no window and no sound device, on simulated time\n"
    "  --script FILE|-     headless: the driver script to play (- reads standard input, line by line)\n"
    "  --dump FILE         headless: write the state dump when the script ends\n"
    "  --help              show this help\n"
    "\n"
    "Exit status: 0 ok; 1 an expect failed; 2 usage or script error; 3 the game could not start.\n";

int Usage(const std::string& problem) {
  std::cerr << "enchanted-room: " << problem << "\n" << kUsage;
  return er::kExitUsage;
}

// Game time to let pass, bounded like the driver's waits: a day at most.
bool Seconds(const std::string& text, double& out) {
  char* end = nullptr;
  const double v = std::strtod(text.c_str(), &end);
  if (text.empty() || end != text.c_str() + text.size() || !(v >= 0 && v <= 86400.0)) {
    return false;
  }
  out = v;
  return true;
}

std::filesystem::path DefaultAssets(const char* argv0) {
  std::error_code ec;
  std::filesystem::path built = ER_ASSET_ROOT;
  if (std::filesystem::is_directory(built / "scenes", ec)) {
    return built;
  }
  auto beside = std::filesystem::path(argv0).parent_path() / ".." / "assets";
  if (std::filesystem::is_directory(beside / "scenes", ec)) {
    return beside;
  }
  return "assets";
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string_view> args(argv + 1, argv + argc);
  bool headless = false;
  bool fullscreen = false;
  std::optional<std::string> store;
  std::optional<std::string> script;
  std::optional<std::string> dump;
  std::optional<std::string> screenshot;
  std::optional<std::string> font;
  std::optional<std::string> assets;
  std::optional<std::string> replay;
  // Only the window reads it; a build without the front end still parses the option.
  [[maybe_unused]] double after = 0.0;
  int width = 1170;
  int height = 540;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view a = args[i];
    auto value = [&](std::optional<std::string>& into) {
      if (i + 1 >= args.size()) {
        return false;
      }
      into = std::string(args[++i]);
      return true;
    };
    if (a == "--help" || a == "-h") {
      std::cout << kUsage << "\n" << kHelp;
      return 0;
    }
    if (a == "--headless") {
      headless = true;
    } else if (a == "--fullscreen") {
      fullscreen = true;
    } else if (a == "--store") {
      if (!value(store)) return Usage("--store needs a file");
    } else if (a == "--script") {
      if (!value(script)) return Usage("--script needs a file or -");
    } else if (a == "--dump") {
      if (!value(dump)) return Usage("--dump needs a file");
    } else if (a == "--screenshot") {
      if (!value(screenshot)) return Usage("--screenshot needs a file");
    } else if (a == "--font") {
      if (!value(font)) return Usage("--font needs a file");
    } else if (a == "--replay") {
      if (!value(replay)) return Usage("--replay needs a file");
    } else if (a == "--assets") {
      if (!value(assets)) return Usage("--assets needs a folder");
    } else if (a == "--after") {
      std::optional<std::string> s;
      if (!value(s) || !Seconds(*s, after)) return Usage("--after needs seconds from 0 to a day (86400)");
    } else if (a == "--window") {
      std::optional<std::string> s;
      if (!value(s) || std::sscanf(s->c_str(), "%dx%d", &width, &height) != 2 || width <= 0 || height <= 0) {
        return Usage("--window needs WIDTHxHEIGHT");
      }
    } else {
      return Usage("unknown option " + std::string(a));
    }
  }
  const er::Assets assetRoot{assets ? std::filesystem::path(*assets) : DefaultAssets(argv[0])};
  if (headless) {
    if (screenshot || fullscreen || replay) {
      return Usage("--screenshot, --replay and --fullscreen need the window; use the script's commands");
    }
    er::DriverOptions options;
    if (store) {
      options.store = *store;
    }
    options.script = script;
    if (dump) {
      options.dump = *dump;
    }
    options.assets = assetRoot;
#ifdef ER_HAVE_FRONT
    options.screenshot = [font](er::World& world, const std::filesystem::path& file, std::string& error) {
      return er::front::RenderScreenshot(world, file, font ? std::optional<std::filesystem::path>(*font) : std::nullopt,
                                         error);
    };
#endif
    return er::RunHeadless(options, std::cin, std::cout, std::cerr);
  }
  if (script || dump) {
    return Usage("--script and --dump belong to --headless");
  }
#ifdef ER_HAVE_FRONT
  er::front::WindowOptions options;
  if (store) {
    options.store = *store;
  }
  options.width = width;
  options.height = height;
  options.fullscreen = fullscreen;
  if (screenshot) {
    options.screenshot = *screenshot;
  }
  options.after = after;
  if (replay) {
    options.replay = *replay;
  }
  if (font) {
    options.font = *font;
  }
  options.assets = assetRoot;
  return er::front::RunWindow(options);
#else
  return Usage("this build has no window; use --headless");
#endif
}
