/*
 * Starts SDL and its font library for the lifetime of one object, and wraps SDL's clock, waiting,
 * event and message box calls in static functions that use none of its state. A failed start
 * throws nothing: the constructor stops there and keeps the reason in problem_, which callers read
 * through Ok and Problem.
 */
#include "platform/sdl/SdlRuntime.h"

#include "platform/sdl/SdlEventRouter.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cmath>

SdlRuntime::SdlRuntime() {
    SDL_SetMainReady();
    if (SDL_Init(0) != 0) {
        problem_ = std::string("SDL cannot start: ") + SDL_GetError();
        return;
    }
    if (TTF_Init() != 0) {
        problem_ = std::string("the font library cannot start: ") + TTF_GetError();
        return;
    }
}

SdlRuntime::~SdlRuntime() {
    // The destructor also runs after a failed start, when the font library may not be up.
    if (TTF_WasInit() != 0) {
        TTF_Quit();
    }
    SDL_Quit();
}

double SdlRuntime::Seconds() {
    return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency());
}

void SdlRuntime::Sleep(double seconds) {
    if (seconds > 0) {
        // Rounds to the nearest millisecond: 0.0166 s gives 17, 0.0004 s gives 0.
        SDL_Delay(static_cast<Uint32>(std::lround(seconds * 1000)));
    }
}

void SdlRuntime::PumpEvents(SdlEventRouter& router) {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        router.Handle(event);
    }
}

bool SdlRuntime::EventsPending() { return SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) == SDL_TRUE; }

void SdlRuntime::WaitForEvent(int milliseconds) { SDL_WaitEventTimeout(nullptr, milliseconds); }

void SdlRuntime::WaitForEventSeconds(double seconds) {
    if (seconds > 0) {
        // Here 0.0004 s becomes 1 ms, not 0 as in Sleep.
        SDL_WaitEventTimeout(nullptr, static_cast<int>(std::ceil(seconds * 1000)));
    }
}

void SdlRuntime::PreferAudioDriver(const char* name) { SDL_SetHint(SDL_HINT_AUDIODRIVER, name); }

void SdlRuntime::ShowMessage(const std::string& title, const std::string& text) {
    // With the video system started, the box is the display's own (not a helper program's).
    const bool video = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title.c_str(), text.c_str(), nullptr) != 0) {
        SDL_Log("no message box: %s", SDL_GetError());
    }
    // SDL counts subsystem starts, so this undoes only the one above and an open window keeps its
    // video.
    if (video) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}
