#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

namespace er::front {

// SDL2_image and SDL2_ttf, opened the first time they are needed: SDL2_image
// to rasterise a picture not yet in the raster cache or to write a
// screenshot, which a returning launch never does; SDL2_ttf when a text is
// first drawn, which the start screen does not. On the desktop each is
// opened by name then (and with it what it links: TIFF, WebP and JPEG;
// FreeType, HarfBuzz and GLib), and stays open for the run, as a linked one
// would; the web page links them in. The calls answer as the libraries' own
// do, with SDL_GetError saying why also when the library cannot be opened.

// The SVG document in `source` as a surface of `width` x `height` pixels
// (both 0: its own size).
SDL_Surface* RasteriseSvgSource(SDL_RWops* source, int width, int height);
int WritePng(SDL_Surface* surface, const char* file);

// SDL2_ttf started on the first font opened; its wrapped lines centred.
TTF_Font* OpenFont(const char* file, int pixelSize);
void CloseFont(TTF_Font* font);
SDL_Surface* RenderWrappedText(TTF_Font* font, const char* text, SDL_Color colour, Uint32 wrapWidth);
// Shuts SDL2_ttf down if it was started.
void StopFonts();

}  // namespace er::front
