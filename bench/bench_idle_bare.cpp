// The baseline of bench_idle: a bare SDL window of the given size that clears and presents at
// 60 frames a second with the renderer the game would pick (accelerated where there is one,
// the software renderer otherwise), until it is ended.
//
// usage: bench_idle_bare WIDTH HEIGHT

#include <SDL.h>

#include <cstdlib>

int main(int argc, char** argv) {
    const int w = argc > 2 ? std::atoi(argv[1]) : 504;
    const int h = argc > 2 ? std::atoi(argv[2]) : 896;
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, 0);
    SDL_Renderer* renderer = window != nullptr ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    if (renderer == nullptr && window != nullptr) {
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (renderer == nullptr) {
        return 1;
    }
    for (bool running = true; running;) {
        const Uint64 start = SDL_GetTicks64();
        for (SDL_Event event; SDL_PollEvent(&event) != 0;) {
            running = running && event.type != SDL_QUIT;
        }
        SDL_SetRenderDrawColor(renderer, 191, 232, 192, 255);
        SDL_RenderClear(renderer);
        SDL_RenderPresent(renderer);
        const Uint64 spent = SDL_GetTicks64() - start;
        if (spent < 16) {
            SDL_Delay(static_cast<Uint32>(16 - spent));
        }
    }
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
