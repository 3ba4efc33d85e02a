#pragma once
// One frame of an interactive loop, shared by the desktop window and the browser page: the
// frame's input, the engine's frame on the frame clock, and the picture drawn and presented
// only when it changed (or the target asks for it). The loops around it differ only in how they
// sleep between frames and what they do once a frame is on screen. Times are seconds of a
// monotonic counter, handed in, so that the step runs on a virtual clock in the tests.

#include "platform/engine/Color.h"
#include "platform/engine/FramePainter.h"
#include "platform/sdl/FrameClock.h"

#include <functional>

class Canvas;
class Engine;
class SdlEventRouter;

class FrameStep {
public:
    // Where the frames go.
    struct Target {
        std::function<Canvas&()> canvas;
        // Whether the canvas still shows the last frame when the next one begins (it may change
        // with the window's size, and is asked again after each repaint request).
        std::function<bool()> keepsPixels;
        std::function<void()> present;
    };
    // Where the input comes from.
    struct Input {
        // Hands the pending events to the router (the real loops: SdlRuntime::PumpEvents).
        std::function<void(SdlEventRouter&)> pump;
        // Input that arrives outside the events (the page's back button); may be empty.
        std::function<void()> extra;
        // The game asked to end (the environment's quit).
        std::function<bool()> quitRequested;
    };
    enum class Outcome {
        Presented, // the frame ran and its picture was drawn and presented
        Unchanged, // the frame ran and looked as the last one presented: nothing drawn
        Paused,    // the app is in the background: no frame ran
        Quit,      // the app ends: every component was told
    };

    FrameStep(Engine& engine, SdlEventRouter& router, Target target, Input input, Color bars, double now);

    // Runs the frame that begins at `frameStart`; `slept` is how long the loop chose to sleep since
    // the last one (it counts in full in the frame's time).
    Outcome Run(double frameStart, double slept);
    // What the last drawn frame redrew (the browser page reports its share of the screen).
    const FramePainter& Painter() const { return painter_; }

private:
    Engine& engine_;
    SdlEventRouter& router_;
    Target target_;
    Input input_;
    FrameClock clock_;
    FramePainter painter_;
};
