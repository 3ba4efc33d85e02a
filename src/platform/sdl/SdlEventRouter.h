#pragma once
// Turns SDL events into the engine's input and app notifications: mouse button presses and
// finger touches become taps at virtual-screen points, Escape and the Android back key press
// the back key, the number keys, arrows, Enter and the undo key (U, Backspace, Ctrl+Z) are
// queued as the keys that play (Key), minimising or going to the background pauses, restoring
// resumes, and a quit event tells every component before the loop ends. Separate from the window so that its rules
// can be checked with made-up events.
//
// Mouse positions arrive already in virtual-screen pixels (the renderer's logical size maps
// them), or in the target's own pixels times `SetMouseScale` (the browser's canvas at the
// device's resolution, which has no logical size); finger positions arrive as fractions of the letterboxed screen (the
// renderer maps them too) and go through `fingerToScreen`. A touch also produces a synthetic mouse event, which is
// ignored so that one touch is one tap.

#include "platform/engine/Vec2.h"
#include "platform/sdl/CanvasTransform.h"

#include <functional>

class Engine;
union SDL_Event;

class SdlEventRouter {
public:
    struct Hooks {
        // Fraction of the letterboxed screen (0..1, y down) -> virtual-screen pixel (y down).
        std::function<Vec2(float, float)> fingerToScreen;
        std::function<void()> toggleFullscreen;
    };

    SdlEventRouter(Engine& engine, Vec2 screenSize, Hooks hooks);

    // Call before the events of a frame: the back key counts only in the frame it went down.
    void BeginFrame();
    void Handle(const SDL_Event& event);

    bool Paused() const { return paused_; }
    bool QuitReceived() const { return quit_; }
    // True once after a pause ends (the frame clock restarts then).
    bool TakeResumed();
    // True once after the window was exposed, resized or moved to another display, or the
    // renderer lost its drawing: the next frame is drawn even if the scene did not change.
    bool TakeRepaint();
    // Tells the components the app ends (once), as a quit event does.
    void Quit();
    // The app goes to the background or comes back, as the window events do; for back-ends that
    // learn it outside SDL's events (the browser page's visibility).
    void Pause();
    void Resume();
    // Mouse positions are multiplied by this to become virtual-screen pixels (1 by default).
    void SetMouseScale(Vec2 scale) { mouseScale_ = scale; }

private:
    void Tap(Vec2 screenPixel);

    Engine& engine_;
    CanvasTransform transform_;
    Hooks hooks_;
    Vec2 mouseScale_{1, 1};
    bool paused_ = false;
    bool resumed_ = false;
    bool repaint_ = true;
    bool quit_ = false;
};
