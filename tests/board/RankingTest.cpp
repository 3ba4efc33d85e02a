// The local ranking: where a finished or unfinished game goes, and the row of the game in
// progress following its score without being lost or doubled.

#include "CaseName.h"
#include "board/ClsPlay.h"
#include "platform/io/Files.h"
#include "platform/time/LocalDateTime.h"
#include "state/ClsGameCom.h"
#include "state/GameState.h"
#include "state/LogMgr.h"
#include "state/SaveFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>

namespace {

// The part of a ranking row that the cases compare. The defaulted comparison is what lets
// EXPECT_EQ work on whole vectors of rows.
struct Row {
    double score;
    bool current;
    friend bool operator==(const Row&, const Row&) = default;
};

// GoogleTest prints rows through this when a comparison fails, for example 90(current) for the
// game in progress.
std::ostream& operator<<(std::ostream& out, const Row& row) {
    return out << row.score << (row.current ? "(current)" : "");
}

class RankingTest : public ::testing::Test {
protected:
    GameState gameState;

    void SetUp() override {
        LogMgr::Reset();
        directory_ =
            std::filesystem::temp_directory_path() / ("zoodrop-rank-" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(directory_);
        ClsGameCom::UseDataFolder(gameState, directory_.string());
        LocalDateTime::SetClock([] { return DateTime{638400000000000000, DateTimeKind::Local}; });
    }
    void TearDown() override {
        LocalDateTime::SetClock({});
        std::filesystem::remove_all(directory_);
    }

    void SetRows(const std::vector<Row>& rows) {
        for (std::size_t i = 0; i < gameState.GameRankCurr.size(); ++i) {
            gameState.GameRankCurr[i] =
                i < rows.size() ? GameRankInfo(rows[i].score / 10, rows[i].score, 5, rows[i].current, DateTime{})
                                : GameRankInfo();
        }
    }
    std::vector<Row> Rows() const {
        std::vector<Row> out;
        for (const auto& row : gameState.GameRankCurr) {
            if (row.Score > 0 || row.CurrPlay) {
                out.push_back({row.Score, row.CurrPlay});
            }
        }
        return out;
    }
    void SetGame(double score) {
        gameState.GamePlayCurr.Score_ = score;
        gameState.GamePlayCurr.RescueTot_ = 7;
        gameState.GamePlayCurr.MaxValue_ = 9;
    }
    bool RankFileExists() const { return Files::Exists(directory_.string() + std::string(SaveFiles::RankFile)); }

private:
    std::filesystem::path directory_;
};

// One call of GameScoreDataCheck: the ranking before it, the game's score, whether the game is
// over (true) or left for the menu (false), and the ranking after it. Names must still differ once
// CaseName has replaced spaces and punctuation by underscores, because GoogleTest requires unique
// parameter names.
struct RankCase {
    const char* name;
    std::vector<Row> rows;
    double score;
    bool isPlayEnd;
    std::vector<Row> expected;
};

// One row per case, as wide as it reads best.
// clang-format off
const RankCase Cases[] = {
    {"score 2 enters an empty ranking", {}, 2, true, {{2, false}}},
    {"a finished 50 takes the empty top row", {}, 50, true, {{50, false}}},
    {"an equal score goes behind, the rest moves down", {{100, false}, {80, false}, {30, false}}, 80, true,
     {{100, false}, {80, false}, {80, false}, {30, false}}},
    {"leaving for the menu marks the row as current", {{100, false}, {80, false}, {30, false}}, 90, false,
     {{100, false}, {90, true}, {80, false}, {30, false}}},
    {"the current row follows a higher score to the top", {{100, false}, {90, true}, {80, false}, {30, false}},
     120, false, {{120, true}, {100, false}, {80, false}, {30, false}}},
    {"ending the game unimproved clears the mark in place", {{120, true}, {100, false}, {80, false}}, 120, true,
     {{120, false}, {100, false}, {80, false}}},
    {"ending with a better score rewrites the row as finished", {{100, false}, {90, true}, {30, false}}, 95,
     true, {{100, false}, {95, false}, {30, false}}},
    {"a full ranking keeps its last row against an equal score",
     {{100, false}, {90, false}, {80, false}, {70, false}, {60, false}, {55, false}, {50, false}, {45, false},
      {42, false}, {40, false}},
     40, true,
     {{100, false}, {90, false}, {80, false}, {70, false}, {60, false}, {55, false}, {50, false}, {45, false},
      {42, false}, {40, false}}},
    {"a full ranking gives its last row to a better score",
     {{100, false}, {90, false}, {80, false}, {70, false}, {60, false}, {55, false}, {50, false}, {45, false},
      {42, false}, {40, false}},
     41, true,
     {{100, false}, {90, false}, {80, false}, {70, false}, {60, false}, {55, false}, {50, false}, {45, false},
      {42, false}, {41, false}}},
    {"a top score pushes the last row out",
     {{100, false}, {90, false}, {80, false}, {70, false}, {60, false}, {55, false}, {50, false}, {45, false},
      {42, false}, {40, false}},
     200, true,
     {{200, false}, {100, false}, {90, false}, {80, false}, {70, false}, {60, false}, {55, false}, {50, false},
      {45, false}, {42, false}}},
};
// clang-format on

class RankCaseTest : public RankingTest, public ::testing::WithParamInterface<RankCase> {};

TEST_P(RankCaseTest, PutsTheGameInItsRow) {
    const RankCase& c = GetParam();
    SetRows(c.rows);
    SetGame(c.score);
    ClsPlay::GameScoreDataCheck(gameState, c.isPlayEnd);
    EXPECT_EQ(Rows(), c.expected);
    EXPECT_TRUE(RankFileExists()); // stored whether or not anything changed
}

// The first case runs as Board/RankCaseTest.PutsTheGameInItsRow/score_2_enters_an_empty_ranking,
// the form to use in a test filter.
INSTANTIATE_TEST_SUITE_P(Board, RankCaseTest, ::testing::ValuesIn(Cases), CaseName<RankCase>);

TEST_F(RankingTest, ScoresBelowTwoLeaveTheRankingAndItsFileAlone) {
    for (double score : {0.0, 1.0, 1.9}) {
        SetRows({{100, false}});
        SetGame(score);
        ClsPlay::GameScoreDataCheck(gameState, true);
        EXPECT_EQ(Rows(), (std::vector<Row>{{100, false}}));
        EXPECT_FALSE(RankFileExists());
    }
}

TEST_F(RankingTest, AWrittenRowCarriesTheGame) {
    SetGame(50);
    ClsPlay::GameScoreDataCheck(gameState, true);
    const GameRankInfo& row = gameState.GameRankCurr[0];
    EXPECT_EQ(row.RescueCnt, 7);
    EXPECT_EQ(row.Score, 50);
    EXPECT_EQ(row.MaxValue_, 9);
    EXPECT_FALSE(row.CurrPlay);
    EXPECT_EQ(row.WDate, LocalDateTime::Now());
    const auto stored = SaveFiles(gameState.G_RootPAthpersistentDataPath).ReadRank();
    ASSERT_EQ(stored.outcome, SaveFiles::Outcome::Loaded);
    EXPECT_EQ(*stored.value, gameState.GameRankCurr);
}

TEST_F(RankingTest, MenuTwiceThenEndKeepsOneRowForTheGame) {
    SetRows({{100, false}, {80, false}, {30, false}});
    SetGame(90);
    ClsPlay::GameScoreDataCheck(gameState, false);
    SetGame(120);
    ClsPlay::GameScoreDataCheck(gameState, false);
    EXPECT_EQ(Rows(), (std::vector<Row>{{120, true}, {100, false}, {80, false}, {30, false}}));
    ClsPlay::GameScoreDataCheck(gameState, true);
    EXPECT_EQ(Rows(), (std::vector<Row>{{120, false}, {100, false}, {80, false}, {30, false}}));
}

} // namespace
