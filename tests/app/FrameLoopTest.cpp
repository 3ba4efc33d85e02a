// The window loop's frames on the real scenes, on a virtual clock: after each frame the loop
// sleeps until the engine's next wake-up (at least one 60 Hz frame, at most the longest sleep),
// and a frame is drawn and presented only when its picture changed. A settled menu presents
// nothing, a drop presents every frame, and a blink or a countdown shows in the frame it changes.

#include "app/FrameStep.h"
#include "app/PixelDifference.h"
#include "items/PlayHarness.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Button.h"
#include "platform/engine/FramePainter.h"
#include "platform/engine/HeadlessHarness.h"
#include "platform/engine/Image.h"
#include "platform/engine/Label.h"
#include "platform/engine/MeasuringCanvas.h"
#include "platform/engine/Panel.h"
#include "platform/sdl/FrameClock.h"
#include "platform/sdl/SdlEventRouter.h"
#include "platform/sdl/SdlOffscreen.h"
#include "refill/ClsAD.h"
#include "screens/MenuHarness.h"
#include "screens/UiTheme.h"
#include "state/GameState.h"
#include "state/LogMgr.h"

#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// The window loop of GameApp, on its own frame step, with the wall clock replaced by the frames'
// own times and the window by a canvas that only measures.
class VirtualWindowLoop {
public:
    // What one pass of the loop left behind. The time is the engine's, not the loop's own clock,
    // so changes are measured on the time the scene itself sees.
    struct Frame {
        double time = 0;
        bool painted = false;
        std::string probe; // what the test watches, read after the frame
    };

    // The step gets a target that does not keep its pixels, a present call that does nothing, no
    // events, no extra input and a quit request that stays false, so the scene alone decides
    // whether a frame is painted. The lambda for the canvas holds `this`, so the loop must stay
    // where it was built and not be copied or moved.
    VirtualWindowLoop(Engine& engine, std::function<std::string()> probe)
        : engine_(engine), probe_(std::move(probe)), canvas_(engine.ScreenSize()),
          router_(engine, engine.ScreenSize(), {}),
          step_(engine, router_, {[this]() -> Canvas& { return canvas_; }, [] { return false; }, [] {}},
                {[](SdlEventRouter&) {}, {}, [] { return false; }}, {0, 0, 0, 255}, 0) {}

    // Runs frames until the engine's time has moved on by `seconds`. The last frame may end later
    // than that by up to its own sleep, and the next Run starts from there. Zero seconds give no
    // frame, and a tiny positive span gives one as soon as that frame advances the engine.
    std::vector<Frame> Run(double seconds) {
        std::vector<Frame> frames;
        const double end = engine_.Time() + seconds;
        while (engine_.Time() < end) {
            // The wait is asked anew before each frame, because the frame just run may have
            // started or ended an animation and so moved the next wake-up.
            const double sleep =
                FrameClock::SleepSeconds(0, 0, 60, engine_.SecondsUntilNextFrame(), FrameClock::LongestSleepSeconds);
            // Rounding up keeps a frame from running before the wake-up it waits for. A 60 Hz
            // frame of 16.67 ms becomes 17 ms, so the tests' tolerances must allow for the extra
            // fraction.
            const double slept = std::ceil(sleep * 1000) / 1000; // the loop's waits are whole milliseconds
            now_ += slept;
            const bool painted = step_.Run(now_, slept) == FrameStep::Outcome::Presented;
            // Read after the step, so the probe shows the state this frame was painted from.
            // Without a probe the text stays empty.
            frames.push_back({engine_.Time(), painted, probe_ ? probe_() : std::string()});
        }
        return frames;
    }

private:
    Engine& engine_;
    std::function<std::string()> probe_;
    MeasuringCanvas canvas_;
    SdlEventRouter router_;
    // Declared after the canvas and the router, which it is built with: members are built in the
    // order of their declaration, so both exist by then and outlive it.
    FrameStep step_;
    double now_ = 0;
};

int Painted(const std::vector<VirtualWindowLoop::Frame>& frames) {
    int painted = 0;
    for (const auto& f : frames) {
        painted += f.painted ? 1 : 0;
    }
    return painted;
}

// Every frame whose probe differs from the frame before was painted; returns the times of the changes.
std::vector<double> ChangesArePainted(const std::vector<VirtualWindowLoop::Frame>& frames, std::string before) {
    // `before` is the probe from ahead of the first frame, so a change in that very frame counts
    // too; it then moves along with each change. The check goes one way: a frame painted without a
    // change of the probe is accepted, since something else on the screen may have changed.
    std::vector<double> changes;
    for (const auto& f : frames) {
        if (f.probe != before) {
            EXPECT_TRUE(f.painted) << "the change to \"" << f.probe << "\" at " << f.time << " s was not drawn";
            changes.push_back(f.time);
            before = f.probe;
        }
    }
    return changes;
}

TEST(FrameLoop, ASettledMenuPresentsNothingAndSleepsBetweenItsTicks) {
    MenuHarness menu;
    menu.StartMenu();
    VirtualWindowLoop loop(menu.GetEngine(), {});
    // The first second takes up the opening's painting, so that the five seconds after it can be
    // held to no painting at all.
    const auto opening = loop.Run(1.0);
    EXPECT_GE(Painted(opening), 1);
    const auto settled = loop.Run(5.0);
    EXPECT_EQ(Painted(settled), 0);
    // The refill timers' one-second tick and the longest sleep are all that wake it.
    EXPECT_LE(settled.size(), 5u * 3u);
}

// Where every shown animal is, as the probe of a drop.
std::string AnimalPositions(Engine& engine) {
    // Joins the positions into one text, so that a move shows as a changed string, and so does an
    // animal that appears or is hidden. std::to_string writes six decimals, so movement below that
    // goes unnoticed.
    std::string out;
    engine.SceneRoot().Visit([&out](SceneObject& o) {
        if (o.GetComponent<Animator>() != nullptr && o.IsActiveInHierarchy()) {
            const Vec2 p = o.WorldPosition();
            out += std::to_string(p.x) + "," + std::to_string(p.y) + ";";
        }
    });
    return out;
}

TEST(FrameLoop, ADropPresentsEveryFrameWhileAnimalsMove) {
    PlayHarness play;
    GameState& gameState = play.gameState;
    play.StartPlay();
    Engine& engine = play.GetEngine();
    VirtualWindowLoop loop(engine, [&engine] { return AnimalPositions(engine); });
    loop.Run(1.0);
    // Set before the tap, so that the drop starts with a known value instead of whatever the new
    // game has drawn.
    gameState.GamePlayCurr.NextValue1_ = 3;
    ASSERT_TRUE(play.Tap(PlayHarness::PositionName(2, 0)));
    // Taken after the tap but before any frame, so that movement in the drop's first frame is
    // compared with the resting positions.
    const std::string atTap = AnimalPositions(engine);
    std::vector<VirtualWindowLoop::Frame> drop;
    // The bound keeps a drop that never settles from hanging the test: after 600 frames, at least
    // 10 s at 60 Hz, the assertion below reports it.
    for (int i = 0; i < 600 && play.Play().IsPlayMoving; ++i) {
        // The end lies just past the present time, so the first frame that advances the engine
        // passes it and IsPlayMoving is looked at again after every frame.
        const auto frame = loop.Run(1e-9); // one frame
        drop.insert(drop.end(), frame.begin(), frame.end());
    }
    ASSERT_FALSE(play.Play().IsPlayMoving) << "the drop did not settle";
    const auto moves = ChangesArePainted(drop, atTap);
    // While the animal slides the loop does not sleep: one frame every 1/60 s, each one drawn.
    int fullRate = 0;
    // Counts neighbouring moves one frame apart. The loop's 17 ms differ from 1/60 s by about 0.33
    // ms, inside the 1 ms allowed, while a skipped frame, at about 34 ms, is not counted. Pauses
    // within the drop are therefore no failure, as long as enough pairs run at full rate.
    for (std::size_t i = 1; i < moves.size(); ++i) {
        fullRate += std::abs(moves[i] - moves[i - 1] - 1.0 / 60) < 1e-3 ? 1 : 0;
    }
    EXPECT_GE(fullRate, 8);
}

TEST(FrameLoop, TheStartPromptBlinksOnTime) {
    GameState gameState;
    // Reset here and again at the end, so that this test neither starts from what an earlier one
    // left in LogMgr nor hands its own on.
    LogMgr::Reset();
    HeadlessHarness harness;
    Engine& engine = harness.GetEngine();
    GameScenes::RegisterAll(engine, gameState);
    engine.StartScene(GameScenes::Logo);
    VirtualWindowLoop loop(engine,
                           [&harness] { return harness.Find("txtStartClick").IsActiveInHierarchy() ? "on" : "off"; });
    // Gets past the scene's start; its last probe is the state that the measured three seconds are
    // compared with.
    const auto before = loop.Run(1.5);
    const auto frames = loop.Run(3.0);
    const auto changes = ChangesArePainted(frames, before.back().probe);
    // At 0.4 s a change, three seconds hold seven or eight changes; six leaves room for where the
    // span begins and ends.
    ASSERT_GE(changes.size(), 6u);
    for (std::size_t i = 1; i < changes.size(); ++i) {
        // A change shows in the first frame at or after its time, so an interval may be off by one
        // frame plus 2 ms for the rounding to whole milliseconds: about 0.381 to 0.419 s passes.
        EXPECT_NEAR(changes[i] - changes[i - 1], 0.4, 1.0 / 60 + 2e-3);
    }
    // Between the blinks the loop sleeps: far fewer frames than 60 a second.
    EXPECT_LT(frames.size(), 3u * 10u);
    LogMgr::Reset();
}

TEST(FrameLoop, ARefillCountdownChangesEverySecondAndEachChangeIsDrawn) {
    MenuHarness menu;
    GameState& gameState = menu.gameState;
    menu.StartMenu();
    ASSERT_TRUE(menu.Tap("BtnShop"));
    // The index is the Kind_ looked for below, so the countdown started here is the one that the
    // panel found there shows. 437 is far more than the few ticks of this test use up, so the
    // countdown does not run out while it is watched.
    gameState.ADInfo.at(3).timeRest_ = 437;
    ClsAD* panel = nullptr;
    menu.GetEngine().SceneRoot().Visit([&panel](SceneObject& o) {
        if (auto* ad = o.GetComponent<ClsAD>(); ad != nullptr && ad->Kind_ == 3) {
            panel = ad;
        }
    });
    // Checked before the loop is built, because the probe reads through this pointer on each
    // frame. The panel belongs to the scene, so that scene must stay loaded while the loop runs.
    ASSERT_NE(panel, nullptr);
    VirtualWindowLoop loop(menu.GetEngine(), [panel] { return panel->txttimeRest_->text; });
    const auto start = loop.Run(1.5);
    const auto frames = loop.Run(5.0);
    const auto changes = ChangesArePainted(frames, start.back().probe);
    // Five seconds give about five ticks; one may fall outside the span at either end, so four are
    // enough.
    ASSERT_GE(changes.size(), 4u);
    for (std::size_t i = 1; i < changes.size(); ++i) {
        EXPECT_NEAR(changes[i] - changes[i - 1], 1.0, 1.0 / 60 + 2e-3);
    }
    EXPECT_NE(frames.back().probe, start.back().probe);
}

// The frame step both interactive loops share, on a settled menu, with the pump, the page's
// extra input and the quit request played by the test.
class StepFixture {
public:
    // The step is built last, after the menu has started and the other members have their values,
    // because it takes the engine, the router and `now`. Its lambdas hold `this`, so the fixture
    // must not be copied or moved. They read the test's switches on each call, which lets a test
    // change the input between two frames.
    StepFixture() : router(menu.GetEngine(), menu.GetEngine().ScreenSize(), {}) {
        menu.StartMenu();
        step = std::make_unique<FrameStep>(menu.GetEngine(), router,
                                           FrameStep::Target{[this]() -> Canvas& { return canvas; },
                                                             [this] {
                                                                 // The answer is counted as well as given, so a test
                                                                 // can tell how often the step asks; false makes it
                                                                 // treat the canvas as one that loses its picture.
                                                                 ++keepsPixelsAsked;
                                                                 return false;
                                                             },
                                                             [this] { ++presents; }},
                                           FrameStep::Input{[this](SdlEventRouter& r) {
                                                                // Runs the waiting events once and clears them, so a
                                                                // Pause or Quit given by a test is not repeated in
                                                                // the frames after it.
                                                                if (pending) {
                                                                    pending(r);
                                                                    pending = {};
                                                                }
                                                            },
                                                            [this] {
                                                                // Set again in each frame while the switch is on, as
                                                                // a page would do; once it is off, the engine has to
                                                                // drop the key by itself.
                                                                if (extraBack) {
                                                                    menu.GetEngine().SetBackKeyDown(true);
                                                                }
                                                            },
                                                            [this] { return quit; }},
                                           Color{0, 0, 0, 255}, now);
    }

    // Moves the clock first, so `seconds` is the time since the frame before. No real time passes:
    // a gap of 30 s costs the test nothing.
    FrameStep::Outcome Frame(double seconds) {
        now += seconds;
        return step->Run(now, 0);
    }
    // 120 frames of 1/60 s, two seconds in all, so that the menu's opening is over and a further
    // frame has nothing to draw.
    void Settle() {
        for (int i = 0; i < 120; ++i) {
            Frame(1.0 / 60);
        }
    }

    // Stays the first member: the canvas and the router below are built from its engine.
    MenuHarness menu;
    MeasuringCanvas canvas{menu.GetEngine().ScreenSize()};
    SdlEventRouter router;
    std::unique_ptr<FrameStep> step;
    std::function<void(SdlEventRouter&)> pending; // the next frame's events
    bool extraBack = false;
    bool quit = false;
    double now = 100;
    int presents = 0;
    int keepsPixelsAsked = 0;
};

TEST(FrameStep, PresentsOnlyChangedFramesAndAfterAPauseRepaintsWithoutCountingTheTimeAway) {
    StepFixture f;
    EXPECT_EQ(f.Frame(1.0 / 60), FrameStep::Outcome::Presented); // the first frame, and a repaint request
    EXPECT_EQ(f.keepsPixelsAsked, 2) << "asked when built and again for the repaint";
    f.Settle();
    // The count so far is the base for what follows, because the number of frames painted while
    // settling does not matter here.
    const int presents = f.presents;
    EXPECT_EQ(f.Frame(1.0 / 60), FrameStep::Outcome::Unchanged);
    EXPECT_EQ(f.presents, presents);

    Engine& engine = f.menu.GetEngine();
    f.pending = [](SdlEventRouter& r) { r.Pause(); };
    const double before = engine.Time();
    const std::uint64_t frames = engine.FrameCount();
    // The pause takes hold in the frame that delivers it, so this frame no longer reaches the
    // engine either.
    EXPECT_EQ(f.Frame(1.0 / 60), FrameStep::Outcome::Paused);
    EXPECT_EQ(f.Frame(30.0), FrameStep::Outcome::Paused);
    EXPECT_EQ(engine.FrameCount(), frames) << "no frame runs in the background";

    f.pending = [](SdlEventRouter& r) { r.Resume(); };
    EXPECT_EQ(f.Frame(1.0 / 60), FrameStep::Outcome::Presented) << "an unchanged scene is drawn again after a pause";
    EXPECT_EQ(f.presents, presents + 1);
    // `before` was read ahead of the pause, so the frame that resumes is drawn but adds no time of
    // its own: the engine continues at the next frame.
    EXPECT_DOUBLE_EQ(engine.Time(), before) << "the 30 s away do not count";
    // The repaint after the pause happens once; the scene has not changed, so the next frame is
    // left out again.
    EXPECT_EQ(f.Frame(1.0 / 60), FrameStep::Outcome::Unchanged);
}

TEST(FrameStep, ExtraInputReachesTheFrameAndEitherQuitEndsTheLoop) {
    struct Case {
        const char* what;
        std::function<void(StepFixture&)> ask;
    };
    const std::vector<Case> cases = {
        {"a quit event", [](StepFixture& f) { f.pending = [](SdlEventRouter& r) { r.Quit(); }; }},
        {"the game's own quit", [](StepFixture& f) { f.quit = true; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new fixture for each case, since the router keeps a quit once it has received one.
        StepFixture f;
        f.Settle();
        f.extraBack = true;
        f.Frame(1.0 / 60);
        EXPECT_TRUE(f.menu.GetEngine().IsBackKeyDown()) << "the page's back press survives the frame's start";
        f.extraBack = false;
        f.Frame(1.0 / 60);
        EXPECT_FALSE(f.menu.GetEngine().IsBackKeyDown()) << "and counts in its own frame only";

        const std::uint64_t frames = f.menu.GetEngine().FrameCount();
        c.ask(f);
        EXPECT_EQ(f.Frame(1.0 / 60), FrameStep::Outcome::Quit);
        // Holds for both cases: a quit asked for by the game is passed to the router too, so code
        // that asks the router learns of either.
        EXPECT_TRUE(f.router.QuitReceived());
        EXPECT_EQ(f.menu.GetEngine().FrameCount(), frames) << "no frame runs once the app ends";
    }
}

} // namespace

namespace {

// A drop with its chain and flights, drawn by the window loop's painter on a target that keeps its
// pixels (redrawing only the changed parts) and drawn whole every frame on another: the pictures
// agree exactly in every frame.
TEST(FrameLoop, PartlyRedrawnFramesMatchWholeOnes) {
    ASSERT_EQ(TTF_Init(), 0);
    {
        // The inner block ends the harness and the two offscreens, with what they hold of the font
        // library, before TTF_Quit.
        const Vec2 screen{1080, 1920};
        PlayHarness play(screen);
        GameState& gameState = play.gameState;
        play.StartPlay();
        SdlOffscreen partly(screen, ZOODROP_TEST_ASSET_DIR, {});
        SdlOffscreen whole(screen, ZOODROP_TEST_ASSET_DIR, {});
        // The second argument says that the target keeps its pixels, which lets the painter redraw
        // parts; the offscreen drawn whole is cleared and filled anew each time as the reference.
        FramePainter painter(UiTheme::Background, true);
        int partial = 0;
        auto frame = [&] {
            play.Harness().StepFrames(1);
            // False means nothing changed and nothing was drawn; the kept picture is still
            // compared below, so a change the painter overlooks is found as well. An empty damage
            // list stands for a frame redrawn whole and is not counted as partial.
            if (painter.Paint(play.GetEngine(), partly.GetCanvas(), false)) {
                partial += painter.LastDamage().empty() ? 0 : 1;
            }
            whole.GetCanvas().Clear(UiTheme::Background);
            play.Harness().Draw(whole.GetCanvas());
            const PixelDifference d = PixelDifference::Between(partly.Pixels(), whole.Pixels());
            // Tolerance: none. Parts are grown until no picture is cut, so they match pixel for pixel.
            EXPECT_EQ(d.pixels, 0) << "at " << play.GetEngine().Time() << " s, by up to " << d.largest;
        };
        for (int i = 0; i < 30; ++i) {
            frame();
        }
        // The same value goes twice into one column and then into its neighbour, so that equal
        // animals can meet and the frames show more than a plain fall.
        for (int col : {2, 2, 3}) {
            gameState.GamePlayCurr.NextValue1_ = 2;
            ASSERT_TRUE(play.Tap(PlayHarness::PositionName(col, 0)));
            for (int i = 0; i < 100; ++i) {
                frame();
            }
        }
        // Without this, a painter that redrew every frame whole would pass the comparison and
        // leave the partial path untested.
        EXPECT_GE(partial, 20) << "hardly any frame was redrawn in parts";
    }
    TTF_Quit();
}

} // namespace

namespace {

// A frame drawn by the painter (leaving out what later opaque fills cover whole) and one with
// every widget drawn: the same pixels.
void ExpectPaintedAsWhole(HeadlessHarness& harness, Vec2 screen, const std::string& what) {
    SdlOffscreen painted(screen, ZOODROP_TEST_ASSET_DIR, {});
    SdlOffscreen whole(screen, ZOODROP_TEST_ASSET_DIR, {});
    FramePainter painter(UiTheme::Background);
    // True asks for the picture even if nothing has changed. A failed ASSERT returns from this
    // helper only, so its caller goes on with the next check.
    ASSERT_TRUE(painter.Paint(harness.GetEngine(), painted.GetCanvas(), true));
    whole.GetCanvas().Clear(UiTheme::Background);
    harness.Draw(whole.GetCanvas());
    EXPECT_EQ(PixelDifference::Between(painted.Pixels(), whole.Pixels()).pixels, 0) << what;
}

// `popup` names the button that opens it; an empty name compares the menu itself. Each call starts
// a menu of its own, so no popup is left open for the next one.
void ExpectMenuPaintedAsWhole(Vec2 screen, const std::string& popup) {
    MenuHarness menu(screen);
    menu.StartMenu();
    menu.Harness().StepSeconds(0.5);
    if (!popup.empty()) {
        ASSERT_TRUE(menu.Tap(popup));
        menu.Harness().StepSeconds(0.3);
    }
    ExpectPaintedAsWhole(menu.Harness(), screen, "menu " + popup);
}

void ExpectPlayPaintedAsWhole(Vec2 screen) {
    PlayHarness play(screen);
    play.StartPlay();
    play.Harness().StepSeconds(0.5);
    ExpectPaintedAsWhole(play.Harness(), screen, "play");
    // The popup is compared straight after the tap, with no frame between, on the same game as the
    // comparison before it.
    ASSERT_TRUE(play.Tap("BtnShowPanRestart"));
    ExpectPaintedAsWhole(play.Harness(), screen, "restart popup");
}

// Leaving out covered drawings changes no pixel: the menu, its popups, the play screen and its.
TEST(FrameLoop, LeavingOutCoveredDrawingsChangesNoPixel) {
    ASSERT_EQ(TTF_Init(), 0);
    const Vec2 screen{1080, 1920};
    for (const std::string popup : {"", "BtnSetting", "BtnRanking", "BtnShop"}) {
        ExpectMenuPaintedAsWhole(screen, popup);
    }
    ExpectPlayPaintedAsWhole(screen);
    TTF_Quit();
}

} // namespace

namespace {

// Draws a fill in whatever colour `shade` holds: a widget that cannot tell its drawn state.
class Shaded : public Widget {
public:
    // Not owned, and must be set before the first draw. The colour lies behind a pointer, so it
    // can change without any field of the widget changing.
    Color* shade = nullptr;
    void Draw(Canvas& canvas) const override { canvas.FillRect(WorldRect(), *shade, 0); }
};

// One of every drawing widget under a parent, drawn by the window loop's painter on a target that
// keeps its pixels and whole on another, while each drawn field is written directly, one change
// a frame: every change is redrawn (in parts where it is small) and the pictures agree exactly.
TEST(FrameLoop, EveryDrawnFieldWrittenDirectlyIsRedrawn) {
    ASSERT_EQ(TTF_Init(), 0);
    {
        const Vec2 screen{540, 960};
        HeadlessHarness harness(screen, "en");
        Engine& engine = harness.GetEngine();
        Color shade{200, 40, 40, 255};
        // Pointers into the scene, filled when its builder runs in StartScene and null until then.
        // The scene owns the objects; the changes below write through these pointers.
        struct Parts {
            SceneObject* parent;
            Image* picture;
            Image* block;
            Panel* panel;
            Label* label;
            Animator* animal;
            Button* button;
        } w{};
        auto look = std::make_shared<Look>();
        // Two frames that differ in more than the picture's name, so that the step to the next one
        // has something to redraw; the other look below uses a different animal.
        look->frames = {{"animal01", {0, 0}, 1, 0, 0.25f}, {"animal01", {0, 6}, 1.05f, 4, 0.25f}};
        auto otherLook = std::make_shared<Look>();
        otherLook->frames = {{"animal02", {0, 0}, 1, 0, 1}};
        engine.RegisterScene("S", [&](SceneObject& root) {
            w.parent = &root.AddChild("parent");
            w.panel = &w.parent->AddChild("panel").AddComponent<Panel>();
            w.panel->color = {30, 60, 90, 200};
            w.panel->cornerRadius = 12;
            w.panel->size = {300, 200};
            SceneObject& pictureObject = w.parent->AddChild("picture");
            pictureObject.SetLocalPosition({-120, 250});
            w.picture = &pictureObject.AddComponent<Image>();
            w.picture->picture = "animal01";
            w.picture->size = {120, 120};
            SceneObject& blockObject = w.parent->AddChild("block");
            blockObject.SetLocalPosition({120, 250});
            w.block = &blockObject.AddComponent<Image>();
            w.block->tint = {250, 200, 0, 255};
            w.block->size = {90, 60};
            SceneObject& labelObject = w.parent->AddChild("label");
            labelObject.SetLocalPosition({0, -200});
            w.label = &labelObject.AddComponent<Label>();
            w.label->text = "Score 120";
            w.label->fontSize = 40;
            w.label->size = {400, 80};
            SceneObject& animalObject = w.parent->AddChild("animal");
            animalObject.SetLocalPosition({0, -350});
            w.animal = &animalObject.AddComponent<Animator>();
            w.animal->size = {110, 110};
            w.animal->SetLook(look);
            SceneObject& buttonObject = w.parent->AddChild("button");
            buttonObject.SetLocalPosition({150, -350});
            w.button = &buttonObject.AddComponent<Button>();
            w.button->size = {100, 60};
            w.button->pressedCornerRadius = 8;
            SceneObject& shadedObject = w.parent->AddChild("shaded");
            shadedObject.SetLocalPosition({-150, -350});
            auto& shaded = shadedObject.AddComponent<Shaded>();
            shaded.shade = &shade;
            shaded.size = {60, 60};
        });
        engine.StartScene("S");
        SdlOffscreen partly(screen, ZOODROP_TEST_ASSET_DIR, {});
        SdlOffscreen whole(screen, ZOODROP_TEST_ASSET_DIR, {});
        FramePainter painter(UiTheme::Background, true);
        harness.StepFrames(1);
        // Fills the kept target with a whole picture first, so that the changes after it have
        // something to be redrawn into.
        ASSERT_TRUE(painter.Paint(engine, partly.GetCanvas(), true));

        struct Change {
            const char* what;
            std::function<void()> apply;
            bool inParts; // small enough to be redrawn in parts
        };
        // The order matters, because each change builds on those before it: the label is emptied
        // before it gets a text again, the animator moves on to its next frame before the look
        // with a single frame replaces it, and the button is pressed before its shade can go.
        const std::vector<Change> changes = {
            {"picture's tint",
             [&] {
                 w.picture->tint = {120, 255, 120, 255};
             },
             true},
            {"picture's name", [&] { w.picture->picture = "animal02"; }, true},
            {"picture's fill amount", [&] { w.picture->fill = Image::Fill::LeftToRight, w.picture->fillAmount = 0.4f; },
             true},
            {"block's corner radius", [&] { w.block->cornerRadius = 20; }, true},
            {"block's size",
             [&] {
                 w.block->size = {140, 60};
             },
             true},
            {"panel's colour",
             [&] {
                 w.panel->color = {90, 60, 30, 255};
             },
             true},
            {"panel's corners", [&] { w.panel->cornerRadius = 40; }, true},
            {"label's text", [&] { w.label->text = "Score 1200"; }, true},
            {"label's colour",
             [&] {
                 w.label->color = {255, 255, 255, 255};
             },
             true},
            {"label's size", [&] { w.label->fontSize = 52; }, true},
            {"label's alignment", [&] { w.label->hAlign = Label::HAlign::Left; }, true},
            {"label's emptied", [&] { w.label->text.clear(); }, true},
            {"label's text again", [&] { w.label->text = "Best"; }, true},
            {"animator's tint",
             [&] {
                 w.animal->tint = {255, 150, 150, 255};
             },
             true},
            {"animator's next frame", [&] { harness.StepSeconds(w.animal->SecondsUntilChange(engine.Time())); }, true},
            {"animator's look", [&] { w.animal->SetLook(otherLook); }, true},
            {"button pressed", [&] { harness.TapObject("button"); }, true},
            {"button's shade gone", [&] { harness.StepSeconds(Button::PressedSeconds); }, true},
            {"a widget that cannot tell its state",
             [&] {
                 shade = {40, 200, 40, 255};
             },
             true},
            {"parent moved",
             [&] {
                 // None of the children's own fields is written here or in the entries after it,
                 // so the painter has to notice that their place, scale or visibility follows from
                 // the parent.
                 w.parent->SetLocalPosition({12, -30});
             },
             true},
            {"parent scaled", [&] { w.parent->SetScale(0.8f); }, true},
            {"all of it hidden", [&] { w.parent->SetShown(false); }, true},
            {"shown again", [&] { w.parent->SetShown(true); }, true},
        };
        for (const Change& change : changes) {
            change.apply();
            harness.StepFrames(1);
            // Painted without being forced, so a true result means that the painter found the
            // change by itself.
            EXPECT_TRUE(painter.Paint(engine, partly.GetCanvas(), false)) << change.what << ": not redrawn";
            EXPECT_EQ(!painter.LastDamage().empty(), change.inParts) << change.what;
            whole.GetCanvas().Clear(UiTheme::Background);
            harness.Draw(whole.GetCanvas());
            const PixelDifference d = PixelDifference::Between(partly.Pixels(), whole.Pixels());
            // Compared after each change, so a leftover of the old picture is reported under the
            // name of the change that caused it.
            EXPECT_EQ(d.pixels, 0) << change.what << ", by up to " << d.largest;
        }
        // One more frame with no change, to show that the painter comes to rest and does not keep
        // drawing after the last one.
        harness.StepFrames(1);
        EXPECT_FALSE(painter.Paint(engine, partly.GetCanvas(), false)) << "nothing changed: nothing drawn";
    }
    TTF_Quit();
}

} // namespace
