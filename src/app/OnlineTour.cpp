/*
 * Builds the tour's steps for the cloud popup, the leaderboards and the version popup. A step is a
 * list of actions that is built first and run later, so the actions capture by value or share a
 * holder for an object that does not exist yet. The cloud steps and the plain leaderboard step
 * install their own services client, the server leaderboard hands a finished view straight to the
 * screen, and the version step feeds version texts to the logo scene.
 */
#include "app/OnlineTour.h"

#include "app/GameScenes.h"
#include "app/OnlineWiring.h"
#include "online/CloudPayload.h"
#include "online/CloudSave.h"
#include "online/LocalGameServices.h"
#include "online/ScriptedGameServices.h"
#include "platform/engine/Engine.h"
#include "platform/io/Files.h"
#include "platform/net/GameServicesClient.h"
#include "screens/ClsMenuClick.h"
#include "screens/LocalLeaderboardScreen.h"
#include "startup/ClsLogo.h"
#include "state/GameState.h"

#include <memory>
#include <string>

namespace {

using A = TourSteps::Action;
using Fake = std::shared_ptr<ScriptedGameServices>;

ClsMenuClick& MenuClick(Engine& engine) {
    // A missing object and a missing component end in the same exception, so callers get a
    // reference they need not test. It points into the scene, so each action fetches it anew.
    SceneObject* controller = engine.FindObject("ClsPlayMenu");
    ClsMenuClick* click = controller != nullptr ? controller->GetComponent<ClsMenuClick>() : nullptr;
    if (click == nullptr) {
        throw std::runtime_error("the menu scene has no ClsMenuClick");
    }
    return *click;
}

// A signed-in scripted client whose answers wait long enough to picture the running state.
A InstallFake(const std::shared_ptr<Fake>& holder) {
    // The holder is a pointer to a pointer because the client is made when this action runs, after
    // the step's other lambdas were built. Each run gets a fresh client, whatever delay or failure
    // an earlier run had set.
    return A::Run([holder](Engine& engine) {
        *holder = std::make_shared<ScriptedGameServices>();
        (*holder)->signedIn = true;
        (*holder)->delayFrames = 120;
        GameServicesClient::Install(engine, *holder);
    });
}

void FillCloud(ScriptedGameServices& fake, const GameState& gameState) {
    // The language is taken from the running game, so that a load does not bring another one into
    // the pictures.
    PlaySettingStru settings{false, false, false, false, false, gameState.PlaySetting.LangSelect, 1};
    fake.StoreText(CloudSave::EntryNames[0], CloudPayload::Write(settings));
    GamePlayInfoS totals;
    totals.PlayRescueCount_ = std::vector<double>(23, 0.0);
    fake.StoreText(CloudSave::EntryNames[1], CloudPayload::Write(totals));
    // Entries 0 and 1 hold the settings and totals, 2 to 11 the ten ranking rows. Row 0 gets 30,
    // 25000 and 14; row 9 gets 3, 7000 and 5, so the values stay above zero.
    for (std::size_t i = 0; i < 10; ++i) {
        GameRankInfo row(30 - 3.0 * static_cast<double>(i), 25000 - 2000.0 * static_cast<double>(i),
                         14 - static_cast<int>(i), false, DateTime{});
        fake.StoreText(CloudSave::EntryNames[2 + i], CloudPayload::Write(row));
    }
}

TourSteps::Step CloudStep(bool save) {
    auto fake = std::make_shared<Fake>();
    const std::string prefix = save ? "cloud-save-" : "cloud-load-";
    // Used twice in the step: before the run that succeeds and before the one that fails.
    auto open = [save](Engine& engine) {
        if (save) {
            MenuClick(engine).SaveToCloudPopupShow();
        } else {
            MenuClick(engine).LoadFromCloudPopupShow();
        }
    };
    TourSteps::Step step;
    step.scene = GameScenes::Menu;
    step.actions = {
        InstallFake(fake),
        A::Wait(0.2),
        A::Run([fake, save](Engine&, GameState& gameState) {
            // A load needs entries to read, while a save brings its own.
            if (!save) {
                FillCloud(**fake, gameState);
            }
        }),
        A::Run(open),
        A::Picture(prefix + "confirm"),
        A::Tap("BtnCloudOK"),
        A::Wait(0.1),
        A::Picture(prefix + "running"),
        A::Run([fake](Engine&) { (*fake)->delayFrames = 1; }),
        A::Wait(4.0),
        A::Picture(prefix + "succeeded"),
        // Close, then the same again with a failure at the second entry.
        A::Run([fake, save](Engine& engine) {
            MenuClick(engine).CloudPopupHide();
            // A save is failed at a commit, a load at a read. The count goes on from the first
            // run: after 12 calls of that kind, for example, the failure is set at the 14th, the
            // second of the new run.
            const auto stepKind = save ? ScriptedGameServices::Step::Commit : ScriptedGameServices::Step::Read;
            (*fake)->FailAt(stepKind, (*fake)->Calls(stepKind) + 2);
        }),
        A::Wait(0.5),
        A::Run(open),
        A::Tap("BtnCloudOK"),
        A::Wait(1.0),
        A::Picture(prefix + "failed"),
    };
    return step;
}

TourSteps::Step LeaderboardStep(const std::string& picture = "leaderboard") {
    TourSteps::Step step;
    step.scene = GameScenes::Menu;
    step.actions = {
        A::Run([](Engine& engine) {
            // The file written below is named after leaderboardId, so the two have to change
            // together. The player's name is also a key of the board, where "You" comes third of
            // seven with 27400.
            LocalGameServices::Settings settings;
            settings.cloudDirectory = engine.Environment().DataDirectory() + "/Cloud";
            settings.playerName = "You";
            settings.deviceName = "tour";
            settings.leaderboardId = "zoodrop_top_score";
            settings.showLeaderboard = OnlineWiring::LeaderboardScreen();
            const std::string board = R"({"Mina":{"name":"Mina","score":48210},"Joon":{"name":"Joon","score":35120},)"
                                      R"("You":{"name":"You","score":27400},"Hana":{"name":"Hana","score":19950},)"
                                      R"("Leo":{"name":"Leo","score":12800},"Sora":{"name":"Sora","score":8400},)"
                                      R"("Max":{"name":"Max","score":3100}})";
            // The folder has to exist before the file is written, and both are there before the
            // client is installed.
            Files::CreateDirectories(settings.cloudDirectory + "/leaderboards");
            Files::WriteAtomically(settings.cloudDirectory + "/leaderboards/zoodrop_top_score.json",
                                   std::span(reinterpret_cast<const std::uint8_t*>(board.data()), board.size()), false);
            GameServicesClient::Install(engine, std::make_shared<LocalGameServices>(settings));
        }),
        A::Wait(0.2),
        A::Run([](Engine& engine) { engine.FindObject("PopUPRanking")->SetShown(true); }),
        A::Tap("BtnLeaderBoard"),
        A::Wait(0.2),
        A::Picture(picture),
    };
    return step;
}

// The game server's leaderboard: all-time, weekly and daily boards, the player 14th and so
// below the top ten, and the daily board after its tab.
TourSteps::Step ServerLeaderboardStep() {
    TourSteps::Step step;
    step.scene = GameScenes::Menu;
    step.actions = {
        A::Run([](Engine& engine, GameState& gameState) {
            LeaderboardView view;
            view.playerId = "you";
            view.korean = gameState.PlaySetting.LangSelect == 1;
            const char* names[] = {"Mina", "Joon", "Hana", "Leo", "Sora", "Max", "Yuna", "Theo", "Ari", "Noah"};
            for (const auto period :
                 {LeaderboardView::Period::AllTime, LeaderboardView::Period::Week, LeaderboardView::Period::Day}) {
                LeaderboardView::Board board;
                board.period = period;
                // Divides both the row count and the scores to make the daily board smaller. For
                // the day, 10 / 4 gives two rows, 12052 and 11265; the other boards have ten, from
                // 48210 down to 19860.
                const int days = period == LeaderboardView::Period::Day ? 4 : 1;
                for (int i = 0; i < 10 / days; ++i) {
                    const std::int64_t score = (48210 - 3150 * i) / days;
                    board.top.push_back({names[i], names[i], score, std::to_string(score), i + 1});
                }
                // 9120 lies below the tenth row's 19860, which fits a 14th place. The daily board
                // gets no row for the player.
                if (period != LeaderboardView::Period::Day) {
                    board.mine = GameServicesClient::ScoreEntry{"you", "You", 9120, "9120", 14};
                }
                view.boards.push_back(board);
            }
            LocalLeaderboardScreen::Show(engine, view);
        }),
        A::Wait(0.2),
        A::Picture("leaderboard-server"),
        A::Tap("TabDay"),
        A::Wait(0.2),
        A::Picture("leaderboard-server-day"),
    };
    return step;
}

TourSteps::Step VersionStep() {
    TourSteps::Step step;
    step.scene = GameScenes::Logo;
    step.actions = {
        A::Wait(2.2),
        A::Run([](Engine&, GameState& gameState) { ClsLogo::CompareVersions(gameState, "1.0.3", "1.1.0"); }),
        A::Wait(0.1),
        A::Picture("version-optional"),
        A::Run([](Engine&, GameState& gameState) {
            // The first popup is closed before the second comparison. Against 1.0.3, a higher
            // middle number gives the optional popup and a higher first number the required one.
            ClsLogo::instance->PopUpCloseClick();
            ClsLogo::CompareVersions(gameState, "1.0.3", "2.0.0");
        }),
        A::Wait(0.1),
        A::Picture("version-required"),
        A::Run([](Engine&) { ClsLogo::instance->PopUpCloseClick(); }),
    };
    return step;
}

} // namespace

std::vector<TourSteps::Step> OnlineTour::Steps() {
    // A Korean game on a device set to English: the leaderboard follows the game.
    TourSteps::Step korean = LeaderboardStep("leaderboard-english-device");
    korean.languages = {"ko"};
    korean.deviceLanguage = "en";
    return {CloudStep(true), CloudStep(false), LeaderboardStep(), korean, ServerLeaderboardStep(), VersionStep()};
}
