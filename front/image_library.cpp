/*
 * Forwards SVG rasterising and PNG writing to SDL2_image, directly in the Emscripten build and
 * elsewhere through function pointers found in a library loaded on the first call. Both desktop
 * entry points go through Library(), which remembers the outcome, good or bad, and leaves a
 * message for SDL_GetError when there is nothing to call.
 */
#include "front/image_library.hpp"

#include <SDL_image.h>

#include <string>

namespace er::front {

#ifdef __EMSCRIPTEN__

SDL_Surface* RasteriseSvgSource(SDL_RWops* source, int width, int height) {
  return width > 0 ? IMG_LoadSizedSVG_RW(source, width, height) : IMG_LoadSVG_RW(source);
}

int WritePng(SDL_Surface* surface, const char* file) {
  return IMG_SavePNG(surface, file);
}

#else

namespace {

// The three calls the game makes, looked up once; the library stays open
// for the rest of the run, as a linked one would.
struct ImageLibrary {
  decltype(&IMG_LoadSizedSVG_RW) loadSized = nullptr;
  decltype(&IMG_LoadSVG_RW) load = nullptr;
  decltype(&IMG_SavePNG) savePng = nullptr;
  bool open = false;
  std::string why;  // when it is not
};

const ImageLibrary* Library() {
  // The static is initialised once, even if threads meet here, so a failed load is remembered as
  // well and not tried again.
  static ImageLibrary library = [] {
    ImageLibrary l;
    void* handle = SDL_LoadObject(ER_SDL2_IMAGE_LIBRARY);
    if (handle == nullptr) {
      l.why = SDL_GetError();
      return l;
    }
    l.loadSized = reinterpret_cast<decltype(l.loadSized)>(SDL_LoadFunction(handle, "IMG_LoadSizedSVG_RW"));
    l.load = reinterpret_cast<decltype(l.load)>(SDL_LoadFunction(handle, "IMG_LoadSVG_RW"));
    l.savePng = reinterpret_cast<decltype(l.savePng)>(SDL_LoadFunction(handle, "IMG_SavePNG"));
    l.open = l.loadSized != nullptr && l.load != nullptr && l.savePng != nullptr;
    if (!l.open) {
      l.why = std::string(ER_SDL2_IMAGE_LIBRARY " is not SDL2_image 2.6 or later (") + SDL_GetError() + ")";
      SDL_UnloadObject(handle);
    }
    return l;
  }();
  if (!library.open) {
    // Set anew on each failed call, as other SDL calls may have replaced the message since.
    SDL_SetError("%s", library.why.c_str());
    return nullptr;
  }
  return &library;
}

}  // namespace

SDL_Surface* RasteriseSvgSource(SDL_RWops* source, int width, int height) {
  const ImageLibrary* l = Library();
  if (l == nullptr) {
    return nullptr;
  }
  // A width of 0 or less selects the document's own size, whatever the height.
  return width > 0 ? l->loadSized(source, width, height) : l->load(source);
}

int WritePng(SDL_Surface* surface, const char* file) {
  const ImageLibrary* l = Library();
  return l != nullptr ? l->savePng(surface, file) : -1;
}

#endif

}  // namespace er::front
