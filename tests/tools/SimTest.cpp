// zoodrop-sim on the real rules: a replayed script prints the board the rules give after every
// step, whole games pass the invariant checks, and the check catches a spoilt board.

#include "SimJson.h"
#include "SimRun.h"
#include "SimScreen.h"
#include "SimWorld.h"
#include "state/ClsGameCom.h"
#include "state/SaveFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

namespace {

using Json = nlohmann::ordered_json;

// Gives each test a directory of its own with a random suffix, so that runs side by side do not
// share saves, and deletes it afterwards.
class SimTest : public ::testing::Test {
protected:
    void SetUp() override {
        directory_ =
            std::filesystem::temp_directory_path() / ("zoodrop-simtest-" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(directory_);
        ClsGameCom::SyncWrites = false;
    }
    void TearDown() override {
        // The flag is static and outlives the test, so it is set back here. TearDown also runs
        // after a failed assertion, so the tests that follow in the process find it on.
        ClsGameCom::SyncWrites = true;
        std::filesystem::remove_all(directory_);
    }
    // Writes the script to a file, replays it and parses each printed line as one JSON value. The
    // result holds a line for the start and then one for each step, so index n belongs to step n
    // counted from 1. A second call in the same test overwrites the script and reuses the run
    // directory.
    std::vector<Json> Replay(const Json& script, bool check = true) {
        const std::string path = (directory_ / "script.json").string();
        // The stream is a temporary, destroyed at the end of this statement, which flushes and
        // closes the file before the replay opens it.
        std::ofstream(path) << script.dump();
        std::ostringstream out;
        std::filesystem::create_directories(directory_ / "run");
        SimRun::Replay((directory_ / "run").string(), {path, 7, check}, out);
        std::vector<Json> lines;
        std::istringstream in(out.str());
        for (std::string line; std::getline(in, line);) {
            lines.push_back(Json::parse(line));
        }
        return lines;
    }
    // Reduces a printed board to one level per cell, with 0 for an unoccupied one. Occupancy is
    // read from Aidx_, so a cell with -1 there counts as 0 whatever its Value_. The index is row
    // times 5 plus column; a null entry in the board would make the lookup throw.
    static std::vector<std::int32_t> Levels(const Json& line) {
        std::vector<std::int32_t> levels;
        for (const Json& entry : line.at("board")) {
            levels.push_back(entry.at("Aidx_").get<int>() >= 0 ? entry.at("Value_").get<int>() : 0);
        }
        return levels;
    }
    std::filesystem::path directory_;
};

TEST_F(SimTest, ReplayPrintsOneLinePerStepWithTheRulesBoard) {
    // The first two steps drop a 3 into column 2, where they merge; the third drops a 5 into
    // column 0. The second step leaves next2 open, so the third names its own next.
    const Json script = {{"steps", Json::array({{{"col", 2}, {"next", 3}, {"next2", 3}},
                                                {{"col", 2}, {"next", 3}},
                                                {{"col", 0}, {"next", 5}, {"next2", 2}}})}};
    const std::vector<Json> lines = Replay(script);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].at("event"), "start");
    EXPECT_EQ(lines[1].at("board").size(), 35u);
    EXPECT_EQ(lines[1].at("board")[2].size(), 9u); // all nine fields
    EXPECT_EQ(Levels(lines[1])[2], 3);
    EXPECT_EQ(lines[1].at("game").at("NextValue1_"), 3); // the forced animal after next moved up
    // The second 3 merges with the first into a 4 in cell 2, and cell 7, the next row of that
    // column, ends up unoccupied. The merge adds 8 to the score and 1 to entry 2 of the rescue
    // counts.
    EXPECT_EQ(Levels(lines[2])[2], 4);
    EXPECT_EQ(Levels(lines[2])[7], 0);
    EXPECT_EQ(lines[2].at("game").at("Score_"), 8.0);
    EXPECT_EQ(lines[2].at("game").at("PlayRescueCount_")[2], 1.0);
    EXPECT_EQ(Levels(lines[3])[0], 5);
    EXPECT_EQ(lines[3].at("game").at("NextValue1_"), 2);
    EXPECT_EQ(lines[3].at("G_UndoCount"), 10);
}

// The printed forms that scripts and the README rely on: fields in stored order, the state as its
// number, an absent entry or rescue array as null; and what is printed reads back.
TEST(SimJsonTest, PrintsFieldsInStoredOrderAndReadsThemBack) {
    // The constructor takes column 2 and then row 1, while the printed form has row_ before col_.
    // Both coordinates have exact binary forms, so their printed text is short and fixed.
    const ClsPlay::BoardImage image = {
        ClsPlay::BeadCellData(7, 3, 5, 2, 1, 0.5f, -705.25f, 12, ClsPlay::CellState::ACT), std::nullopt};
    EXPECT_EQ(SimJson::Board(image).dump(),
              R"([{"BeadCellidx_":7,"Aidx_":3,"Value_":5,"row_":1,"col_":2,"x_":0.5,"y_":-705.25,"Score_":12.0,)"
              R"("state_":1},null])");
    EXPECT_EQ(SimJson::BoardFrom(SimJson::Board(image)), image);

    GamePlayInfoS game{4321.5, 77, 11, -1, 3, 4, 3, 0, 1, std::vector<double>{1, 2.5}};
    // Doubles keep a decimal point even for whole numbers, as in 77.0, while integers have none; a
    // field that changed its type would change this text.
    EXPECT_EQ(SimJson::Game(game).dump(),
              R"({"Score_":4321.5,"RescueTot_":77.0,"MaxValue_":11,"NextValue1_":-1,"NextValue2_":3,)"
              R"("ItemUse1_":4,"ItemUse2_":3,"ItemUse3_":0,"ItemUse4_":1,"PlayRescueCount_":[1.0,2.5]})");
    EXPECT_EQ(SimJson::GameFrom(SimJson::Game(game)), game);
    game.PlayRescueCount_.reset();
    // The key stays present with a null value. If it were left out, the lookup with at would
    // throw.
    EXPECT_EQ(SimJson::Game(game).at("PlayRescueCount_"), nullptr);
    EXPECT_EQ(SimJson::GameFrom(SimJson::Game(game)), game);
}

TEST_F(SimTest, ReplayStartsFromAStoredBoardAndContinuesAfterAReload) {
    ClsPlay::BoardImage image;
    // Builds an unoccupied board of 7 rows and 5 columns, with x from -400 to 400 and y from -705
    // to 495 in steps of 200.
    for (int i = 0; i < 35; ++i) {
        const int col = i % 5;
        const int row = i / 5;
        image.push_back(ClsPlay::BeadCellData(i, -1, -1, col, row, -400.0f + 200.0f * static_cast<float>(col),
                                              -705.0f + 200.0f * static_cast<float>(row), -1,
                                              ClsPlay::CellState::EMPTY));
    }
    // A cell becomes occupied through three fields together: an Aidx_ that is not negative, a
    // level and the ACT state.
    image[0]->Aidx_ = 4;
    image[0]->Value_ = 6;
    image[0]->state_ = ClsPlay::CellState::ACT;
    // The stored next animal is a 6, so the drop into column 0 meets the 6 in cell 0. They merge
    // into a 7, which adds 64 to the stored 40 and raises the maximum from 6 to 7.
    const Json script = {{"board", SimJson::Board(image)},
                         {"game", {{"Score_", 40.0}, {"MaxValue_", 6}, {"NextValue1_", 6}, {"NextValue2_", 1}}},
                         {"G_UndoCount", 4},
                         {"steps", Json::array({{{"col", 0}}, {{"reload", true}}})}};
    const std::vector<Json> lines = Replay(script);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(Levels(lines[0])[0], 6);
    EXPECT_EQ(lines[0].at("G_UndoCount"), 4);
    EXPECT_EQ(Levels(lines[1])[0], 7); // the stored 6 absorbed the dropped 6
    EXPECT_EQ(lines[1].at("game").at("Score_"), 40.0 + 64);
    EXPECT_EQ(lines[1].at("game").at("MaxValue_"), 7);
    // The reload step must give back the whole board and game as they stood after the drop, not
    // just the fields checked above.
    EXPECT_EQ(lines[2].at("board"), lines[1].at("board"));
    EXPECT_EQ(lines[2].at("game"), lines[1].at("game"));
}

TEST_F(SimTest, AnUnknownOrLaterStepKindStopsTheReplay) {
    // The type matters: the JSON library's own exceptions do not derive from std::runtime_error,
    // so a script that merely failed to parse would not pass here. Column 9 in the next line lies
    // outside the five columns, 0 to 4.
    EXPECT_THROW(Replay({{"steps", Json::array({{{"jump", 1}}})}}), std::runtime_error);
    EXPECT_THROW(Replay({{"steps", Json::array({{{"col", 9}}})}}), std::runtime_error);
}

TEST_F(SimTest, RandomAndGreedyGamesPassTheChecks) {
    for (const char* policy : {"random", "greedy"}) {
        std::ostringstream out;
        PlayOptions options;
        options.games = 8;
        options.policy = policy;
        options.seed = 11;
        options.check = true;
        // The policy is a plain character pointer, so one side is made a std::string to compare
        // the text and not the addresses.
        options.store = policy == std::string("random"); // the saves and the reloads between games too
        EXPECT_NO_THROW(SimRun::Play(directory_.string(), options, out)) << policy;
        const Json stats = Json::parse(out.str());
        EXPECT_EQ(stats.at("games"), 8);
        // An average above 20 drops shows that the games were really played and did not end after
        // a few moves.
        EXPECT_GT(stats.at("drops_per_game").get<double>(), 20);
    }
}

// A folder that holds totals and a ranking: the games played extend them, as the game's own
// ends do (they were replaced by the simulator's fresh records).
TEST_F(SimTest, PlayExtendsTheTotalsAndTheRankingItFinds) {
    // The simulator is given the parent folder and keeps its saves in Data below it, so the
    // records have to be placed there to be found.
    const std::string data = (directory_ / "kept" / "Data").string();
    std::filesystem::create_directories(data);
    const SaveFiles files(data, false);
    GamePlayInfoS totals;
    // The score is far above what two games can reach. It must stay exactly 1e9 afterwards: a sum
    // would be larger and a fresh record smaller. RescueTot_, by contrast, has to grow past its
    // 500.
    totals.Score_ = 1e9;
    totals.RescueTot_ = 500;
    totals.ItemUse1_ = totals.ItemUse2_ = totals.ItemUse3_ = totals.ItemUse4_ = 7;
    totals.PlayRescueCount_ = std::vector<double>(23, 0.0);
    (*totals.PlayRescueCount_)[22] = 500;
    files.WriteGamePlayTotal(totals);
    std::vector<GameRankInfo> rows(10);
    // Only the first of the ten rows is filled, and its score keeps it on top. The two games must
    // therefore turn up in rows 1 and 2.
    rows[0] = GameRankInfo(500, 1e9, 23, false, {});
    files.WriteRank(rows);

    std::ostringstream out;
    PlayOptions options;
    options.games = 2;
    options.store = true;
    ASSERT_NO_THROW(SimRun::Play((directory_ / "kept").string(), options, out));
    const auto after = files.ReadGamePlayTotal().value.value();
    EXPECT_EQ(after.Score_, 1e9);
    EXPECT_GT(after.RescueTot_, 500);
    EXPECT_EQ((*after.PlayRescueCount_)[22], 500);
    EXPECT_EQ(after.ItemUse1_, 7);
    const auto ranking = files.ReadRank().value.value();
    ASSERT_EQ(ranking.size(), 10u);
    EXPECT_EQ(ranking[0], rows[0]);
    EXPECT_GT(ranking[1].Score, 0) << "the games played follow it";
    EXPECT_GT(ranking[2].Score, 0);
}

// A process killed at the end of a game can leave a stored full board that goes on; the game
// ends it at the first tap, and so does the simulator, with and without the checks.
TEST_F(SimTest, PlayEndsAStoredFullBoardAtItsFirstTap) {
    for (const bool check : {false, true}) {
        SCOPED_TRACE(check);
        const std::string data = (directory_ / "full" / "Data").string();
        std::filesystem::create_directories(data);
        ClsPlay::BoardImage image;
        for (int i = 0; i < 35; ++i) {
            const int col = i % 5;
            const int row = i / 5;
            // Levels 1 and 2 alternate like a chessboard, so no two neighbours are equal and
            // nothing on the board can merge: cell 0 is a 1, cells 1 and 5 are 2s.
            image.push_back(
                ClsPlay::BeadCellData(i, i, 1 + (col + row) % 2, col, row, -400.0f + 200.0f * static_cast<float>(col),
                                      -705.0f + 200.0f * static_cast<float>(row), -1, ClsPlay::CellState::ACT));
        }
        GamePlayInfoS game;
        game.Score_ = 100;
        game.MaxValue_ = 2;
        game.NextValue1_ = game.NextValue2_ = 1;
        game.ItemUse1_ = game.ItemUse2_ = game.ItemUse3_ = game.ItemUse4_ = 4;
        const SaveFiles files(data, false);
        files.WriteBoardImage(image);
        files.WriteGamePlayCurr(game);

        std::ostringstream out;
        PlayOptions options;
        options.games = 2;
        options.check = check;
        options.store = true;
        ASSERT_NO_THROW(SimRun::Play((directory_ / "full").string(), options, out));
        EXPECT_EQ(Json::parse(out.str()).at("games"), 2);
        // Either outcome will do: no current game is stored, or the stored one no longer has the
        // score of 100. The existence test comes first so that a missing file is not read.
        EXPECT_FALSE(std::filesystem::exists(files.PathOf(SaveFiles::GamePlayCurrFile)) &&
                     files.ReadGamePlayCurr().value->Score_ == 100)
            << "the stored game was ended";
        // The second pass uses the same folder, so it is removed to let that pass start from the
        // stored board alone.
        std::filesystem::remove_all(directory_ / "full");
    }
}

// --check plays the same moves on the full play screen; a model that drifted from it (here:
// another animal dropped on the model's side) is caught with what differs.
TEST_F(SimTest, TheCheckCatchesAModelThatDriftsFromThePlayScreen) {
    // The pass without drift is the control: it shows that equal drops give no difference, so the
    // text found in the other pass comes from the changed animal.
    for (const bool drift : {false, true}) {
        SCOPED_TRACE(drift);
        GameState gameState;
        SimRun::PrepareState(gameState);
        const std::string data = (directory_ / (drift ? "drift" : "same")).string();
        SimGame game(gameState, data, true);
        game.Load();
        // The rules game and the screen work on one GameState, so their worlds are swapped in and
        // out of it. This copy holds the state before any drop.
        const SimWorld model = SimWorld::Take(gameState);
        SimScreen screen(gameState, data, [] { return std::uint64_t{1}; });
        screen.Load();
        screen.Drop(1, 3, 2);
        const SimWorld onScreen = SimWorld::Take(gameState);
        // The model must drop from the same position as the screen did; without this it would play
        // on top of the screen's move.
        model.PutBack(gameState);
        game.Drop(1, drift ? 4 : 3, 2);
        // The model's drop has changed the shared state, so the screen's world goes back in before
        // the screen is compared with the rules.
        onScreen.PutBack(gameState);
        const std::string difference = screen.Difference(game.Rules());
        if (drift) {
            EXPECT_NE(difference.find("board image"), std::string::npos) << difference;
        } else {
            EXPECT_EQ(difference, "");
        }
    }
}

} // namespace
