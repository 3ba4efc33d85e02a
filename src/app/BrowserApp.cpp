#include "app/BrowserApp.h"

#include "app/GameCore.h"
#include "app/GameScenes.h"
#include "platform/sdl/FrameClock.h"
#include "platform/sdl/SdlEventRouter.h"
#include "platform/sdl/SdlRuntime.h"
#include "platform/sdl/SdlWindow.h"
#include "platform/web/BrowserPage.h"
#include "screens/UiTheme.h"

#include <emscripten.h>

#include <iostream>
#include <memory>

namespace {
void ErrorLine(std::string_view line) { std::cerr << "zoodrop: " << line << std::endl; }

// Everything the frames use, alive from Start until the page goes.
class BrowserLoop {
public:
    explicit BrowserLoop(const LaunchOptions& options)
        : window_(GameCore::WindowSettings(options), [](std::string_view line) { ErrorLine(line); }),
          // The page's audio may only start with the first tap: the device opens with the first
          // sound, and the page resumes it on that tap.
          core_(options, SdlAudio::Opening::OnFirstPlay),
          router_(core_.engine, GameCore::ScreenOf(options),
                  {[this](float x, float y) { return window_.FingerToScreen(x, y); },
                   [this] { window_.ToggleFullscreen(); }}),
          clock_(SdlRuntime::Seconds()) {
        BrowserPage::SetVisibilityHandler([this](bool visible) { visible ? router_.Resume() : router_.Pause(); });
        core_.engine.StartScene(GameScenes::Logo);
    }

    static void Step(void* self) { static_cast<BrowserLoop*>(self)->Frame(); }

private:
    void Frame() {
        try {
            RunFrame();
        } catch (const std::exception& e) {
            ErrorLine(e.what());
            Stop();
        }
    }

    void RunFrame() {
        const double frameStart = SdlRuntime::Seconds();
        router_.BeginFrame();
        SdlRuntime::PumpEvents(router_);
        if (BrowserPage::TakeBackPress()) {
            core_.engine.SetBackKeyDown(true);
        }
        if (core_.environment.QuitRequested()) {
            router_.Quit();
        }
        if (router_.QuitReceived()) {
            Stop();
            return;
        }
        if (router_.Paused()) {
            return;
        }
        if (router_.TakeResumed()) {
            clock_.Restart(frameStart);
        }
        core_.engine.RunFrame(clock_.Tick(frameStart));
        SdlCanvas& canvas = window_.GetCanvas();
        canvas.Clear(UiTheme::Background);
        core_.engine.Draw(canvas);
        window_.Present();
        if (!firstFramePresented_) {
            firstFramePresented_ = true;
            BrowserPage::FirstFramePresented();
        }
        BrowserPage::FrameTimed((SdlRuntime::Seconds() - frameStart) * 1000.0);
    }

    void Stop() {
        emscripten_cancel_main_loop();
        BrowserPage::SetVisibilityHandler(nullptr);
        BrowserPage::Quit();
    }

    SdlWindow window_;
    GameCore core_;
    SdlEventRouter router_;
    FrameClock clock_;
    bool firstFramePresented_ = false;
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
    return 0;
}
