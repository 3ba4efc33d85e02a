/*
 * Sorts each SDL event into an engine call, a hook call or a flag that the frame loop collects.
 * Taps and keys are queued on the engine as they arrive, while pause, resume and quit pass through
 * guards so that repeated events notify it once. The repaint and resume flags stay set until their
 * Take method reads them, so several events between two reads count as one.
 */
#include "platform/sdl/SdlEventRouter.h"

#include "platform/engine/Engine.h"

#include <SDL.h>

#include <cstdint>
#include <optional>

// Taps reach the transform already in virtual-screen pixels, so it gets the same size for both
// sides.
SdlEventRouter::SdlEventRouter(Engine& engine, Vec2 screenSize, Hooks hooks)
    : engine_(engine), transform_(screenSize, screenSize), hooks_(std::move(hooks)) {}

namespace {

// The keys that play; Alt with Enter is the full screen's, and Ctrl+Z undoes as U and Backspace do.
std::optional<Key> PlayKeyOf(SDL_Keycode key, std::uint16_t mod) {
    if ((mod & KMOD_ALT) != 0) {
        return std::nullopt;
    }
    switch (key) {
    case SDLK_1:
    case SDLK_KP_1:
        return Key::Number1;
    case SDLK_2:
    case SDLK_KP_2:
        return Key::Number2;
    case SDLK_3:
    case SDLK_KP_3:
        return Key::Number3;
    case SDLK_4:
    case SDLK_KP_4:
        return Key::Number4;
    case SDLK_5:
    case SDLK_KP_5:
        return Key::Number5;
    case SDLK_LEFT:
        return Key::Left;
    case SDLK_RIGHT:
        return Key::Right;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
    case SDLK_SPACE:
        return Key::Enter;
    case SDLK_u:
    case SDLK_BACKSPACE:
    case SDLK_z:
        // Z shares this case but needs Ctrl: a plain Z plays nothing, while U and Backspace undo
        // with or without it.
        return key != SDLK_z || (mod & KMOD_CTRL) != 0 ? std::optional<Key>(Key::Undo) : std::nullopt;
    default:
        return std::nullopt;
    }
}

} // namespace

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

// Taps during a pause are dropped, not kept for later, so resuming does not replay them.
void SdlEventRouter::Tap(Vec2 screenPixel) {
    if (paused_) {
        return;
    }
    engine_.QueueTap(transform_.ToCanvas(screenPixel));
}

// Minimising and going to the background can both report the same pause; the flag lets only the
// first through.
void SdlEventRouter::Pause() {
    if (!paused_) {
        paused_ = true;
        engine_.NotifyPause();
    }
}

// Without a pause before it this does nothing, so TakeResumed does not report a resume that never
// happened.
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
            Tap({static_cast<float>(event.button.x) * mouseScale_.x,
                 static_cast<float>(event.button.y) * mouseScale_.y});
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
        // A held key repeats its key-down event, so every branch asks for repeat 0. A repeat of
        // Escape falls through to PlayKeyOf, which has no key for it.
        if ((key == SDLK_ESCAPE || key == SDLK_AC_BACK) && event.key.repeat == 0) {
            engine_.SetBackKeyDown(true);
        } else if ((key == SDLK_F11 || (key == SDLK_RETURN && (event.key.keysym.mod & KMOD_ALT) != 0)) &&
                   event.key.repeat == 0 && hooks_.toggleFullscreen) {
            // When Alt+Enter repeats, or no hook is set, the event reaches the next branch, where
            // PlayKeyOf refuses Alt; it therefore never counts as a plain Enter.
            hooks_.toggleFullscreen();
        } else if (const auto playKey = PlayKeyOf(key, event.key.keysym.mod); playKey && event.key.repeat == 0) {
            engine_.QueueKey(*playKey);
        }
        break;
    }
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_MINIMIZED) {
            Pause();
        } else if (event.window.event == SDL_WINDOWEVENT_RESTORED) {
            Resume();
            // Set outside Resume, because a window restored from its maximised state was not
            // paused but still needs drawing.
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
