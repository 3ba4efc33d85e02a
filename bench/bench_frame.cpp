// Frame benchmark: the tour's menu and play scenes (both widths, English) on SDL's software
// renderer at the virtual screen's full size. For each of the tour's pictures the frames that
// lead to it (from the step's previous picture: its waits and taps, the flights of a drop) and
// one second after it run at 60 frames a second, and every frame's CPU time (frame update,
// drawing, presenting) is taken from the thread's CPU clock, drawn two ways: "full", every frame
// drawn whole (as a fixed-rate loop does), and "loop", as the window loop on the software
// renderer draws (only frames whose picture changed, and only where it changed). Prints median,
// p95 and max per scene, then the busiest scenes against the goal (at most 5.5 ms median at
// 1440 x 2560).
//
// usage: bench_frame [--frames N] [--only SUBSTRING]

#include "app/GameScenes.h"
#include "app/TourRunner.h"
#include "app/TourSteps.h"
#include "platform/engine/FramePainter.h"
#include "platform/engine/HeadlessHarness.h"
#include "platform/sdl/SdlOffscreen.h"
#include "platform/sdl/SdlRuntime.h"
#include "screens/UiTheme.h"
#include "state/GameState.h"

#include <time.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr double GoalMilliseconds = 5.5;

double ThreadMilliseconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

struct Figures {
    double median = 0;
    double p95 = 0;
    double max = 0;
};

Figures Summarise(std::vector<double> samples) {
    if (samples.empty()) {
        return {};
    }
    std::sort(samples.begin(), samples.end());
    auto at = [&samples](double q) {
        return samples[std::min(samples.size() - 1, static_cast<std::size_t>(q * static_cast<double>(samples.size())))];
    };
    return {at(0.5), at(0.95), samples.back()};
}

struct SceneResult {
    std::string name;
    Vec2 screen;
    Figures full;
    Figures loop;
    Figures loopDrawn;
    int painted = 0;
    int frames = 0;
};

enum class Mode { Full, Loop };

// Runs one frame, drawn as `mode` says, and returns its milliseconds.
class FrameMeter {
public:
    FrameMeter(HeadlessHarness& harness, SdlOffscreen& offscreen, Mode mode)
        : harness_(harness), offscreen_(offscreen), mode_(mode), painter_(UiTheme::Background, true) {}

    void Frame(bool measured) {
        if (!measured) {
            harness_.StepFrames(1);
            return;
        }
        const double start = ThreadMilliseconds();
        harness_.StepFrames(1);
        SdlCanvas& canvas = offscreen_.GetCanvas();
        bool drawn = true;
        // Whole frames are the painter's repaints: every frame drawn, all of it, as the game draws
        // a frame it must draw whole.
        if ((drawn = painter_.Paint(harness_.GetEngine(), canvas, mode_ == Mode::Full))) {
            offscreen_.Present();
        }
        samples.push_back(ThreadMilliseconds() - start);
        if (drawn) {
            ++painted;
            drawnSamples.push_back(samples.back());
        }
    }
    void Seconds(double seconds, bool measured) {
        const int count = static_cast<int>(std::ceil(seconds / HeadlessHarness::FrameSeconds - 1e-9));
        for (int i = 0; i < count; ++i) {
            Frame(measured);
        }
    }

    std::vector<double> samples;
    std::vector<double> drawnSamples; // the frames that drew something
    int painted = 0;

private:
    HeadlessHarness& harness_;
    SdlOffscreen& offscreen_;
    Mode mode_;
    FramePainter painter_;
};

// The names of a step's pictures, in order.
std::vector<std::string> PictureNames(const TourSteps::Step& step) {
    std::vector<std::string> names;
    for (const TourSteps::Action& action : step.actions) {
        if (action.kind == TourSteps::Action::Kind::Picture) {
            names.push_back(action.name);
        }
    }
    return names;
}

// Runs one tour step up to its picture number `picture` and `after` frames beyond, measuring the
// frames since the picture before it.
FrameMeter RunToPicture(const TourSteps::Step& step, std::size_t picture, Mode mode, int after,
                        const std::string& assets) {
    GameState gameState; // outlives the step's engine
    const Vec2 screen = TourRunner::ReadyGameFor(gameState, step, "en", Vec2{1440, 2560});
    HeadlessHarness harness(screen, "en");
    SdlOffscreen offscreen(screen, assets, {});
    Engine& engine = harness.GetEngine();
    GameScenes::RegisterAll(engine, gameState);
    engine.StartScene(step.scene);
    FrameMeter meter(harness, offscreen, mode);
    std::size_t seen = 0;
    for (const TourSteps::Action& action : step.actions) {
        const bool measured = seen == picture;
        switch (action.kind) {
        case TourSteps::Action::Kind::Wait:
            meter.Seconds(action.seconds, measured);
            break;
        case TourSteps::Action::Kind::Tap:
            // The tap's frame is the harness's own; the frames after it are measured.
            harness.TapObject(action.name);
            break;
        case TourSteps::Action::Kind::Run:
            if (action.run) {
                action.run(engine, gameState);
            }
            break;
        case TourSteps::Action::Kind::Picture:
            if (seen++ == picture) {
                for (int i = 0; i < after; ++i) {
                    meter.Frame(true);
                }
                return meter;
            }
            break;
        }
    }
    return meter;
}

void PrintFigures(const char* label, const Figures& f) {
    std::printf("  %s %6.2f %6.2f %6.2f", label, f.median, f.p95, f.max);
}

} // namespace

int main(int argc, char** argv) {
    int frames = 60;
    std::string only;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i];
        if (flag == "--frames") {
            frames = std::max(1, std::atoi(argv[i + 1]));
        } else if (flag == "--only") {
            only = argv[i + 1];
        }
    }
    SdlRuntime runtime;
    if (!runtime.Ok()) {
        std::fprintf(stderr, "bench_frame: %s\n", runtime.Problem().c_str());
        return 1;
    }
    std::vector<SceneResult> results;
    for (const TourSteps::Step& step : TourSteps::All()) {
        if (step.scene != GameScenes::Menu && step.scene != GameScenes::Play) {
            continue;
        }
        const std::vector<std::string> names = PictureNames(step);
        for (std::size_t picture = 0; picture < names.size(); ++picture) {
            if (!only.empty() && names[picture].find(only) == std::string::npos) {
                continue;
            }
            SceneResult r;
            r.name = names[picture];
            const FrameMeter full = RunToPicture(step, picture, Mode::Full, frames, ZOODROP_BENCH_ASSET_DIR);
            const FrameMeter loop = RunToPicture(step, picture, Mode::Loop, frames, ZOODROP_BENCH_ASSET_DIR);
            r.screen = step.screen.value_or(Vec2{1440, 2560});
            r.full = Summarise(full.samples);
            r.loop = Summarise(loop.samples);
            r.loopDrawn = Summarise(loop.drawnSamples);
            r.painted = loop.painted;
            r.frames = static_cast<int>(loop.samples.size());
            results.push_back(r);
            std::printf("%-28s %4.0fx%-4.0f", r.name.c_str(), r.screen.x, r.screen.y);
            PrintFigures("full ms (median p95 max)", r.full);
            PrintFigures("| loop ms", r.loop);
            PrintFigures("| loop's drawn frames ms", r.loopDrawn);
            std::printf("  (%d/%d)\n", r.painted, r.frames);
            std::fflush(stdout);
        }
    }
    std::printf("\nbusiest scenes (by full-frame median):\n");
    for (const float width : {1440.0f, 1080.0f}) {
        std::vector<SceneResult> atWidth;
        for (const SceneResult& r : results) {
            if (r.screen.x == width) {
                atWidth.push_back(r);
            }
        }
        std::sort(atWidth.begin(), atWidth.end(),
                  [](const SceneResult& a, const SceneResult& b) { return a.full.median > b.full.median; });
        for (std::size_t i = 0; i < std::min<std::size_t>(3, atWidth.size()); ++i) {
            const SceneResult& r = atWidth[i];
            std::printf(
                "  %-28s %4.0fx%-4.0f full median %6.2f ms p95 %6.2f max %6.2f | loop median %6.2f, drawn frames' "
                "median %6.2f p95 %6.2f",
                r.name.c_str(), r.screen.x, r.screen.y, r.full.median, r.full.p95, r.full.max, r.loop.median,
                r.loopDrawn.median, r.loopDrawn.p95);
            if (width == 1440.0f && i == 0) {
                std::printf("   goal <= %.1f ms median: %s", GoalMilliseconds,
                            r.full.median <= GoalMilliseconds ? "met" : "NOT met");
            }
            std::printf("\n");
        }
    }
    return 0;
}
