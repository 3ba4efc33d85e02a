#include "app/BrowserApp.h"

#include "app/FrameStep.h"
#include "app/GameCore.h"
#include "app/GameScenes.h"
#include "platform/engine/FramePainter.h"
#include "platform/engine/Rect.h"
#include "platform/io/FileWriteQueue.h"
#include "platform/sdl/FrameClock.h"
#include "platform/sdl/SdlEventRouter.h"
#include "platform/sdl/SdlRuntime.h"
#include "platform/sdl/SdlWindow.h"
#include "platform/web/BrowserPage.h"
#include "screens/UiTheme.h"

#include <emscripten.h>

#include <algorithm>
#include <iostream>
#include <memory>
#include <optional>
#include <vector>

namespace {
// A wake-up further away than this stops the animation frames until then; a nearer one is
// simply the next animation frame.
constexpr double LongestAwakeWaitSeconds = 1.5 / 60;

void ErrorLine(std::string_view line) { std::cerr << "zoodrop: " << line << std::endl; }

// Everything the frames use, alive from Start until the page goes. It is built in steps, one per
// turn of the browser's loop (each a task of its own, with the browser's own work in between), so
// that no step keeps the page from answering for long: the window, the canvas's WebGL context,
// the renderer with the font, the game's core, the frame loop with the first scene, the atlas;
// then the first frame. The page shows the same logo screen as a picture until that frame is
// presented, so the steps show nothing. A step that fails ends the app as a failing frame does.
class BrowserLoop {
public:
    explicit BrowserLoop(const LaunchOptions& options) : options_(options) {}

    // The steps of the start, in order; Frame runs the next one while the start is not done.
    enum class StartStep { Window, Context, Renderer, Core, Loop, Atlas, Done };

    static void Step(void* self) { static_cast<BrowserLoop*>(self)->Frame(); }

private:
    void Frame() {
        try {
            if (next_ != StartStep::Done) {
                RunStartStep();
            } else if (!NothingDue()) {
                RunFrame();
            }
        } catch (const std::exception& e) {
            ErrorLine(e.what());
            Stop();
        }
    }

    void RunStartStep() {
        switch (next_) {
        case StartStep::Window:
            window_.emplace(WindowSettings(options_), [](std::string_view line) { ErrorLine(line); });
            BrowserPage::StartStepDone("window");
            next_ = StartStep::Context;
            break;
        case StartStep::Context:
            // After the window: SDL sizes the canvas while it makes the window, which costs far more
            // once the canvas has a context.
            // A page that draws on the canvas's 2D context gives it no WebGL one.
            if (!BrowserPage::PageDraws()) {
                BrowserPage::PrepareCanvasContext();
            }
            BrowserPage::StartStepDone("context");
            next_ = StartStep::Renderer;
            break;
        case StartStep::Renderer:
            window_->OpenRenderer();
            BrowserPage::StartStepDone("renderer");
            next_ = StartStep::Core;
            break;
        case StartStep::Core:
            // The page's audio may only start with the first tap: the device opens with the first
            // sound, and the page resumes it on that tap.
            core_.emplace(options_, SdlAudio::Opening::OnFirstPlay);
            core_->environment.SetFirstScreenShown(BrowserPage::FirstScreenShownSeconds);
            BrowserPage::StartStepDone("core");
            next_ = StartStep::Loop;
            break;
        case StartStep::Loop:
            BuildLoop();
            BrowserPage::StartStepDone("scene");
            next_ = StartStep::Atlas;
            break;
        case StartStep::Atlas:
            if (SdlCanvas* canvas = window_->RendererCanvas()) {
                canvas->HasAtlas(); // decoded and on the renderer before the first frame
            }
            BrowserPage::StartStepDone("atlas");
            next_ = StartStep::Done;
            break;
        case StartStep::Done:
            break;
        }
    }

    // The window's settings in the browser: the renderer in a step of its own, no icon (a page's
    // icon is its manifest's), and the page's own drawing where WebGL would rasterise on the
    // processor.
    static SdlWindow::Settings WindowSettings(const LaunchOptions& options) {
        SdlWindow::Settings settings = GameCore::WindowSettings(options);
        settings.rendererLater = true;
        settings.iconPath.clear();
        // Where the page draws the frames itself, it starts decoding the atlas now, while the
        // game starts.
        settings.pageDraws = BrowserPage::PageDraws();
        if (settings.pageDraws) {
            BrowserPage::StartPageDrawing(settings.assetDirectory + "/atlas.png");
        }
        return settings;
    }

    void BuildLoop() {
        router_.emplace(core_->engine, GameCore::ScreenOf(options_),
                        SdlEventRouter::Hooks{[this](float x, float y) { return window_->FingerToScreen(x, y); },
                                              [this] { window_->ToggleFullscreen(); }});
        // The page asks WebGL to keep the canvas's pixels between frames; SDL's software
        // renderer, where the page has no WebGL, draws on a surface that it copies whole to the
        // canvas, which keeps them too. Either way a changed frame redraws only its changed
        // parts. The page's bars around the game are its meadow green.
        step_.emplace(core_->engine, *router_,
                      FrameStep::Target{[this]() -> Canvas& { return window_->GetCanvas(); },
                                        [this] { return window_->KeepsPixels(BrowserPage::CanvasKeepsPixels()); },
                                        [this] { Presented(); }},
                      FrameStep::Input{SdlRuntime::PumpEvents,
                                       [this] {
                                           if (BrowserPage::TakeBackPress()) {
                                               core_->engine.SetBackKeyDown(true);
                                           }
                                       },
                                       [this] { return core_->environment.QuitRequested(); }},
                      UiTheme::Background, SdlRuntime::Seconds());
        router_->SetMouseScale(window_->MouseScale());
        BrowserPage::SetVisibilityHandler([this](bool visible) {
            noticed_ = true;
            visible ? router_->Resume() : router_->Pause();
        });
        BrowserPage::SetWakeHandler([this] { Wake(); });
        BrowserPage::SetSoundsArrivedHandler([this] {
            noticed_ = true;
            core_->audio.ClipsArrived();
        });
        FileWriteQueue::Game().SetQueuedHandler([this] { WriteQueuedFilesSoon(); });
        core_->engine.StartScene(GameScenes::Logo);
    }

    // Whether this animation frame can pass without the game's: the scene's next change is not due
    // yet (a wait-up shorter than the sleep's threshold keeps the animation frames coming) and no
    // input or notice came since the last frame, so the frame would find the scene as it was.
    bool NothingDue() const {
        return nextChange_ && SdlRuntime::Seconds() - lastFrameStart_ < *nextChange_ && !noticed_ &&
               !SdlRuntime::EventsPending() && !BrowserPage::BackPressPending() && !core_->environment.QuitRequested();
    }

    void RunFrame() {
        const double frameStart = SdlRuntime::Seconds();
        lastFrameStart_ = frameStart;
        noticed_ = false;
        nextChange_.reset();
        const double slept = slept_;
        slept_ = 0;
        const FrameStep::Outcome outcome = step_->Run(frameStart, slept);
        if (outcome == FrameStep::Outcome::Quit) {
            Stop();
            return;
        }
        if (outcome == FrameStep::Outcome::Paused) {
            Sleep(-1); // until the page shows again
            return;
        }
        BrowserPage::FrameTimed((SdlRuntime::Seconds() - frameStart) * 1000.0,
                                outcome == FrameStep::Outcome::Presented ? DrawnShare() : 0.0);
        const double untilWake = core_->engine.SecondsUntilNextFrame();
        if (untilWake <= LongestAwakeWaitSeconds) {
            nextChange_ = untilWake;
        } else {
            // Capped, as the window's sleep is, so that what the page's callbacks set (the version
            // check's answer) is seen within that time.
            Sleep(std::min(untilWake, FrameClock::LongestSleepSeconds));
        }
    }

    // The save files a frame queues are written in a task of their own, after the browser has
    // shown the frame (a turn's files took 3-7 ms of a frame, 12-27 ms at 4x slowdown). Anything
    // that must find them written first (a read of one, a scene change, a pause) writes them then.
    void WriteQueuedFilesSoon() {
        if (writeScheduled_ || stopped_) {
            return;
        }
        writeScheduled_ = true;
        emscripten_async_call(&BrowserLoop::WriteQueuedFiles, this, 0);
    }

    static void WriteQueuedFiles(void* self) {
        auto* loop = static_cast<BrowserLoop*>(self);
        loop->writeScheduled_ = false;
        try {
            FileWriteQueue::Game().RunQueued();
        } catch (const std::exception& e) {
            ErrorLine(e.what());
        }
    }

    // The share of the screen the last drawn frame redrew: its parts, or all of it.
    double DrawnShare() const {
        const std::vector<Rect>& parts = step_->Painter().LastDamage();
        if (parts.empty()) {
            return 1.0;
        }
        const Vec2 screen = core_->engine.ScreenSize();
        double area = 0;
        for (const Rect& part : parts) {
            area += static_cast<double>(part.size.x) * part.size.y;
        }
        return std::min(1.0, area / (static_cast<double>(screen.x) * screen.y));
    }

    void Presented() {
        if (CommandCanvas* page = window_->PageCanvas()) {
            BrowserPage::DrawOnPage(page->Commands().data(), page->Commands().size(), page->LinePixels().data(),
                                    page->LinePixels().size());
            page->ClearCommands();
        }
        window_->Present();
        for (const SdlCanvas::PixelBox& part : window_->TakeDrawnParts()) {
            BrowserPage::PartDrawn(part.x, part.y, part.w, part.h);
        }
        if (!firstFramePresented_) {
            firstFramePresented_ = true;
            BrowserPage::FirstFramePresented();
            // The start's steps ran back to back; the frames follow the display from now on.
            emscripten_set_main_loop_timing(EM_TIMING_RAF, 1);
        }
    }

    // Stops the animation frames until the page wakes the game (after `seconds`, or on input;
    // negative: on input only). The time asleep counts in full in the next frame's time, so that
    // the game's waits and timers end on time.
    void Sleep(double seconds) {
        emscripten_pause_main_loop();
        sleeping_ = true;
        sleepStart_ = SdlRuntime::Seconds();
        BrowserPage::SleepFor(seconds);
    }

    void Wake() {
        if (!sleeping_ || stopped_) {
            return;
        }
        sleeping_ = false;
        slept_ = SdlRuntime::Seconds() - sleepStart_;
        emscripten_resume_main_loop(); // the next frame comes with the next animation frame
    }

    void Stop() {
        stopped_ = true;
        emscripten_cancel_main_loop();
        BrowserPage::SetVisibilityHandler(nullptr);
        BrowserPage::SetWakeHandler(nullptr);
        BrowserPage::SetSoundsArrivedHandler(nullptr);
        FileWriteQueue::Game().SetQueuedHandler(nullptr);
        FileWriteQueue::Game().RunQueued();
        BrowserPage::Quit();
    }

    LaunchOptions options_;
    StartStep next_ = StartStep::Window;
    std::optional<SdlWindow> window_;
    std::optional<GameCore> core_;
    std::optional<SdlEventRouter> router_;
    std::optional<FrameStep> step_;
    bool firstFramePresented_ = false;
    bool writeScheduled_ = false;
    bool sleeping_ = false;
    bool stopped_ = false;
    double sleepStart_ = 0;
    double slept_ = 0; // seconds asleep before the coming frame
    double lastFrameStart_ = 0;
    std::optional<double> nextChange_; // seconds after lastFrameStart_ when the scene changes next
    bool noticed_ = false;             // the page told of something since the last frame
};
} // namespace

int BrowserApp::Start(const LaunchOptions& options) {
    // Never destroyed: the page ends the app, and main() returns while the browser keeps
    // calling Step.
    static SdlRuntime runtime;
    static std::unique_ptr<BrowserLoop> loop;
    if (!runtime.Ok()) {
        ErrorLine(runtime.Problem());
        BrowserPage::Quit();
        return 1;
    }
    try {
        loop = std::make_unique<BrowserLoop>(options);
    } catch (const std::exception& e) {
        ErrorLine(e.what());
        BrowserPage::Quit();
        return 1;
    }
    emscripten_set_main_loop_arg(&BrowserLoop::Step, loop.get(), 0, 0);
    // The start's steps each in a task of their own, without waiting for a display frame between
    // them (the first frame switches to the display's frames).
    emscripten_set_main_loop_timing(EM_TIMING_SETIMMEDIATE, 0);
    return 0;
}
