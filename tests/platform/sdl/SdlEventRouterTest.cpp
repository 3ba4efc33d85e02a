// Event routing with made-up SDL events: taps from the mouse and from fingers (never both for
// one touch), the back key for one frame, pause and resume once each, quit once, full screen.

#include "platform/sdl/SdlEventRouter.h"

#include "platform/engine/Button.h"
#include "platform/engine/Component.h"
#include "platform/engine/HeadlessHarness.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Feeds hand-built SDL events to an SdlEventRouter joined to a headless engine and checks what
// comes out: button taps, played keys, the back key, full-screen toggles, pause, resume and quit
// notices, and repaint requests. The fixture builds one scene with a corner button and a component
// that logs its notifications, so tests read the counters, the log, the engine or the router
// itself. Taps and played keys are checked after a stepped frame, while the back key and the
// router's flags are read straight after Handle.
struct Notifications : Component {
    std::vector<std::string>* log = nullptr;
    void OnPause() override { log->push_back("pause"); }
    void OnResume() override { log->push_back("resume"); }
    void OnQuit() override { log->push_back("quit"); }
};

struct RouterTest : ::testing::Test {
    RouterTest() {
        harness.GetEngine().RegisterScene("S", [this](SceneObject& root) {
            SceneObject& corner = root.AddChild("Corner"); // top-left corner of a 400 x 800 screen
            // The canvas has its origin in the centre with y up, so (-150, 350) is pixel (200 -
            // 150, 400 - 350) = (50, 50).
            corner.SetLocalPosition({-150, 350});
            Button& button = corner.AddComponent<Button>();
            button.size = {100, 100};
            button.onClick = [this] { ++taps; };
            root.AddChild("Watcher").AddComponent<Notifications>().log = &log;
        });
        harness.GetEngine().StartScene("S");
        // Runs the scene's first frame here, so that each test starts from a scene already under
        // way.
        harness.StepFrames(1);
    }

    // The toggle callback captures the fixture, so the router must not outlive the test that made
    // it.
    SdlEventRouter MakeRouter() {
        return SdlEventRouter(harness.GetEngine(), {400, 800},
                              {[](float x, float y) {
                                   // Finger positions arrive as fractions of the window: 50 / 400
                                   // across becomes pixel 50 again.
                                   return Vec2{x * 400, y * 800};
                               },
                               [this] { ++toggles; }});
    }

    // The device id in `which` is what tells a real mouse (0 here) from the mouse events SDL makes
    // out of touches.
    static SDL_Event Mouse(int x, int y, Uint32 which) {
        SDL_Event e{};
        e.type = SDL_MOUSEBUTTONDOWN;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.which = which;
        e.button.x = x;
        e.button.y = y;
        return e;
    }
    static SDL_Event Finger(float x, float y) {
        SDL_Event e{};
        e.type = SDL_FINGERDOWN;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }
    // A repeat of 0 is a fresh press; anything else marks the auto-repeat of a held key.
    static SDL_Event Key(SDL_Keycode key, Uint16 mod = KMOD_NONE, Uint8 repeat = 0) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = key;
        e.key.keysym.mod = mod;
        e.key.repeat = repeat;
        return e;
    }
    // Window events share one type and differ by the code in window.event.
    static SDL_Event Window(Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        return e;
    }
    static SDL_Event Of(Uint32 type) {
        SDL_Event e{};
        e.type = type;
        return e;
    }

    // This size must agree with the one in MakeRouter and with its finger mapping, or presses
    // would land beside the button.
    HeadlessHarness harness{{400, 800}};
    int taps = 0;
    int toggles = 0;
    std::vector<std::string> log;
};

TEST_F(RouterTest, MouseAndFingerPressesBecomeTapsButATouchCountsOnce) {
    SdlEventRouter router = MakeRouter();
    router.Handle(Mouse(50, 50, 0)); // virtual pixel (50, 50) = canvas (-150, 350)
    harness.StepFrames(1);
    EXPECT_EQ(taps, 1);
    // The same spot as the mouse press, given as fractions. With its mouse copy below it may add
    // one tap, from 1 to 2; counting both would give 3.
    router.Handle(Finger(50.0f / 400, 50.0f / 800));
    router.Handle(Mouse(50, 50, SDL_TOUCH_MOUSEID)); // SDL's copy of that touch
    harness.StepFrames(1);
    EXPECT_EQ(taps, 2);
    router.Handle(Mouse(350, 750, 0)); // elsewhere
    harness.StepFrames(1);
    EXPECT_EQ(taps, 2);
}

TEST_F(RouterTest, EscapeAndTheBackKeyPressTheBackKeyForOneFrame) {
    SdlEventRouter router = MakeRouter();
    Engine& engine = harness.GetEngine();
    // One router serves both keys, so the first key must leave nothing behind that affects the
    // second.
    for (SDL_Keycode key : {SDLK_ESCAPE, SDLK_AC_BACK}) {
        router.BeginFrame();
        router.Handle(Key(key));
        EXPECT_TRUE(engine.IsBackKeyDown());
        // The next BeginFrame ends the press; no key-up event is sent.
        router.BeginFrame();
        EXPECT_FALSE(engine.IsBackKeyDown());
        router.Handle(Key(key, KMOD_NONE, 1)); // auto-repeat of a held key
        EXPECT_FALSE(engine.IsBackKeyDown());
    }
}

TEST_F(RouterTest, F11AndAltEnterToggleFullScreen) {
    SdlEventRouter router = MakeRouter();
    router.Handle(Key(SDLK_F11));
    router.Handle(Key(SDLK_RETURN, KMOD_LALT));
    router.Handle(Key(SDLK_RETURN)); // Enter alone does nothing
    EXPECT_EQ(toggles, 2);
}

// The keys that play reach the next frame's updates once; Alt+Enter stays the full screen's,
// a held key's repeats and other keys play nothing.
TEST_F(RouterTest, TheKeysThatPlayReachTheNextFrameOnce) {
    SdlEventRouter router = MakeRouter();
    Engine& engine = harness.GetEngine();
    struct Case {
        SDL_Keycode key;
        Uint16 mod;
        // The leading :: is needed because the fixture's Key function hides the engine's Key type
        // here. An empty list means that the key plays nothing.
        std::vector<::Key> played;
    };
    // Some rows differ by the modifier alone: z undoes with Ctrl but not by itself, and Enter
    // plays by itself but not with Alt.
    const Case cases[] = {
        {SDLK_1, KMOD_NONE, {::Key::Number1}},
        {SDLK_KP_5, KMOD_NONE, {::Key::Number5}},
        {SDLK_LEFT, KMOD_NONE, {::Key::Left}},
        {SDLK_RIGHT, KMOD_NONE, {::Key::Right}},
        {SDLK_RETURN, KMOD_NONE, {::Key::Enter}},
        {SDLK_SPACE, KMOD_NONE, {::Key::Enter}},
        {SDLK_u, KMOD_NONE, {::Key::Undo}},
        {SDLK_BACKSPACE, KMOD_NONE, {::Key::Undo}},
        {SDLK_z, KMOD_LCTRL, {::Key::Undo}},
        {SDLK_z, KMOD_NONE, {}},
        {SDLK_RETURN, KMOD_LALT, {}},
        {SDLK_6, KMOD_NONE, {}},
        {SDLK_ESCAPE, KMOD_NONE, {}},
    };
    for (const Case& c : cases) {
        // Names the key in a failure message, since all rows share the same checks.
        SCOPED_TRACE(SDL_GetKeyName(c.key));
        router.Handle(Key(c.key, c.mod));
        router.Handle(Key(c.key, c.mod, 1)); // held: repeats play nothing more
        harness.StepFrames(1);
        EXPECT_EQ(engine.KeysThisFrame(), c.played);
        // A second frame shows that the key is not delivered again, and leaves an empty list for
        // the next row.
        harness.StepFrames(1);
        EXPECT_TRUE(engine.KeysThisFrame().empty());
    }
}

TEST_F(RouterTest, MinimisingAndTheBackgroundPauseOnceAndRestoringResumes) {
    SdlEventRouter router = MakeRouter();
    router.Handle(Window(SDL_WINDOWEVENT_MINIMIZED));
    router.Handle(Of(SDL_APP_WILLENTERBACKGROUND)); // already paused
    EXPECT_TRUE(router.Paused());
    // No frame is stepped until after the resume, so a press that was merely held back would show
    // up as a tap then.
    router.Handle(Mouse(50, 50, 0)); // no taps while away
    router.Handle(Window(SDL_WINDOWEVENT_RESTORED));
    // A second sign of the same return: the log must still hold a single resume.
    router.Handle(Of(SDL_APP_DIDENTERFOREGROUND));
    EXPECT_FALSE(router.Paused());
    // Taking the flag clears it, so the second call gives false.
    EXPECT_TRUE(router.TakeResumed());
    EXPECT_FALSE(router.TakeResumed());
    router.Handle(Window(SDL_WINDOWEVENT_RESTORED)); // un-maximising is no resume
    harness.StepFrames(1);
    EXPECT_EQ(taps, 0);
    EXPECT_EQ(log, (std::vector<std::string>{"pause", "resume"}));
}

TEST_F(RouterTest, ExposingResizingOrLosingTheDrawingAsksForOneWholeRepaint) {
    SdlEventRouter router = MakeRouter();
    // A new router starts with a repaint pending; taking it here lets the checks below see only
    // what the events ask for.
    EXPECT_TRUE(router.TakeRepaint()); // the first frame
    EXPECT_FALSE(router.TakeRepaint());
    router.Handle(Mouse(50, 50, 0));
    router.Handle(Window(SDL_WINDOWEVENT_MOVED));
    EXPECT_FALSE(router.TakeRepaint());
    // Each request is taken before the next event goes in, so none can pass on the strength of an
    // earlier one. Restoring asks for a repaint even though nothing was paused.
    for (const SDL_Event& e : {Window(SDL_WINDOWEVENT_EXPOSED), Window(SDL_WINDOWEVENT_SIZE_CHANGED),
                               Window(SDL_WINDOWEVENT_DISPLAY_CHANGED), Window(SDL_WINDOWEVENT_RESTORED),
                               Of(SDL_RENDER_TARGETS_RESET), Of(SDL_RENDER_DEVICE_RESET)}) {
        router.Handle(e);
        EXPECT_TRUE(router.TakeRepaint()) << e.type << "/" << static_cast<int>(e.window.event);
        EXPECT_FALSE(router.TakeRepaint());
    }
}

TEST_F(RouterTest, QuitTellsEveryComponentOnce) {
    SdlEventRouter router = MakeRouter();
    router.Handle(Of(SDL_QUIT));
    // Quitting directly after the SDL event must not notify the components a second time.
    router.Quit();
    EXPECT_TRUE(router.QuitReceived());
    EXPECT_EQ(log, (std::vector<std::string>{"quit"}));
}

} // namespace
