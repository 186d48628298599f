#pragma once

#include <SDL.h>

namespace er::front {

// SDL2_image, which the game needs only to rasterise a picture not yet in the
// raster cache and to write a screenshot: a returning launch never does
// either. On the desktop it is opened the first time it is needed (and with
// it TIFF, WebP, JPEG and the rest it links), so a launch that needs it not
// loads none of it; the web page links it in. Null or non-zero, with
// SDL_GetError saying why (also when the library cannot be opened), as
// SDL2_image's own calls.

// The SVG document in `source` as a surface of `width` x `height` pixels
// (both 0: its own size).
SDL_Surface* RasteriseSvgSource(SDL_RWops* source, int width, int height);
int WritePng(SDL_Surface* surface, const char* file);

}  // namespace er::front
