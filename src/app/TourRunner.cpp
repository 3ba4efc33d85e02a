/*
 * Plays a list of scripted steps without a window and saves the pictures they ask for. Run goes
 * through steps and their languages, RunStep builds a game state, harness and offscreen canvas for
 * that one pair and carries out the actions in order. Failures become report lines and a count
 * that is summed up to the caller, while the paths of saved pictures gather in written_.
 */
#include "app/TourRunner.h"

#include "app/GameScenes.h"
#include "platform/engine/HeadlessHarness.h"
#include "platform/sdl/SdlOffscreen.h"
#include "screens/UiTheme.h"
#include "state/ClsGameCom.h"
#include "state/GameState.h"

#include <filesystem>
#include <system_error>

TourRunner::TourRunner(std::string outputDirectory, std::string assetDirectory, Vec2 defaultScreen, Report report)
    : outputDirectory_(std::move(outputDirectory)), assetDirectory_(std::move(assetDirectory)),
      defaultScreen_(defaultScreen), report_(std::move(report)) {}

int TourRunner::Run(const std::vector<TourSteps::Step>& steps) {
    std::error_code error;
    // The error_code form reports through its argument instead of throwing, and a folder that
    // already exists is no error. Without a folder no step is run, and the 1 returned stands for
    // this single problem.
    std::filesystem::create_directories(outputDirectory_, error);
    if (error) {
        report_("tour: folder " + outputDirectory_ + " cannot be created (" + error.message() + ")");
        return 1;
    }
    int problems = 0;
    for (const TourSteps::Step& step : steps) {
        for (const std::string& language : step.languages) {
            // Two steps with two languages each give four independent runs, with nothing but
            // written_ carried from one to the next.
            problems += RunStep(step, language);
        }
    }
    return problems;
}

Vec2 TourRunner::ReadyGameFor(GameState& gameState, const TourSteps::Step& step, const std::string& language,
                              Vec2 defaultScreen) {
    const Vec2 screen = step.screen.value_or(defaultScreen);
    // No data folder until the step's scene sets its own: the log leaves the last step's too.
    ClsGameCom::UseDataFolder(gameState, "");
    // Any language other than "ko" selects 0.
    gameState.PlaySetting.LangSelect = language == "ko" ? 1 : 0;
    gameState.G_ScreenW = screen.x;
    gameState.G_ScreenH = screen.y;
    return screen;
}

int TourRunner::RunStep(const TourSteps::Step& step, const std::string& language) {
    GameState gameState; // outlives the step's engine
    const Vec2 screen = ReadyGameFor(gameState, step, language, defaultScreen_);
    int problems = 0;
    try {
        // The device language may differ from the game language set above, so a step can show the
        // game on a device set to another language.
        HeadlessHarness harness(screen, step.deviceLanguage.value_or(language));
        SdlOffscreen offscreen(screen, assetDirectory_, report_, SdlOffscreen::Shortcuts::On,
                               step.windowScale.value_or(1.0f));
        Engine& engine = harness.GetEngine();
        GameScenes::RegisterAll(engine, gameState);
        engine.StartScene(step.scene);
        for (const TourSteps::Action& action : step.actions) {
            switch (action.kind) {
            case TourSteps::Action::Kind::Wait:
                harness.StepSeconds(action.seconds);
                break;
            case TourSteps::Action::Kind::Tap:
                // A missed tap is counted but the later actions still run, so the following
                // pictures may show the screen from before the tap.
                if (!harness.TapObject(action.name)) {
                    report_("tour: " + step.scene + " (" + language + "): nothing to tap named " + action.name);
                    ++problems;
                }
                break;
            case TourSteps::Action::Kind::Run:
                if (action.run) {
                    action.run(engine, gameState);
                }
                break;
            case TourSteps::Action::Kind::Picture: {
                SdlCanvas& canvas = offscreen.GetCanvas();
                canvas.Clear(UiTheme::Letterbox); // as the window clears: any gap in a scene shows
                harness.Draw(canvas);
                offscreen.Present();
                // With folder "out", name "logo-0.5s" and language "en" this gives
                // "out/logo-0.5s-en.png".
                const std::string path = outputDirectory_ + "/" + action.name + "-" + language + ".png";
                try {
                    offscreen.SavePng(path);
                    // Reached only once SavePng has returned, so a failed picture is never listed;
                    // the inner catch lets the step's other actions go on.
                    written_.push_back(path);
                } catch (const std::exception& e) {
                    report_(std::string("tour: ") + e.what());
                    ++problems;
                }
                break;
            }
            }
        }
        std::string prefix = "tour: ";
        prefix.append(step.scene).append(" (").append(language).append("): ");
        // The engine's debug lines are passed on for reading and do not add to the problem count.
        for (const std::string& line : harness.Environment().debugLines) {
            report_(prefix + line);
        }
    } catch (const std::exception& e) {
        report_("tour: " + step.scene + " (" + language + ") failed: " + e.what());
        // An exception ends this step and language only; the problems counted before it are kept.
        ++problems;
    }
    return problems;
}
