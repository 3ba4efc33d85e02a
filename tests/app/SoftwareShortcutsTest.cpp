// Frames as the game draws them whole (the painter leaving out or cutting covered fills; the
// offscreen canvas's shortcuts on the software renderer: fills, text and pictures blended into the
// surface several pixels at a time, pictures scaled once and then copied or turned) against the
// same frames with every widget drawn through the renderer's own calls: every menu and play
// picture of the tour, each frame of a drop with its chain and flights. (FrameLoopTest compares
// frames redrawn in parts, where the shortcuts are clipped, with whole ones.)
//
// Tolerance: none. The shortcuts use the renderer's own arithmetic and its own scaling and
// turning, and the cut fills are overwritten where they are left out, so every pixel is the same.

#include "app/GameScenes.h"
#include "app/PixelDifference.h"
#include "app/TourRunner.h"
#include "app/TourSteps.h"
#include "items/PlayHarness.h"
#include "platform/engine/FramePainter.h"
#include "platform/engine/HeadlessHarness.h"
#include "platform/sdl/SdlOffscreen.h"
#include "screens/UiTheme.h"
#include "state/GameState.h"
#include "state/LogMgr.h"

#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// One engine drawn on two offscreen canvases of the same size, with and without the shortcuts;
// `scale` draws both scaled as a window does (where the surface shortcuts are off, but the painter
// still leaves out what is covered).
class TwoWays {
public:
    explicit TwoWays(Vec2 screen, float scale = 1.0f)
        : fast_(screen, ZOODROP_TEST_ASSET_DIR, {}, SdlOffscreen::Shortcuts::On, scale),
          plain_(screen, ZOODROP_TEST_ASSET_DIR, {}, SdlOffscreen::Shortcuts::Off, scale) {}

    // The game's way (the painter's whole frame: covered drawings left out or cut, shortcuts on)
    // against every widget drawn through the renderer's own calls.
    void ExpectSame(HeadlessHarness& harness, const std::string& what) {
        ASSERT_TRUE(painter_.Paint(harness.GetEngine(), fast_.GetCanvas(), true));
        fast_.Present();
        plain_.GetCanvas().Clear(UiTheme::Background);
        harness.Draw(plain_.GetCanvas());
        plain_.Present();
        const PixelDifference d = PixelDifference::Between(fast_.Pixels(), plain_.Pixels());
        EXPECT_EQ(d.pixels, 0) << what << ": by up to " << d.largest;
        ++compared;
    }

    int compared = 0;

private:
    SdlOffscreen fast_;
    SdlOffscreen plain_;
    FramePainter painter_{UiTheme::Background};
};

struct ShortcutsTest : ::testing::Test {
    void SetUp() override { ASSERT_EQ(TTF_Init(), 0); }
    void TearDown() override {
        LogMgr::Reset();
        TTF_Quit();
    }
};

// Runs one tour step in English and compares each of its pictures.
void CompareStep(const TourSteps::Step& step, int& compared, float scale = 1.0f) {
    GameState gameState; // outlives the step's engine
    const Vec2 screen = TourRunner::ReadyGameFor(gameState, step, "en", Vec2{1440, 2560});
    HeadlessHarness harness(screen, "en");
    Engine& engine = harness.GetEngine();
    GameScenes::RegisterAll(engine, gameState);
    engine.StartScene(step.scene);
    TwoWays canvases(screen, step.windowScale.value_or(scale));
    for (const TourSteps::Action& action : step.actions) {
        switch (action.kind) {
        case TourSteps::Action::Kind::Wait:
            harness.StepFrames(static_cast<int>(std::ceil(action.seconds / HeadlessHarness::FrameSeconds - 1e-9)));
            break;
        case TourSteps::Action::Kind::Tap:
            harness.TapObject(action.name);
            break;
        case TourSteps::Action::Kind::Run:
            if (action.run) {
                action.run(engine, gameState);
            }
            break;
        case TourSteps::Action::Kind::Picture:
            canvases.ExpectSame(harness, action.name);
            break;
        }
    }
    compared += canvases.compared;
}

TEST_F(ShortcutsTest, TheTourMenuAndPlayPicturesAreTheSameWithAndWithoutThem) {
    int compared = 0;
    for (const TourSteps::Step& step : TourSteps::All()) {
        if (step.scene == GameScenes::Menu || step.scene == GameScenes::Play) {
            CompareStep(step, compared);
        }
    }
    EXPECT_GE(compared, 60);
}

// The scales a window takes (0.25 up to 1, fitted to the monitor) and those of the browser at
// device-pixel ratio 3 (a 360- or 390-wide phone shows the 1440-wide screen at 0.75 or 0.8125).
// Each tour picture is compared at one of them in turn, so that every scale meets menus, popups
// and the play screen.
TEST_F(ShortcutsTest, TheTourPicturesAreTheSameWithAndWithoutThemInScaledWindows) {
    constexpr float Scales[] = {0.25f, 0.43f, 0.6f, 0.75f, 0.8125f};
    int compared = 0;
    std::size_t next = 0;
    for (const TourSteps::Step& step : TourSteps::All()) {
        if (step.scene == GameScenes::Menu || step.scene == GameScenes::Play) {
            CompareStep(step, compared, Scales[next++ % std::size(Scales)]);
        }
    }
    EXPECT_GE(compared, 60);
}

TEST_F(ShortcutsTest, EveryFrameOfADropIsTheSameWithAndWithoutThem) {
    const Vec2 screen{1080, 1920};
    PlayHarness play(screen);
    GameState& gameState = play.gameState;
    play.StartPlay();
    TwoWays canvases(screen);
    for (int col : {2, 2, 3, 1}) {
        gameState.GamePlayCurr.NextValue1_ = 2;
        ASSERT_TRUE(play.Tap(PlayHarness::PositionName(col, 0)));
        for (int i = 0; i < 90; ++i) {
            play.Harness().StepFrames(1);
            canvases.ExpectSame(play.Harness(),
                                "drop in column " + std::to_string(col) + ", frame " + std::to_string(i));
        }
    }
}

} // namespace
