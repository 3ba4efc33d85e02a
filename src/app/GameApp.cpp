/*
 * Turns a command line into one run of the game and its exit code. Main parses and publishes the
 * options, and Run picks the browser loop, the tour, a window or an offscreen run. The window and
 * offscreen runs each build a GameCore, start the first scene and then loop. The window loop
 * leaves input, drawing and quitting to FrameStep and itself only decides how long to sleep, while
 * the offscreen loop does these steps directly. The exit code is 2 for a refused command line or
 * replay and 1 for other failures.
 */
#include "app/GameApp.h"

#ifdef __EMSCRIPTEN__
#include "app/BrowserApp.h"
#endif
#include "app/FrameStep.h"
#include "app/GameCore.h"
#include "app/GameScenes.h"
#include "app/OnlineWiring.h"
#include "app/SceneTrace.h"
#include "app/SingleCopy.h"
#include "app/TourRunner.h"
#include "app/WindowPlacementFile.h"
#include "online/GameGoogleManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/FramePainter.h"
#include "platform/io/FileSizeSignal.h"
#include "platform/io/FileWriteQueue.h"
#include "platform/io/Files.h"
#include "platform/io/HangupSignal.h"
#include "platform/sdl/AssetLocator.h"
#include "platform/sdl/FrameClock.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/SdlEnvironment.h"
#include "platform/sdl/SdlEventRouter.h"
#include "platform/sdl/SdlOffscreen.h"
#include "platform/sdl/SdlRuntime.h"
#include "platform/sdl/SdlWindow.h"
#include "screens/ReplayPlayback.h"
#include "screens/UiTheme.h"
#include "state/ClsGameCom.h"
#include "state/GameState.h"
#include "state/SaveFiles.h"
#include "state/TextTable.h"

#include <cstdint>
#include <exception>
#include <iostream>
#include <optional>
#include <vector>

namespace {
Vec2 ScreenOf(const LaunchOptions& o) { return GameCore::ScreenOf(o); }

std::string AssetDirectory(const LaunchOptions& o) { return GameCore::AssetDirectory(o); }

void ErrorLine(std::string_view line) { std::cerr << "zoodrop: " << line << std::endl; }

// The first scene: the logo, or the play screen playing back the replay of --replay. False (with
// the reason in both languages on stderr) for a replay that cannot be played.
bool StartFirstScene(GameCore& core, const LaunchOptions& options) {
    if (options.replayFile.empty()) {
        core.engine.StartScene(GameScenes::Logo);
        return true;
    }
    std::string text;
    try {
        const std::vector<std::uint8_t> bytes = Files::ReadAll(options.replayFile, ReplayPlayback::MaxFileBytes);
        text.assign(bytes.begin(), bytes.end());
    } catch (const std::exception& e) {
        ErrorLine(options.replayFile + ": " + e.what());
        return false;
    }
    GameState& gameState = core.gameState;
    // The logo scene does not run on this path, so the data folder is set here. This comes before
    // SaveFiles::OfGame, which is built from the same gameState.
    ClsGameCom::UseDataFolder(gameState, core.engine.Environment().DataDirectory() + "/Data");
    Files::CreateDirectories(gameState.G_RootPAthpersistentDataPath);
    // The player's language and sound, as the logo scene would read them.
    const SaveFiles files = SaveFiles::OfGame(gameState);
    // A settings file that yields no value leaves the settings already in gameState, and the
    // replay still goes on.
    if (SaveFiles::Result<PlaySettingStru> play = files.ReadPlaySetting(); play.value) {
        gameState.PlaySetting = *play.value;
    }
    if (SaveFiles::Result<SoundSettingStru> sound = files.ReadSoundSetting(); sound.value) {
        gameState.SoundSetting = *sound.value;
    }
    // The replay is loaded into gameState before the play scene starts, because that scene is
    // built from the same object. A refusal therefore returns with no scene started.
    if (const std::optional<TextId> refusal = ReplayPlayback::Load(gameState, text)) {
        ErrorLine(options.replayFile + ": " + TextTable::Get(*refusal, TextLanguage::English) + " / " +
                  TextTable::Get(*refusal, TextLanguage::Korean));
        return false;
    }
    core.engine.StartScene(GameScenes::Play);
    return true;
}

// Tells a start-up measurement (bench_startup) the moment the first frame is on screen.
class FirstFrameAnnouncer {
public:
    explicit FirstFrameAnnouncer(bool wanted) : pending_(wanted) {}
    void Presented() {
        // Presented is called after each presented frame, so the flag limits the line to one.
        // std::endl flushes it, so a program reading through a pipe gets it at once.
        if (pending_) {
            pending_ = false;
            std::cout << "first frame" << std::endl;
        }
    }

private:
    bool pending_;
};
} // namespace

int GameApp::Main(int argc, char** argv) {
    const std::string program = "zoodrop";
    // With argc 3 this takes argv[1] and argv[2]. With argc 0 it gives an empty range instead of
    // one that starts past its end.
    std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    LaunchOptions options;
    std::string error;
    if (!LaunchOptions::Parse(args, options, error)) {
        std::cerr << program << ": " << error << '\n' << LaunchOptions::Usage(program);
        return 2;
    }
    // Parse has already judged the whole line, so --help beside an unknown option prints the error
    // and returns 2.
    if (options.help) {
        std::cout << LaunchOptions::Usage(program);
        return 0;
    }
    // The options and the online settings must be in place before Run, because GameCore's
    // constructor reads OnlineSettings::Current().
    LaunchOptions::SetCurrent(options);
    OnlineSettings::Install(OnlineWiring::SettingsFrom(options));
    FileSizeSignal::Ignore(); // a save past the file-size limit fails and is logged instead of ending the game
    HangupSignal::ActAsClose();
    return Run(options);
}

int GameApp::Run(const LaunchOptions& options) {
#ifdef __EMSCRIPTEN__
    if (!options.RunsTour() && !options.offscreen) {
        return BrowserApp::Start(options); // returns at once; the browser runs the frames
    }
#endif
    // Declared before the run modes are called, so it is destroyed after the window, audio and
    // canvases that live inside them.
    SdlRuntime runtime;
    if (!runtime.Ok()) {
        ErrorLine(runtime.Problem());
        return 1;
    }
    try {
        // The tour returns before the data folder is claimed, so it neither waits for nor holds
        // that lock.
        if (options.RunsTour()) {
            return RunTour(options);
        }
        // It lives here and not in the run functions so that it outlasts their GameCore, whose
        // teardown can still write save files.
        std::optional<FolderLock> dataFolderLock; // held until the game has ended
        if (!SingleCopy::Claim(options, !options.offscreen, dataFolderLock)) {
            return 1;
        }
        return options.offscreen ? RunOffscreen(options) : RunWindow(options);
    } catch (const std::exception& e) {
        ErrorLine(e.what());
        return 1;
    }
}

int GameApp::RunWindow(const LaunchOptions& options) {
    SdlWindow::Settings settings = GameCore::WindowSettings(options);
    const std::string dataDirectory = SdlEnvironment::DataDirectoryFor(options.dataDir);
    const DebugSink errors = [](std::string_view line) { ErrorLine(line); };
    settings.placement = WindowPlacementFile::Read(dataDirectory, errors);
    std::unique_ptr<SdlWindow> window;
    // Only the lack of a display gets this hint. Other exceptions from the window reach the
    // handler in Run.
    try {
        window = std::make_unique<SdlWindow>(settings, [](std::string_view line) { ErrorLine(line); });
    } catch (const SdlWindow::NoDisplay& e) {
        ErrorLine(std::string("no display (") + e.what() +
                  "); render the screens offscreen instead with: zoodrop --tour DIR");
        return 1;
    }
    // Built after the window, so it is destroyed first. The router and the step below hold
    // references to its engine and must not outlive it.
    GameCore core(options, SdlAudio::Opening::Now);
    SdlEventRouter router(core.engine, settings.screenSize,
                          {[&window](float x, float y) { return window->FingerToScreen(x, y); },
                           [&window] { window->ToggleFullscreen(); }});
    if (!StartFirstScene(core, options)) {
        return 2;
    }
    FirstFrameAnnouncer firstFrame(options.announceFirstFrame);
    FrameStep step(core.engine, router,
                   {[&window]() -> Canvas& { return window->GetCanvas(); }, [&window] { return window->KeepsPixels(); },
                    [&window, &firstFrame] {
                        // FrameStep calls this only when it has painted, so the announcement
                        // stands for a picture that was really presented.
                        window->Present();
                        firstFrame.Presented();
                    }},
                   {SdlRuntime::PumpEvents, {}, [&core] { return core.environment.QuitRequested(); }},
                   UiTheme::Letterbox, SdlRuntime::Seconds());
    double slept = 0;
    while (true) {
        const double frameStart = SdlRuntime::Seconds();
        const FrameStep::Outcome outcome = step.Run(frameStart, slept);
        if (outcome == FrameStep::Outcome::Quit) {
            break;
        }
        if (outcome == FrameStep::Outcome::Paused) {
            // No frame ran, so there is no frame time to pace. The value left in slept does no
            // harm: FrameStep::Run sets it to 0 when the router reports a resume.
            SdlRuntime::WaitForEvent(100);
            continue;
        }
        // The frame rate's pause first (events wait for the next frame, as before), then on to
        // the next wake-up unless an event comes earlier.
        const double sleepStart = SdlRuntime::Seconds();
        const double pace = FrameClock::WaitSeconds(frameStart, sleepStart, core.environment.TargetFrameRate());
        // Both lengths count from sleepStart. With a pace of 0.010 and a sleep of 0.250, if Sleep
        // returns after 0.011, the wait for events gets the remaining 0.239.
        const double sleep =
            FrameClock::SleepSeconds(frameStart, sleepStart, core.environment.TargetFrameRate(),
                                     core.engine.SecondsUntilNextFrame(), FrameClock::LongestSleepSeconds);
        SdlRuntime::Sleep(pace);
        SdlRuntime::WaitForEventSeconds(sleep - (SdlRuntime::Seconds() - sleepStart));
        // Measured, not taken from the plan, because an event can end the wait early and the next
        // frame counts this time in full.
        slept = SdlRuntime::Seconds() - sleepStart;
    }
    // Reached only through Quit, while the window still exists to be asked for its placement.
    WindowPlacementFile::Write(dataDirectory, window->CurrentPlacement(), errors);
    return 0;
}

int GameApp::RunOffscreen(const LaunchOptions& options) {
    // Without a window there is nothing to hear either, unless a driver is asked for by name.
    SdlRuntime::PreferAudioDriver("dummy");
    // Offscreen runs rarely make a sound: the device opens with the first one.
    GameCore core(options, SdlAudio::Opening::OnFirstPlay);
    SdlOffscreen offscreen(ScreenOf(options), core.assets, core.Debug());
    if (!StartFirstScene(core, options)) {
        return 2;
    }
    FirstFrameAnnouncer firstFrame(options.announceFirstFrame);
    FrameClock clock(SdlRuntime::Seconds());
    for (int frame = 0; options.frames == 0 || frame < options.frames; ++frame) {
        const double frameStart = SdlRuntime::Seconds();
        // Checked before the frame, so a quit requested during one frame still lets that frame be
        // drawn and presented.
        if (core.environment.QuitRequested()) {
            break;
        }
        core.engine.RunFrame(clock.Tick(frameStart));
        SdlCanvas& canvas = offscreen.GetCanvas();
        // Every frame is cleared and drawn in full, changed or not, so --frames counts presented
        // frames exactly.
        canvas.Clear(UiTheme::Background);
        core.engine.Draw(canvas);
        offscreen.Present();
        firstFrame.Presented();
        // No sleep follows the last frame. With --frames 3 the loop sleeps after frames 0 and 1,
        // and at frame 2 the test 3 < 3 ends it at once.
        if (options.frames == 0 || frame + 1 < options.frames) {
            SdlRuntime::Sleep(
                FrameClock::WaitSeconds(frameStart, SdlRuntime::Seconds(), core.environment.TargetFrameRate()));
        }
    }
    // No event router runs here to pass the quit on, so the engine is told directly, whether the
    // frame count or the game ended the loop.
    core.engine.NotifyQuit();
    return 0;
}

int GameApp::RunTour(const LaunchOptions& options) {
    TourRunner tour(options.tourDir, AssetDirectory(options), ScreenOf(options), ErrorLine);
    const int problems = tour.Run(TourSteps::All());
    std::cout << "tour: wrote " << tour.WrittenFiles().size() << " pictures to " << options.tourDir << std::endl;
    // The count is reduced to 0 or 1: where an exit status keeps only eight bits, 256 problems
    // would otherwise read as success.
    return problems == 0 ? 0 : 1;
}
