/*
 * Gives the game its SDL2_image and SDL2_ttf calls through tables of function pointers, filled
 * from the linked functions on Emscripten and by name from loaded libraries elsewhere. Image calls
 * need only their table, opened on first use. Font calls also depend on the state kept in Fonts:
 * OpenFont opens and starts the library, while CloseFont and RenderWrappedText reach it only
 * between such a start and StopFonts. A stop keeps the table, so a later OpenFont only has to
 * start the library again.
 */
#include "front/late_libraries.hpp"

#include <SDL_image.h>

#include <string>

namespace er::front {

namespace {

// The calls the game makes of each library, looked up once.
struct ImageCalls {
  decltype(&IMG_LoadSizedSVG_RW) loadSized = nullptr;
  decltype(&IMG_LoadSVG_RW) load = nullptr;
  decltype(&IMG_SavePNG) savePng = nullptr;
};

struct TextCalls {
  decltype(&TTF_Init) init = nullptr;
  decltype(&TTF_Quit) quit = nullptr;
  decltype(&TTF_OpenFont) open = nullptr;
  decltype(&TTF_CloseFont) close = nullptr;
  decltype(&TTF_SetFontWrappedAlign) align = nullptr;
  decltype(&TTF_RenderUTF8_Blended_Wrapped) render = nullptr;
};

// Calls of a library, or why there are none.
template <typename Calls>
struct Opened {
  // To be used only when `open` is true: after a failed lookup some pointers may be set although
  // their library is unloaded.
  Calls calls;
  bool open = false;
  std::string why;
};

#ifdef __EMSCRIPTEN__

Opened<ImageCalls> OpenImage() {
  // Filled by position, so the order must match the members of ImageCalls.
  return {{IMG_LoadSizedSVG_RW, IMG_LoadSVG_RW, IMG_SavePNG}, true, {}};
}

Opened<TextCalls> OpenText() {
  return {{TTF_Init, TTF_Quit, TTF_OpenFont, TTF_CloseFont, TTF_SetFontWrappedAlign, TTF_RenderUTF8_Blended_Wrapped},
          true,
          {}};
}

#else

// Looks each call up by its name in the library; false when one is missing.
class Lookup {
 public:
  explicit Lookup(const char* library) : library_(library), handle_(SDL_LoadObject(library)) {}

  template <typename Call>
  void operator()(Call& call, const char* name) {
    // Stops at the first missing name, so SDL_GetError still speaks of that one when Done builds
    // its message.
    if (handle_ != nullptr && ok_) {
      call = reinterpret_cast<Call>(SDL_LoadFunction(handle_, name));
      ok_ = call != nullptr;
    }
  }

  // True when every call was found; else `why` says what is wrong.
  bool Done(std::string& why) {
    if (handle_ == nullptr) {
      why = SDL_GetError();
      return false;
    }
    if (!ok_) {
      why = std::string(library_) + " is not the version the game was built with (" + SDL_GetError() + ")";
      // Unloaded only on failure; after a success the handle stays open, because the pointers
      // handed out lead into the library.
      SDL_UnloadObject(handle_);
      return false;
    }
    return true;
  }

 private:
  const char* library_;
  void* handle_;
  bool ok_ = true;
};

Opened<ImageCalls> OpenImage() {
  Opened<ImageCalls> o;
  Lookup find(ER_SDL2_IMAGE_LIBRARY);
  find(o.calls.loadSized, "IMG_LoadSizedSVG_RW");
  find(o.calls.load, "IMG_LoadSVG_RW");
  find(o.calls.savePng, "IMG_SavePNG");
  o.open = find.Done(o.why);
  return o;
}

Opened<TextCalls> OpenText() {
  Opened<TextCalls> o;
  Lookup find(ER_SDL2_TTF_LIBRARY);
  find(o.calls.init, "TTF_Init");
  find(o.calls.quit, "TTF_Quit");
  find(o.calls.open, "TTF_OpenFont");
  find(o.calls.close, "TTF_CloseFont");
  find(o.calls.align, "TTF_SetFontWrappedAlign");
  find(o.calls.render, "TTF_RenderUTF8_Blended_Wrapped");
  o.open = find.Done(o.why);
  return o;
}

#endif

const ImageCalls* Image() {
  static const Opened<ImageCalls> image = OpenImage();
  if (!image.open) {
    SDL_SetError("%s", image.why.c_str());
    return nullptr;
  }
  return &image.calls;
}

// SDL2_ttf, once asked for; started again after a stop (each screenshot of a
// headless run starts and stops it).
struct Fonts {
  Opened<TextCalls> library;
  // Set before the one attempt to open the library, so a failure is kept in `library.why` and not
  // repeated.
  bool tried = false;
  bool started = false;
};

Fonts& TheFonts() {
  static Fonts fonts;
  return fonts;
}

// With `start`, opens and starts the library if need be; else only a started one counts.
const TextCalls* Text(bool start) {
  Fonts& f = TheFonts();
  if (start && !f.tried) {
    f.tried = true;
    f.library = OpenText();
  }
  if (!f.library.open) {
    // Without `start` the absence is no error: closing or stopping fonts when none was opened
    // leaves SDL's message alone.
    if (start) {
      SDL_SetError("%s", f.library.why.c_str());
    }
    return nullptr;
  }
  if (start && !f.started) {
    // TTF_Init returns 0 on success. A failed start leaves `started` false, so the next OpenFont
    // tries again.
    f.started = f.library.calls.init() == 0;
  }
  return f.started ? &f.library.calls : nullptr;
}

}  // namespace

SDL_Surface* RasteriseSvgSource(SDL_RWops* source, int width, int height) {
  const ImageCalls* image = Image();
  if (image == nullptr) {
    return nullptr;
  }
  return width > 0 ? image->loadSized(source, width, height) : image->load(source);
}

int WritePng(SDL_Surface* surface, const char* file) {
  const ImageCalls* image = Image();
  return image != nullptr ? image->savePng(surface, file) : -1;
}

TTF_Font* OpenFont(const char* file, int pixelSize) {
  const TextCalls* text = Text(true);
  if (text == nullptr) {
    return nullptr;
  }
  TTF_Font* font = text->open(file, pixelSize);
  if (font != nullptr) {
    // The alignment belongs to the font, so setting it once here covers each later render with it.
    text->align(font, TTF_WRAPPED_ALIGN_CENTER);
  }
  return font;
}

void CloseFont(TTF_Font* font) {
  // After StopFonts this finds no started library, and the font is not passed to one that has shut
  // down.
  if (const TextCalls* text = Text(false); text != nullptr && font != nullptr) {
    text->close(font);
  }
}

SDL_Surface* RenderWrappedText(TTF_Font* font, const char* text, SDL_Color colour, Uint32 wrapWidth) {
  const TextCalls* calls = Text(false);
  return calls != nullptr ? calls->render(font, text, colour, wrapWidth) : nullptr;
}

void StopFonts() {
  if (const TextCalls* text = Text(false); text != nullptr) {
    text->quit();
    // Without this a later OpenFont would skip TTF_Init and call into a stopped library.
    TheFonts().started = false;
  }
}

}  // namespace er::front
