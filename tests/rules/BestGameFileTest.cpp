// The best game's replay beside the saves: taken from the game log only when its moves reach the
// best score and beat the kept game, handed out only for its own score, and a damaged or
// oversized file reads as none.

#include "rules/BestGameFile.h"

#include "platform/io/Files.h"
#include "rules/BoardRules.h"
#include "rules/Replay.h"
#include "state/SaveFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

// A finished game of `seed` (drops across the columns until the board is full).
GameLog FinishedGame(std::uint64_t seed) {
    BoardRules rules;
    rules.StartNewGame(seed);
    GameLog log;
    log.seed = seed;
    for (std::int32_t n = 0; !rules.IsOver(); ++n) {
        if (rules.ColumnHasRoom((n * 2) % 5)) {
            log.moves.push_back({GameLog::Move::Kind::Drop, (n * 2) % 5, -1, 0});
            rules.Apply(log.moves.back());
        }
    }
    log.score = rules.Record().Score_;
    return log;
}

class BestGameFileTest : public testing::Test {
protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() /
                  ("zoodrop-best-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    double Log(const GameLog& log) const {
        SaveFiles(folder_.string()).WriteGameLog(log);
        return Replay::Record(log.seed, log.moves).score;
    }
    BestGameFile File() const {
        return BestGameFile(folder_.string(), [this](const std::string& line) { lines_.push_back(line); });
    }

    fs::path folder_;
    mutable std::vector<std::string> lines_;
};

TEST_F(BestGameFileTest, KeepsTheLogsGameOnlyWhenItIsTheBest) {
    EXPECT_FALSE(File().KeepFromGameLog(0)) << "no game log";
    const double first = Log(FinishedGame(1));
    EXPECT_FALSE(File().KeepFromGameLog(first + 1)) << "the best score is another game's";
    ASSERT_TRUE(File().KeepFromGameLog(first));
    const auto kept = File().ReplayFor(static_cast<std::int64_t>(first));
    ASSERT_TRUE(kept);
    EXPECT_TRUE(Replay::Verify(Replay::Decode(*kept)).follows);
    EXPECT_FALSE(File().ReplayFor(static_cast<std::int64_t>(first) - 1)) << "only for its own score";

    // A later game: kept only when it scored more than the kept one.
    for (std::uint64_t seed = 2; seed < 40; ++seed) {
        const GameLog log = FinishedGame(seed);
        const double score = Replay::Record(log.seed, log.moves).score;
        Log(log);
        EXPECT_EQ(File().KeepFromGameLog(0), score > first) << "seed " << seed;
        if (score != first) {
            EXPECT_EQ(File().ReplayFor(static_cast<std::int64_t>(first)).has_value(), score < first);
        }
        if (score > first) {
            break;
        }
    }
}

TEST_F(BestGameFileTest, ALogWhoseMovesDoNotPlayIsNotKept) {
    GameLog log = FinishedGame(3);
    log.moves.push_back({GameLog::Move::Kind::Drop, 0, -1, 0}); // a move after the end
    Log(log);
    EXPECT_FALSE(File().KeepFromGameLog(0));
    EXPECT_FALSE(fs::exists(File().Path()));
}

TEST_F(BestGameFileTest, ADamagedOrOversizedFileReadsAsNone) {
    for (const std::string& content :
         {std::string("zoodrop-replay 1\nrules 1\nseed x\n"), std::string(BestGameFile::MaxBytes + 1, 'a')}) {
        std::ofstream(File().Path(), std::ios::binary) << content;
        EXPECT_FALSE(File().ReplayFor(0));
        // and a genuine best game replaces it
        const double score = Log(FinishedGame(5));
        EXPECT_TRUE(File().KeepFromGameLog(score));
        EXPECT_TRUE(File().ReplayFor(static_cast<std::int64_t>(score)));
    }
    EXPECT_EQ(lines_.size(), 2U) << "one line per damaged file";
}

} // namespace
