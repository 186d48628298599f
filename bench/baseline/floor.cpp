// The floor the game's launch and memory are measured against: the least any
// SDL2 game can do. It starts SDL, opens a window with the game's renderer
// request (accelerated with vsync, else software), clears it once, presents
// and waits for events. The clear is a mid grey, so that a watcher of the
// screen sees it as content.
//
//   er_floor [--window WxH]
//
// SDL_RENDER_DRIVER=software picks the software renderer. With
// ENCHANTED_ROOM_MARK_FIRST_FRAME set, it says on standard error when the
// frame is presented.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
  int width = 1170;
  int height = 540;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--window") == 0 && i + 1 < argc) {
      if (std::sscanf(argv[++i], "%dx%d", &width, &height) != 2) {
        return 2;
      }
    }
  }
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    std::fprintf(stderr, "er_floor: %s\n", SDL_GetError());
    return 3;
  }
  SDL_Window* window = SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                        SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  SDL_Renderer* renderer = window != nullptr
                               ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC)
                               : nullptr;
  if (renderer == nullptr && window != nullptr) {
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  }
  if (renderer == nullptr) {
    std::fprintf(stderr, "er_floor: %s\n", SDL_GetError());
    return 3;
  }
  SDL_SetRenderDrawColor(renderer, 128, 128, 128, 255);
  SDL_RenderClear(renderer);
  SDL_RenderPresent(renderer);
  if (std::getenv("ENCHANTED_ROOM_MARK_FIRST_FRAME") != nullptr) {
    std::fprintf(stderr, "first frame with content shown\n");
    std::fflush(stderr);
  }
  // An exposed window is drawn again, as any program must.
  for (SDL_Event e; SDL_WaitEvent(&e) == 1 && e.type != SDL_QUIT;) {
    if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_EXPOSED) {
      SDL_RenderClear(renderer);
      SDL_RenderPresent(renderer);
    }
  }
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
