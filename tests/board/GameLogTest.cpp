// The game's own random source on the play scene: every stored game record comes with the game
// log (seed, draws, moves); a continued game draws on exactly where it stopped, and one without
// a matching log goes on from a fresh seed.

#include "BoardFixture.h"
#include "rules/BoardRules.h"
#include "state/GameState.h"

#include <fstream>

namespace {

const BoardPicture Stored = {"3 . 1 . .", "2 4 5 . 1"};

class GameLogTest : public BoardFixture {
protected:
    void SetUp() override {
        BoardFixture::SetUp();
        ClsPlay::NewGameSeed = [] { return std::uint64_t{777}; };
    }
    void TearDown() override {
        ClsPlay::NewGameSeed = nullptr;
        BoardFixture::TearDown();
    }
    void StoreWithLog(std::optional<GameLog> log) {
        StoreGame(Stored, Record(50, 5, 2, 3), 10);
        if (log) {
            Files().WriteGameLog(*log);
        }
    }
    void Tap(const std::vector<std::int32_t>& columns) {
        for (const std::int32_t col : columns) {
            TapColumn(col);
        }
    }
    std::pair<GamePlayInfoS, BoardPicture> State() { return {gameState.GamePlayCurr, Picture()}; }
};

TEST_F(GameLogTest, AContinuedGameDrawsOnWhereItStopped) {
    const std::vector<std::int32_t> first = {0, 3, 3, 4};
    const std::vector<std::int32_t> then = {1, 4, 0, 3, 2};
    StoreWithLog(GameLog{12345, 6, 50, {}});
    StartPlayScene();
    Tap(first);
    Tap(then);
    const auto uninterrupted = State();
    const GameLog log = Files().ReadGameLog().value.value();
    EXPECT_EQ(log.seed, 12345u);
    EXPECT_EQ(log.draws, Play().Draws.Draws());
    EXPECT_EQ(log.moves.size(), first.size() + then.size());
    EXPECT_EQ(log.moves.front(), (GameLog::Move{GameLog::Move::Kind::Drop, 0, -1, 0}));

    StoreWithLog(GameLog{12345, 6, 50, {}});
    StartPlayScene();
    Tap(first);
    StartPlayScene(); // leaving and reopening the play screen continues the stored game
    ASSERT_GT(gameState.GamePlayCurr.Score_, 2) << "the game is continued";
    Tap(then);
    EXPECT_EQ(State(), uninterrupted);
    EXPECT_EQ(Files().ReadGameLog().value->moves, log.moves);

    // The model, from the same stored game and draws, gives the same game.
    BoardRules rules;
    ASSERT_TRUE(rules.ContinueGame(
        Image(Stored), Record(50, 5, 2, 3), 10,
        [] {
            GameRandom random;
            random.Resume(12345, 6);
            return random;
        }(),
        0));
    for (const GameLog::Move& move : log.moves) {
        rules.Apply(move);
    }
    EXPECT_EQ(rules.Record(), uninterrupted.first);
    EXPECT_EQ(rules.Image(), Play().BeadCellData_);
}

TEST_F(GameLogTest, WithoutAMatchingLogTheGameGoesOnFromAFreshSeed) {
    struct Case {
        const char* name;
        std::optional<GameLog> log;
        bool logLine;
    };
    const Case cases[] = {
        {"no log", std::nullopt, false},
        {"the log of another state of the game", GameLog{12345, 6, 48, {}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StoreWithLog(c.log);
        const std::size_t linesBefore = ErrorLogLines().size();
        StartPlayScene();
        EXPECT_EQ(Play().Draws.Seed(), 777u);
        EXPECT_EQ(gameState.GamePlayCurr.Score_, 50) << "the stored game is continued all the same";
        EXPECT_EQ(ErrorLogLines().size() - linesBefore, c.logLine ? 1u : 0u);
    }
}

TEST_F(GameLogTest, AnUnreadableLogIsALoggedFreshSeed) {
    StoreWithLog(std::nullopt);
    std::ofstream(DataPath() + std::string(SaveFiles::GameLogFile)) << "zoodrop-game 1\nseed x\n";
    StartPlayScene();
    EXPECT_EQ(Play().Draws.Seed(), 777u);
    ASSERT_FALSE(ErrorLogLines().empty());
    EXPECT_NE(ErrorLogLines().back().find("ClsPlay::FileGameLogLoad="), std::string::npos);
}

} // namespace
