// Rest benchmark: a settled screen whose only motion is the animals' sway (the tour's continued
// game once its drop has ended, and the menu), run for some seconds of frame clock the way the
// browser page runs it: a frame at each wake-up the engine announces (SecondsUntilNextFrame, on
// the display's 60 Hz grid), drawn by the frame painter on SDL's software renderer, which keeps
// its pixels as the page's canvas does, so that a frame redraws only what moved. Each part of a
// frame is taken from the thread's CPU clock: the engine's frame, the scene recorded, compared and
// drawn (FramePainter::Paint), the present, and the loop's question for the next wake-up; of the
// paint, the part spent in the canvas's drawing calls (the pixels: on the page, the WebGL calls) is
// told apart from the rest (the painter's own walk and comparison). Prints frames per second of
// frame clock, milliseconds per frame of each part, and the CPU share.
//
// usage: bench_rest [--seconds N] [--only SUBSTRING]

#include "app/GameScenes.h"
#include "app/TourRunner.h"
#include "app/TourSteps.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/FramePainter.h"
#include "platform/engine/HeadlessHarness.h"
#include "platform/sdl/FrameClock.h"
#include "platform/sdl/SdlOffscreen.h"
#include "platform/sdl/SdlRuntime.h"
#include "screens/UiTheme.h"
#include "state/GameState.h"

#include <time.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr double DisplayHz = 60;
// A wake-up nearer than this is simply the next display frame (as in the page's loop).
constexpr double LongestAwakeWaitSeconds = 1.5 / DisplayHz;

double ThreadMilliseconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// Hands every call on to `target`, adding the thread's time in its drawing calls to `drawing`.
class TimedCanvas : public Canvas {
public:
    TimedCanvas(Canvas& target, double& drawing, int& calls) : target_(target), drawing_(drawing), calls_(calls) {}

    Vec2 Size() const override { return target_.Size(); }
    void Clear(Color color) override {
        Timed([&] { target_.Clear(color); });
    }
    void FillRect(const Rect& rect, Color color, float cornerRadius) override {
        Timed([&] { target_.FillRect(rect, color, cornerRadius); });
    }
    void DrawPicture(std::string_view picture, const Rect& dest, float rotationDegrees, Color tint,
                     const Rect& source) override {
        Timed([&] { target_.DrawPicture(picture, dest, rotationDegrees, tint, source); });
    }
    Vec2 PictureSize(std::string_view picture) const override { return target_.PictureSize(picture); }
    float MeasureText(std::string_view utf8, float fontSize) const override {
        return target_.MeasureText(utf8, fontSize);
    }
    float LineHeight(float fontSize) const override { return target_.LineHeight(fontSize); }
    void DrawText(std::string_view utf8, Vec2 topLeft, float fontSize, Color color) override {
        Timed([&] { target_.DrawText(utf8, topLeft, fontSize, color); });
    }
    void DrawMeasuredText(std::string_view utf8, Vec2 topLeft, float fontSize, Color color, float width) override {
        Timed([&] { target_.DrawMeasuredText(utf8, topLeft, fontSize, color, width); });
    }
    void SetClip(const Rect* rect) override {
        Timed([&] { target_.SetClip(rect); });
    }
    bool ClipsExactly() const override { return target_.ClipsExactly(); }
    bool CutsPicturesExactly() const override { return target_.CutsPicturesExactly(); }
    std::uint64_t MeasuresKey() const override { return target_.MeasuresKey(); }

private:
    template <class F> void Timed(F&& call) {
        const double start = ThreadMilliseconds();
        call();
        drawing_ += ThreadMilliseconds() - start;
        ++calls_;
    }

    Canvas& target_;
    double& drawing_;
    int& calls_;
};

struct Parts {
    double frame = 0;
    double paint = 0;
    double drawing = 0; // of the paint
    int calls = 0;      // drawing calls, clips included
    double present = 0;
    double nextWake = 0;
    int frames = 0;
    int drawn = 0;
    double Total() const { return frame + paint + present + nextWake; }
};

// Runs `step` up to its picture `pictureName`, then `seconds` of rest as the page's loop runs them.
Parts RunAtRest(const TourSteps::Step& step, const std::string& pictureName, double seconds,
                const std::string& assets) {
    GameState gameState; // outlives the step's engine
    const Vec2 screen = TourRunner::ReadyGameFor(gameState, step, "en", Vec2{1440, 2560});
    HeadlessHarness harness(screen, "en");
    SdlOffscreen offscreen(screen, assets, {});
    Engine& engine = harness.GetEngine();
    GameScenes::RegisterAll(engine, gameState);
    engine.StartScene(step.scene);
    for (const TourSteps::Action& action : step.actions) {
        if (action.kind == TourSteps::Action::Kind::Wait) {
            harness.StepSeconds(action.seconds);
        } else if (action.kind == TourSteps::Action::Kind::Tap) {
            harness.TapObject(action.name);
        } else if (action.kind == TourSteps::Action::Kind::Run && action.run) {
            action.run(engine, gameState);
        } else if (action.kind == TourSteps::Action::Kind::Picture && action.name == pictureName) {
            break;
        }
    }
    FramePainter painter(UiTheme::Background, true);
    Parts parts;
    TimedCanvas canvas(offscreen.GetCanvas(), parts.drawing, parts.calls);
    painter.Paint(engine, canvas, true);
    parts.drawing = 0;
    parts.calls = 0;
    double delta = 1 / DisplayHz;
    for (double clock = 0; clock < seconds; clock += delta) {
        const double t = ThreadMilliseconds();
        engine.RunFrame(delta);
        const double afterFrame = ThreadMilliseconds();
        const bool drawn = painter.Paint(engine, canvas, false);
        const double afterPaint = ThreadMilliseconds();
        if (drawn) {
            offscreen.Present();
            ++parts.drawn;
        }
        const double afterPresent = ThreadMilliseconds();
        const double wait = engine.SecondsUntilNextFrame();
        const double afterWake = ThreadMilliseconds();
        parts.frame += afterFrame - t;
        parts.paint += afterPaint - afterFrame;
        parts.present += afterPresent - afterPaint;
        parts.nextWake += afterWake - afterPresent;
        ++parts.frames;
        // The page sleeps until the wake-up and runs the frame at the display frame after it.
        const double slept = wait > LongestAwakeWaitSeconds ? std::min(wait, FrameClock::LongestSleepSeconds) : 0;
        delta = std::max(1.0, std::ceil(slept * DisplayHz - 1e-9)) / DisplayHz;
    }
    return parts;
}

} // namespace

int main(int argc, char** argv) {
    double seconds = 10;
    std::string only;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i];
        if (flag == "--seconds") {
            seconds = std::max(1.0, std::atof(argv[i + 1]));
        } else if (flag == "--only") {
            only = argv[i + 1];
        }
    }
    SdlRuntime runtime;
    if (!runtime.Ok()) {
        std::fprintf(stderr, "bench_rest: %s\n", runtime.Problem().c_str());
        return 1;
    }
    const char* const pictures[] = {"play-undo-1440", "play-fresh-1440", "menu-1440"};
    std::printf("%-18s %8s %7s %9s %9s %9s %6s %9s %9s %9s %8s\n", "screen at rest", "frames/s", "drawn/s", "frame ms",
                "paint ms", "drawing", "calls", "present", "next wake", "total ms", "CPU %");
    for (const TourSteps::Step& step : TourSteps::All()) {
        if (step.windowScale) {
            continue;
        }
        for (const char* picture : pictures) {
            const bool taken = std::any_of(step.actions.begin(), step.actions.end(), [&](const TourSteps::Action& a) {
                return a.kind == TourSteps::Action::Kind::Picture && a.name == picture;
            });
            if (!taken || (!only.empty() && std::string(picture).find(only) == std::string::npos)) {
                continue;
            }
            const Parts p = RunAtRest(step, picture, seconds, ZOODROP_BENCH_ASSET_DIR);
            const double n = std::max(1, p.frames);
            std::printf("%-18s %8.1f %7.1f %9.3f %9.3f %9.3f %6.1f %9.3f %9.3f %9.3f %8.2f\n", picture,
                        p.frames / seconds, p.drawn / seconds, p.frame / n, p.paint / n, p.drawing / n, p.calls / n,
                        p.present / n, p.nextWake / n, p.Total() / n, p.Total() / (seconds * 10));
            std::fflush(stdout);
        }
    }
    return 0;
}
