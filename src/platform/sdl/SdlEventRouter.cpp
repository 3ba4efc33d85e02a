#include "platform/sdl/SdlEventRouter.h"

#include "platform/engine/Engine.h"

#include <SDL.h>

SdlEventRouter::SdlEventRouter(Engine& engine, Vec2 screenSize, Hooks hooks)
    : engine_(engine), transform_(screenSize, screenSize), hooks_(std::move(hooks)) {}

void SdlEventRouter::BeginFrame() { engine_.SetBackKeyDown(false); }

bool SdlEventRouter::TakeResumed() {
    const bool resumed = resumed_;
    resumed_ = false;
    return resumed;
}

bool SdlEventRouter::TakeRepaint() {
    const bool repaint = repaint_;
    repaint_ = false;
    return repaint;
}

void SdlEventRouter::Tap(Vec2 screenPixel) {
    if (paused_) {
        return;
    }
    engine_.QueueTap(transform_.ToCanvas(screenPixel));
}

void SdlEventRouter::Pause() {
    if (!paused_) {
        paused_ = true;
        engine_.NotifyPause();
    }
}

void SdlEventRouter::Resume() {
    if (paused_) {
        paused_ = false;
        resumed_ = true;
        engine_.NotifyResume();
    }
}

void SdlEventRouter::Quit() {
    if (!quit_) {
        quit_ = true;
        engine_.NotifyQuit();
    }
}

void SdlEventRouter::Handle(const SDL_Event& event) {
    switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
        if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT) {
            Tap({static_cast<float>(event.button.x), static_cast<float>(event.button.y)});
        }
        break;
#ifdef __EMSCRIPTEN__
    // In the browser a finger taps when it is lifted, as the page's own controls do.
    case SDL_FINGERUP:
#else
    case SDL_FINGERDOWN:
#endif
        if (hooks_.fingerToScreen) {
            Tap(hooks_.fingerToScreen(event.tfinger.x, event.tfinger.y));
        }
        break;
    case SDL_KEYDOWN: {
        const SDL_Keycode key = event.key.keysym.sym;
        if ((key == SDLK_ESCAPE || key == SDLK_AC_BACK) && event.key.repeat == 0) {
            engine_.SetBackKeyDown(true);
        } else if ((key == SDLK_F11 || (key == SDLK_RETURN && (event.key.keysym.mod & KMOD_ALT) != 0)) &&
                   event.key.repeat == 0 && hooks_.toggleFullscreen) {
            hooks_.toggleFullscreen();
        }
        break;
    }
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_MINIMIZED) {
            Pause();
        } else if (event.window.event == SDL_WINDOWEVENT_RESTORED) {
            Resume();
            repaint_ = true;
        } else if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
                   event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || event.window.event == SDL_WINDOWEVENT_SHOWN ||
                   event.window.event == SDL_WINDOWEVENT_DISPLAY_CHANGED) {
            repaint_ = true;
        }
        break;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
        repaint_ = true;
        break;
    case SDL_APP_WILLENTERBACKGROUND:
        Pause();
        break;
    case SDL_APP_DIDENTERFOREGROUND:
        Resume();
        repaint_ = true;
        break;
    case SDL_QUIT:
    case SDL_APP_TERMINATING:
        Quit();
        break;
    default:
        break;
    }
}
