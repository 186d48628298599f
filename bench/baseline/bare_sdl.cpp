// The bare SDL2 program the game's window is measured against: it opens a
// window, loads one full-screen 2340 x 1080 picture (an SVG, rasterised with
// SDL2_image as the game's are) into a texture, presents it and waits for
// events. With --animate it presents the picture every frame, paced as a
// plain program would be, by vsync or by the display's refresh rate.
//
//   er_baseline PICTURE.svg [--window WxH] [--animate]
//
// The renderer is SDL's choice, as for the game: SDL_RENDER_DRIVER=software
// picks the software one. With ENCHANTED_ROOM_MARK_FIRST_FRAME set, it says
// on standard error when the first frame is on screen.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: er_baseline PICTURE.svg [--window WxH] [--animate]\n");
    return 2;
  }
  int width = 1170;
  int height = 540;
  bool animate = false;
  for (int i = 2; i < argc; ++i) {
    if (std::strcmp(argv[i], "--window") == 0 && i + 1 < argc) {
      if (std::sscanf(argv[++i], "%dx%d", &width, &height) != 2) {
        return 2;
      }
    } else if (std::strcmp(argv[i], "--animate") == 0) {
      animate = true;
    }
  }
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    std::fprintf(stderr, "er_baseline: %s\n", SDL_GetError());
    return 3;
  }
  SDL_Window* window = SDL_CreateWindow("baseline", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                        SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  SDL_Renderer* renderer = window != nullptr
                               ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC)
                               : nullptr;
  if (renderer == nullptr && window != nullptr) {
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  }
  if (renderer == nullptr) {
    std::fprintf(stderr, "er_baseline: %s\n", SDL_GetError());
    return 3;
  }
  std::ifstream in(argv[1], std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  SDL_RWops* source = SDL_RWFromConstMem(text.data(), static_cast<int>(text.size()));
  SDL_Surface* surface = source != nullptr ? IMG_LoadSizedSVG_RW(source, 2340, 1080) : nullptr;
  SDL_RWclose(source);
  if (surface == nullptr) {
    std::fprintf(stderr, "er_baseline: cannot read %s (%s)\n", argv[1], IMG_GetError());
    return 3;
  }
  SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
  SDL_FreeSurface(surface);
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);

  SDL_RendererInfo info;
  SDL_GetRendererInfo(renderer, &info);
  const bool waits = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0 && std::strcmp(info.name, "software") != 0;
  SDL_DisplayMode mode;
  const Uint32 gap = SDL_GetWindowDisplayMode(window, &mode) == 0 && mode.refresh_rate > 0
                         ? static_cast<Uint32>(1000 / mode.refresh_rate)
                         : 16U;
  const bool mark = std::getenv("ENCHANTED_ROOM_MARK_FIRST_FRAME") != nullptr;
  bool first = true;
  bool running = true;
  while (running) {
    const Uint64 began = SDL_GetTicks64();
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    int w = 0;
    int h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    const float scale = std::min(static_cast<float>(w) / 2340.0F, static_cast<float>(h) / 1080.0F);
    const SDL_FRect to{(static_cast<float>(w) - 2340.0F * scale) / 2.0F,
                       (static_cast<float>(h) - 1080.0F * scale) / 2.0F, 2340.0F * scale, 1080.0F * scale};
    SDL_RenderCopyF(renderer, texture, nullptr, &to);
    SDL_RenderPresent(renderer);
    if (first && mark) {
      std::fprintf(stderr, "first frame with content shown\n");
      std::fflush(stderr);
    }
    first = false;
    SDL_Event e;
    if (animate) {
      while (SDL_PollEvent(&e) == 1) {
        running = running && e.type != SDL_QUIT;
      }
      const Uint64 spent = SDL_GetTicks64() - began;
      if (!waits && spent < gap) {
        SDL_Delay(gap - static_cast<Uint32>(spent));
      }
    } else if (SDL_WaitEvent(&e) == 1) {
      running = e.type != SDL_QUIT;
    }
  }
  SDL_DestroyTexture(texture);
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
