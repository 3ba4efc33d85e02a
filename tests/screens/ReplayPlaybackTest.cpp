// Replays played back on the real play scene: the recorded score and board are reached through
// the screen's own taps and buttons, the player's saves stay as they were, pause, step and speed
// change how much frame-clock time a playback takes, and a replay of later rules is refused.

#include "screens/ReplayPlayback.h"

#include "app/GameScenes.h"
#include "board/BaseCell.h"
#include "board/ClsPlay.h"
#include "platform/engine/Button.h"
#include "platform/engine/HeadlessHarness.h"
#include "platform/engine/Label.h"
#include "platform/engine/SceneObject.h"
#include "rules/BoardRules.h"
#include "rules/Replay.h"
#include "screens/ClsPlayObj.h"
#include "screens/ReplayExport.h"
#include "state/ClsGameCom.h"
#include "state/GameState.h"
#include "state/LogMgr.h"
#include "state/SeededGame.h"
#include "state/TextTable.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using Move = GameLog::Move;

// Maps the relative path of each file below the folder to its full content, so comparing two
// results reveals added, removed and changed files alike. ErrorLog.log is left out, so a log line
// written between two snapshots makes no difference. The folder must exist, or the iterator
// throws.
std::map<std::string, std::string> FolderBytes(const std::filesystem::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file() && entry.path().filename() != "ErrorLog.log") {
            // Binary mode keeps the bytes as they are on disk, with no line-ending translation.
            std::ifstream in(entry.path(), std::ios::binary);
            files[std::filesystem::relative(entry.path(), folder).string()] =
                std::string(std::istreambuf_iterator<char>(in), {});
        }
    }
    return files;
}

// A game that has not ended, with every kind of move: drops, the four items on animals that are
// there, an undo, and more drops; as the file the game would export.
std::string EveryKindOfMoveFile(std::uint64_t seed) {
    // The rules are played along while the moves are collected, because which cells hold animals
    // after the drops depends on the seed, and the items need occupied targets.
    BoardRules rules;
    rules.StartNewGame(seed);
    std::vector<Move> moves;
    // Applies the move before noting it. A refusal fails the test but does not stop it, and the
    // encoded move in the message tells which one it was.
    const auto play = [&](const Move& move) {
        EXPECT_EQ(rules.Apply(move).refused, BoardRules::Refusal::None) << GameLog::EncodeMove(move);
        moves.push_back(move);
    };
    for (const std::int32_t col : {0, 1, 0, 1, 2}) {
        play({Move::Kind::Drop, col, -1, 0});
    }
    // A cell index counts row by row with five columns, so index 7 is column 2, row 1. A level
    // below 0 means the cell is empty.
    const auto animalAt = [&](std::int32_t index) { return rules.LevelAt(index % 5, index / 5) >= 0; };
    // The last number of a move selects the item, and the two before it are cell indices, with -1
    // where none is needed: item 1 takes no cell, items 2 and 3 take one, item 4 takes two.
    play({Move::Kind::Item, -1, -1, 1});
    play({Move::Kind::Item, 0, -1, 2});
    // The earlier items may have changed the board, so cell 1 is looked up again and cell 0 is the
    // fallback.
    play({Move::Kind::Item, animalAt(1) ? 1 : 0, -1, 3});
    // Looks for two occupied cells side by side. Indices 4 and 5 follow each other but lie in
    // different rows, which is why column 4 is ruled out as the left one. Stopping before 34 keeps
    // at + 1 within the 35 cells.
    for (std::int32_t at = 0; at < 34; ++at) {
        if (animalAt(at) && animalAt(at + 1) && at % 5 != 4) {
            play({Move::Kind::Item, at, at + 1, 4});
            break;
        }
    }
    play({Move::Kind::Drop, 3, -1, 0});
    play({Move::Kind::Undo, 0, -1, 0});
    for (const std::int32_t col : {4, 3, 2, 4}) {
        play({Move::Kind::Drop, col, -1, 0});
    }
    EXPECT_FALSE(rules.IsOver());
    return Replay::Encode(Replay::Record(seed, moves));
}

// Drops go round the columns, so 8 drops land in 0, 1, 2, 3, 4, 0, 1, 2. The seed is fixed, which
// makes two files with the same count the same game.
std::string DropsFile(int drops) {
    std::vector<Move> moves;
    moves.reserve(static_cast<std::size_t>(drops));
    for (int i = 0; i < drops; ++i) {
        moves.push_back({Move::Kind::Drop, i % 5, -1, 0});
    }
    return Replay::Encode(Replay::Record(77, moves));
}

// One complete game on a headless engine. The log and the seeded game are static state shared
// between runs, so a run must be destroyed before the next is created; the tests do this by scope.
class PlaybackRun {
public:
    GameState gameState; // declared first: it outlives the engine

    PlaybackRun() : harness_(std::make_unique<HeadlessHarness>(Vec2{1440, 2560}, "en")) {
        LogMgr::Reset();
        gameState.SoundSetting = {true, true, 100, 100, 2};
        gameState.PlaySetting.FirstGame = false;
        GameScenes::RegisterAll(harness_->GetEngine(), gameState);
        ClsGameCom::UseDataFolder(gameState, Data().string());
        // FolderBytes iterates over this folder, which would throw if it did not exist yet.
        std::filesystem::create_directories(Data());
    }
    PlaybackRun(const PlaybackRun&) = delete;
    PlaybackRun& operator=(const PlaybackRun&) = delete;
    ~PlaybackRun() {
        // The engine is taken down explicitly because members are destroyed only after this body;
        // otherwise the scenes would still be alive while the seeded game ends and the log is
        // reset.
        harness_.reset();
        SeededGame::End();
        LogMgr::Reset();
    }

    HeadlessHarness& Harness() { return *harness_; }
    std::filesystem::path Data() const { return harness_->DataDirectory() / "Data"; }

    // Load gives back a text id when it refuses a replay, so an empty result means accepted. It
    // has to come before the scene is loaded, since the play scene picks up the waiting replay as
    // it starts.
    void StartPlayback(const std::string& file) {
        ASSERT_FALSE(ReplayPlayback::Load(gameState, file).has_value());
        harness_->GetEngine().LoadScene(GameScenes::Play);
        harness_->StepFrames(3);
        ASSERT_NE(Player(), nullptr);
    }
    // Null when the scene has no ReplayBar. FramesToFinish and the tests use the result unchecked,
    // so StartPlayback must have succeeded first.
    ReplayPlayback* Player() {
        SceneObject* bar = harness_->GetEngine().FindObject("ReplayBar");
        return bar == nullptr ? nullptr : bar->GetComponent<ReplayPlayback>();
    }
    // Frames until the playback has made every move and the board is at rest.
    int FramesToFinish(int limit = 60 * 600) {
        int frames = 0;
        // Both conditions are needed, as the last move can be made while its turn is still running
        // on the board. Reaching the limit is not reported here; it shows in the callers' checks
        // of the moves made.
        for (; frames < limit && !(Player()->Finished() && !ClsPlay::instance->IsPlayMoving); ++frames) {
            harness_->StepFrames(1);
        }
        // This extra frame is not part of the returned count.
        harness_->StepFrames(1);
        return frames;
    }
    // Levels in the same order as Replay::board, row by row with -1 for an empty cell, so the two
    // can be compared directly. The value of a cell counts only if its animal index is 0 or more.
    std::vector<std::int32_t> BoardLevels() const {
        std::vector<std::int32_t> levels;
        ClsPlay& play = *ClsPlay::instance;
        for (int index = 0; index < 35; ++index) {
            const BaseCell& position = play.PositionAt(index % 5, index / 5);
            levels.push_back(position.BaseCellAidx_ >= 0 ? position.BaseCellvalue_ : -1);
        }
        return levels;
    }

private:
    std::unique_ptr<HeadlessHarness> harness_;
};

TEST(ReplayPlayback, ReachesTheRecordedScoreAndBoardAndStoresNothing) {
    PlaybackRun run;
    GameState& gameState = run.gameState;
    // The player's own game in progress.
    run.Harness().GetEngine().StartScene(GameScenes::Play);
    run.Harness().StepFrames(3);
    for (int col : {0, 0, 2}) {
        // Fixing the next animal before each tap keeps this game's score from depending on the
        // draw.
        gameState.GamePlayCurr.NextValue1_ = 3;
        // For column 2 the name comes out as BaseCell020200.
        ASSERT_TRUE(run.Harness().TapObject("BaseCell0" + std::to_string(col) + "0" + std::to_string(col) + "00"));
        run.Harness().StepSeconds(3);
    }
    const double usualScore = gameState.GamePlayCurr.Score_;
    // The stored score must differ from 0, or the later check that the replay starts at 0 would
    // also pass with the stored game loaded.
    ASSERT_GT(usualScore, 2);
    // Taken after the player's own moves and before the replay is loaded, so a difference at the
    // end can only come from what follows.
    const auto before = FolderBytes(run.Data());

    const std::string file = EveryKindOfMoveFile(31);
    // Decoding the same file supplies the expected moves, score and board.
    const Replay recorded = Replay::Decode(file);
    run.StartPlayback(file);
    EXPECT_EQ(gameState.GamePlayCurr.Score_, 0) << "the replay starts from its own seed, not the stored game";
    run.FramesToFinish();
    EXPECT_EQ(run.Player()->MovesMade(), recorded.moves.size());
    EXPECT_EQ(gameState.GamePlayCurr.Score_, recorded.score);
    EXPECT_EQ(run.BoardLevels(), recorded.board);
    EXPECT_EQ(run.Harness().Find("txtReplayProgress").GetComponent<Label>()->text,
              std::to_string(recorded.moves.size()) + "/" + std::to_string(recorded.moves.size()) + " 1x");

    // The exported replay of the game just played back is the same game.
    const std::optional<Replay> exported = ReplayExport::CurrentGame(gameState);
    ASSERT_TRUE(exported.has_value());
    EXPECT_EQ(*exported, recorded);
    // Compared after the export as well, so this also covers CurrentGame writing nothing into the
    // data folder.
    EXPECT_EQ(FolderBytes(run.Data()), before) << "playback wrote into the player's saves";
}

TEST(ReplayPlayback, PauseStepAndSpeedChangeTheTimeItTakes) {
    const std::string file = DropsFile(8);
    // Indexed by the speed itself, so slots 1, 2 and 4 are used.
    int framesAt[5] = {};
    for (int speed : {1, 2, 4}) {
        PlaybackRun run;
        run.StartPlayback(file);
        run.Player()->SetSpeed(speed);
        framesAt[speed] = run.FramesToFinish();
        EXPECT_EQ(run.Player()->MovesMade(), 8U);
    }
    // Eight pauses between moves of 0.6 s at 1x, 0.3 s at 2x, 0.15 s at 4x; the turns take what they take.
    const double frame = HeadlessHarness::FrameSeconds;
    // Subtracting two runs of the same game cancels the time its turns take and leaves the pauses:
    // 8 x (0.6 - 0.3) = 2.4 s here and 8 x (0.3 - 0.15) = 1.2 s below.
    EXPECT_NEAR((framesAt[1] - framesAt[2]) * frame, 8 * 0.3, 0.2);
    EXPECT_NEAR((framesAt[2] - framesAt[4]) * frame, 8 * 0.15, 0.2);

    PlaybackRun run;
    run.StartPlayback(file);
    run.Player()->TogglePause();
    // Ten seconds is well beyond the 4.8 s that eight pauses at 1x add up to, so a timer still
    // running would show.
    run.Harness().StepSeconds(10);
    EXPECT_EQ(run.Player()->MovesMade(), 0U) << "paused, nothing moves";
    for (std::size_t step = 1; step <= 3; ++step) {
        run.Player()->StepOnce();
        // Three seconds is several times the 0.6 s pause, so a step that set the playback going
        // again would make a second move.
        run.Harness().StepSeconds(3);
        EXPECT_EQ(run.Player()->MovesMade(), step) << "one move a step";
    }
    run.Player()->TogglePause();
    run.FramesToFinish();
    EXPECT_EQ(run.Player()->MovesMade(), 8U);
}

TEST(ReplayPlayback, ALaterRulesVersionOrNoReplayIsRefusedWithAText) {
    // No engine is created: the refusal has to come from Load alone, before a scene is involved.
    GameState gameState;
    Replay later = Replay::Decode(DropsFile(2));
    // One above the current version, so the case stays a later one when the version is raised.
    later.rulesVersion = BoardRules::RulesVersion + 1;
    EXPECT_EQ(ReplayPlayback::Load(gameState, Replay::Encode(later)), TextId::ReplayLaterRules);
    EXPECT_EQ(ReplayPlayback::Load(gameState, "zoodrop-save 1\n"), TextId::ReplayUnreadable);
    // Checked after both refusals, so neither may leave a replay waiting for the next play scene.
    EXPECT_FALSE(ReplayPlayback::HasPending());
    EXPECT_FALSE(SeededGame::Current()) << "a refused replay starts nothing";
    for (TextId id : {TextId::ReplayLaterRules, TextId::ReplayUnreadable}) {
        // Compares the characters and not the pointers, so two separate copies of one text would
        // fail.
        EXPECT_STRNE(TextTable::Get(id, TextLanguage::English), TextTable::Get(id, TextLanguage::Korean));
    }
}

// A usual game played without forced animals, exported from the game-over popup and from its
// ranking row: each writes a replay file into the Replays folder beside the data folder and names it.
TEST(ReplayExport, TheGameOverPopupAndTheGamesRankingRowSaveItsReplay) {
    PlaybackRun run;
    GameState& gameState = run.gameState;
    run.Harness().GetEngine().StartScene(GameScenes::Menu);
    run.Harness().StepFrames(3);
    ASSERT_TRUE(run.Harness().TapObject("BtnPlayStart"));
    run.Harness().StepFrames(3);
    // The animals are left to the draw, so the number of drops needed is open; 40 is the cap, and
    // the ASSERT after the loop catches a game that did not get there.
    for (int n = 0; n < 40 && gameState.GamePlayCurr.Score_ <= 2; ++n) {
        const int col = n % 5;
        ASSERT_TRUE(run.Harness().TapObject("BaseCell0" + std::to_string(col) + "0" + std::to_string(col) + "00"));
        run.Harness().StepSeconds(3);
    }
    ASSERT_GT(gameState.GamePlayCurr.Score_, 2);
    // Taken while the game is in progress and used as the reference for both exports below.
    const std::optional<Replay> game = ReplayExport::CurrentGame(gameState);
    ASSERT_TRUE(game.has_value());
    EXPECT_EQ(game->score, gameState.GamePlayCurr.Score_);

    const std::filesystem::path replays = run.Data().parent_path() / "Replays";
    // Checks that the outcome line begins with the English text, takes the rest as the file name
    // and decodes that file from the Replays folder. A line shorter than the text makes substr
    // throw.
    const auto savedFile = [&](const std::string& line) {
        const std::string prefix = TextTable::Get(TextId::ReplaySaved, TextLanguage::English);
        EXPECT_EQ(line.rfind(prefix, 0), 0U) << line;
        std::ifstream in(replays / line.substr(prefix.size()));
        return Replay::Decode(std::string(std::istreambuf_iterator<char>(in), {}));
    };
    ClsPlayObj::instance->ShowPopupGameOver(game->score, 0); // as the board's end shows it
    ASSERT_TRUE(run.Harness().TapObject("BtnGameOverReplay"));
    run.Harness().StepFrames(1);
    EXPECT_EQ(savedFile(run.Harness().Find("txtReplayOutcome").GetComponent<Label>()->text), *game);

    ASSERT_TRUE(run.Harness().TapObject("BtnGameOverMenu")); // the game in progress goes into the ranking
    run.Harness().StepFrames(3);
    ASSERT_TRUE(run.Harness().TapObject("BtnRanking"));
    run.Harness().StepFrames(3);
    SceneObject* withButton = nullptr;
    int shown = 0;
    for (int rank = 1; rank <= 10; ++rank) {
        // Which rank the game gets depends on its score, so the ten rows are searched. The
        // hierarchy check also counts a button as hidden when one of its parents is.
        SceneObject& button =
            run.Harness().Find("RankItemParent").FindOrThrow(std::to_string(rank)).FindOrThrow("BtnRowReplay");
        if (button.IsActiveInHierarchy()) {
            ++shown;
            withButton = &button;
        }
    }
    ASSERT_EQ(shown, 1) << "only the game log's game can be exported";
    // Removes the popup's file, so the one read next must have been written by the row's button,
    // which also has to bring back the folder.
    std::filesystem::remove_all(replays);
    // The ten rows hold buttons of the same name, so the tap goes to the position of the one found
    // and not to a name.
    run.Harness().TapPoint(withButton->GetComponent<Button>()->WorldRect().centre);
    run.Harness().StepFrames(1);
    EXPECT_EQ(savedFile(run.Harness().Find("txtReplayOutcome").GetComponent<Label>()->text), *game);
}

} // namespace
