// enchanted-room: the game in a window, or headless under a script.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/headless/driver.hpp"
#ifdef ER_HAVE_FRONT
#include "front/window.hpp"
#endif

namespace {

// Shown on standard error after each usage error, and on standard output ahead of kHelp. Nothing
// derives this text from the parser, so an option added in ParseCommandLine has to be entered here
// and in kHelp by hand.
constexpr std::string_view kUsage =
    "usage: enchanted-room [--store FILE] [--window WxH] [--fullscreen] [--font FILE]\n"
    "                      [--screenshot FILE --after SECONDS] [--replay FILE] [--fast] [--assets DIR]\n"
    "       enchanted-room --headless [--store FILE] [--script FILE|-] [--dump FILE] [--assets DIR]\n"
    "       enchanted-room --version\n";

constexpr std::string_view kHelp =
    "Plays the enchanted room.\n"
    "\n"
    "  --store FILE        the save file (SQLite); default: save.db in the player's data folder\n"
    "                      (headless: kept in memory for the run)\n"
    "  --window WxH        the window's size in pixels (default 1170x540)\n"
    "  --fullscreen        fill the screen\n"
    "  --font FILE         the font for text labels (default: fonts/DejaVuSans.ttf among the assets)\n"
    "  --screenshot FILE   write the frame shown after --after SECONDS of game time as PNG, then quit\n"
    "  --after SECONDS     see --screenshot (default 0)\n"
    "  --replay FILE       play back taps into the window, one a line: \"at SECONDS tapxy X Y\" (a mouse\n"
    "                      click) or \"at SECONDS touchxy X Y\" (a finger), at seconds of game time and\n"
    "                      scene coordinates. With --replay or --screenshot, game time runs in steady\n"
    "                      frames of 1/60 s at the pace of real time, so such runs repeat exactly\n"
    "  --fast              with --replay or --screenshot: run those steady frames one after another\n"
    "                      without waiting for real time (the sound then falls behind)\n"
    "  --assets DIR        the folder holding scenes/, pictures/, sounds/, video/ and fonts/\n"
    "                      (default: share/enchanted-room beside the program's folder, else the sources')\n"
    "  --headless          run with no window and no sound device, on simulated time\n"
    "  --script FILE|-     headless: the driver script to play (- reads standard input, line by line)\n"
    "  --dump FILE         headless: write the state dump when the script ends\n"
    "  --version           show the game's version\n"
    "  --help              show this help\n"
    "\n"
    "Exit status: 0 ok; 1 an expect failed; 2 usage or script error; 3 the game could not start.\n";

// The optional members keep "not given" apart from any given value. The two run functions rely on
// that to refuse options of the other mode and to leave the receiving structs at their own
// defaults.
struct Options {
  bool headless = false;
  bool fullscreen = false;
  bool fast = false;
  std::optional<std::string> store;
  std::optional<std::string> script;
  std::optional<std::string> dump;
  std::optional<std::string> screenshot;
  std::optional<std::string> font;
  std::optional<std::string> assets;
  std::optional<std::string> replay;
  double after = 0.0;
  int width = 1170;
  int height = 540;
};

// Hands back the exit status, so a caller can report a problem and leave with one return.
int Usage(const std::string& problem) {
  std::cerr << "enchanted-room: " << problem << "\n" << kUsage;
  return er::kExitUsage;
}

// Game time to let pass, bounded like the driver's waits: a day at most.
bool Seconds(const std::string& text, double& out) {
  char* end = nullptr;
  const double v = std::strtod(text.c_str(), &end);
  // The end check refuses trailing text: for "2s" strtod stops at the s, short of the end. The
  // range is written as a negated test because NaN, which strtod accepts, fails both comparisons
  // and so is refused too. `out` is written only on success.
  if (text.empty() || end != text.c_str() + text.size() || !(v >= 0 && v <= 86400.0)) {
    return false;
  }
  out = v;
  return true;
}

// The folder the program lies in, or empty when it cannot be told.
std::filesystem::path ProgramFolder() {
#ifdef ER_HAVE_FRONT
  return er::front::ProgramFolder();
#else
  std::error_code ec;
  // With the error code a system without /proc yields an empty path instead of an exception, and
  // DefaultAssets then falls back to the source tree.
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::path() : self.parent_path();
#endif
}

// An installed game keeps its assets at a fixed place relative to the
// program; a build runs from the source tree's.
std::filesystem::path DefaultAssets() {
  std::error_code ec;
  if (const std::filesystem::path folder = ProgramFolder(); !folder.empty()) {
    const std::filesystem::path installed = folder / ER_ASSETS_FROM_PROGRAM;
    // The scenes folder decides whether this is an installed game. A missing path counts as false
    // here and does not throw.
    if (std::filesystem::is_directory(installed / "scenes", ec)) {
      // Folds ".." by text alone, so that a/bin/../share becomes a/share.
      return installed.lexically_normal();
    }
  }
  return ER_ASSET_ROOT;
}

// Done covers success (help, version) as well as errors, which is why the exit status travels
// separately.
enum class Parsed { Run, Done };

// Reads the command line into `options`. On Done, `status` is the exit status.
Parsed ParseCommandLine(int argc, char** argv, Options& options, int& status) {
  CLI::App app("enchanted-room");
  // Called without arguments this removes CLI11's built-in help, which would otherwise end the
  // parse by an exception. The plain --help flag below takes its place.
  app.set_help_flag();
  // Unknown arguments are collected for remaining() instead of raising an error, so the check
  // further down can name them in the game's own words.
  app.allow_extras();
  // A repeated option counts as it did by hand: the last one holds.
  app.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
  bool help = false;
  bool version = false;
  std::string window;
  std::string after;
  app.add_flag("-h,--help", help);
  app.add_flag("--version", version);
  app.add_flag("--headless", options.headless);
  app.add_flag("--fullscreen", options.fullscreen);
  app.add_flag("--fast", options.fast);
  // Each option's message when its value is missing or wrong.
  const std::vector<std::pair<CLI::Option*, std::string>> needs = {
      {app.add_option("--store", options.store), "--store needs a file"},
      {app.add_option("--script", options.script), "--script needs a file or -"},
      {app.add_option("--dump", options.dump), "--dump needs a file"},
      {app.add_option("--screenshot", options.screenshot), "--screenshot needs a file"},
      {app.add_option("--font", options.font), "--font needs a file"},
      {app.add_option("--replay", options.replay), "--replay needs a file"},
      {app.add_option("--assets", options.assets), "--assets needs a folder"},
      {app.add_option("--after", after), "--after needs seconds from 0 to a day (86400)"},
      {app.add_option("--window", window), "--window needs WIDTHxHEIGHT"},
  };
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    const std::string what = e.what();
    for (const auto& [option, message] : needs) {
      const std::string name = option->get_name();
      // Finds the option at fault from CLI11's message text, where its name stands either at the
      // start before a colon or between " to " and a comma. This depends on the library's wording;
      // a message that fits neither form is shown as it came.
      if (what.starts_with(name + ":") || what.find(" to " + name + ",") != std::string::npos) {
        status = Usage(message);
        return Parsed::Done;
      }
    }
    status = Usage(what);
    return Parsed::Done;
  }
  // Help comes before version, and both before the check for unknown options, so "--help --bogus"
  // prints the help and exits with 0. A missing value has already failed in the parse above, even
  // beside --help.
  if (help) {
    std::cout << kUsage << "\n" << kHelp;
    status = 0;
    return Parsed::Done;
  }
  if (version) {
    std::cout << "enchanted-room " << ER_VERSION << "\n";
    status = 0;
    return Parsed::Done;
  }
  if (const std::vector<std::string> unknown = app.remaining(); !unknown.empty()) {
    status = Usage("unknown option " + unknown.front());
    return Parsed::Done;
  }
  // Asks whether the option was given, not whether its text is empty, so an empty value is refused
  // rather than taken for the default.
  if (app.count("--after") > 0) {
    if (!Seconds(after, options.after)) {
      status = Usage("--after needs seconds from 0 to a day (86400)");
      return Parsed::Done;
    }
  }
  if (app.count("--window") > 0) {
    // "800x600" gives two conversions, "800x" only one. A refused value may leave the size half
    // written, which does no harm because Done ends the program.
    if (std::sscanf(window.c_str(), "%dx%d", &options.width, &options.height) != 2 || options.width <= 0 ||
        options.height <= 0) {
      status = Usage("--window needs WIDTHxHEIGHT");
      return Parsed::Done;
    }
  }
  return Parsed::Run;
}

// Refuses the options that need a window before anything is built, then translates the rest into
// the driver's own options.
int RunHeadlessGame(const Options& o, const er::Assets& assets) {
  if (o.screenshot || o.fullscreen || o.replay || o.fast) {
    return Usage("--screenshot, --replay, --fast and --fullscreen need the window; use the script's commands");
  }
  er::DriverOptions options;
  // Left unset, the store tells the driver to keep the save in memory.
  if (o.store) {
    options.store = *o.store;
  }
  options.script = o.script;
  if (o.dump) {
    options.dump = *o.dump;
  }
  options.assets = assets;
#ifdef ER_HAVE_FRONT
  // The font is captured by copy, so the function does not depend on `o`. In a build without the
  // window code the member stays unset, and the script's screenshot command reports that.
  options.screenshot = [font = o.font](er::World& world, const std::filesystem::path& file, std::string& error) {
    return er::front::RenderScreenshot(world, file, font ? std::optional<std::filesystem::path>(*font) : std::nullopt,
                                       error);
  };
#endif
  // Standard input serves a script named "-", standard output the dumps sent to "-", and standard
  // error the messages.
  return er::RunHeadless(options, std::cin, std::cout, std::cerr);
}

int RunWindowedGame(const Options& o, const er::Assets& assets) {
  // These checks stand outside the #ifdef, so misplaced options get the same message in a build
  // without a window.
  if (o.script || o.dump) {
    return Usage("--script and --dump belong to --headless");
  }
  if (o.fast && !o.screenshot && !o.replay) {
    return Usage("--fast needs --replay or --screenshot");
  }
#ifdef ER_HAVE_FRONT
  er::front::WindowOptions options;
  if (o.store) {
    options.store = *o.store;
  }
  options.width = o.width;
  options.height = o.height;
  options.fullscreen = o.fullscreen;
  if (o.screenshot) {
    options.screenshot = *o.screenshot;
  }
  options.after = o.after;
  if (o.replay) {
    options.replay = *o.replay;
  }
  options.fast = o.fast;
  if (o.font) {
    options.font = *o.font;
  }
  options.assets = assets;
  return er::front::RunWindow(options);
#else
  (void)assets;
  return Usage("this build has no window; use --headless");
#endif
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  int status = 0;
  if (ParseCommandLine(argc, argv, options, status) == Parsed::Done) {
    return status;
  }
  // Settled only after the command line is accepted, so --help and --version never search for
  // assets. DefaultAssets runs only when --assets is absent.
  const er::Assets assets{options.assets ? std::filesystem::path(*options.assets) : DefaultAssets()};
  return options.headless ? RunHeadlessGame(options, assets) : RunWindowedGame(options, assets);
}
