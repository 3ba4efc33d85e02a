// The same seed and moves give the same game on every compiler and in the browser build: a
// fixture of replays (seed and moves in, score, draws, board and a digest of every event out)
// written once and checked by each build; the first numbers of the game's random source; the
// game log's text form.
// ZOODROP_WRITE_REPLAYS=1 writes tests/rules/data/replays.txt anew (only after a deliberate
// change of the rules or of the random source).

#include "rules/ReplayOutcome.h"
#include "state/GameLog.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

const std::string FixturePath = std::string(ZOODROP_TEST_SOURCE_DIR) + "/rules/data/replays.txt";

// A game to record: random columns, now and then an item or an undo, until it ends or has
// made `cap` moves.
std::vector<GameLog::Move> RandomMoves(std::uint64_t seed, int cap) {
    BoardRules rules;
    rules.StartNewGame(seed);
    GameRandom choice(seed * 7 + 1);
    std::vector<GameLog::Move> moves;
    for (int n = 0; n < cap && !rules.IsOver(); ++n) {
        GameLog::Move move{GameLog::Move::Kind::Drop, choice.Range(0, 4), -1, 0};
        const std::int32_t roll = choice.Range(0, 19);
        if (roll == 0) {
            move = {GameLog::Move::Kind::Undo, 0, -1, 0};
        } else if (roll == 1) {
            const std::int32_t item = choice.Range(1, 4);
            const std::int32_t at = choice.Range(0, 9);
            move = {GameLog::Move::Kind::Item, item == 1 ? -1 : at, item == 4 ? at + 1 : -1, item};
        }
        rules.Apply(move);
        moves.push_back(move);
    }
    return moves;
}

TEST(Determinism, ReplaysGiveTheRecordedGames) {
    if (std::getenv("ZOODROP_WRITE_REPLAYS") != nullptr) {
        std::ofstream out(FixturePath);
        for (const std::uint64_t seed : {1ULL, 20260517ULL, 18446744073709551557ULL}) {
            const std::vector<GameLog::Move> moves = RandomMoves(seed, seed == 1 ? 400 : 60); // one to its end
            const GameLog log{seed, 0, 0, moves};
            std::string moveLine = GameLog::Encode(log);
            moveLine = moveLine.substr(moveLine.find("moves"));
            moveLine.pop_back();
            out << "seed " << seed << '\n' << moveLine << '\n' << ReplayOutcome::Of(seed, moves) << '\n';
        }
    }
    std::ifstream in(FixturePath);
    ASSERT_TRUE(in) << FixturePath;
    int games = 0;
    for (std::string seedLine, moveLine, expected;
         std::getline(in, seedLine) && std::getline(in, moveLine) && std::getline(in, expected);) {
        const std::uint64_t seed = std::stoull(seedLine.substr(5));
        const GameLog log = GameLog::Decode("zoodrop-game 1\nseed 0\ndraws 0\nscore 0\n" + moveLine + "\n");
        SCOPED_TRACE(seedLine);
        EXPECT_GT(log.moves.size(), 20u);
        EXPECT_EQ(ReplayOutcome::Of(seed, log.moves), expected);
        ++games;
    }
    EXPECT_EQ(games, 3);
}

// The reference sequence of PCG32 for state 42 on stream 54, which the game's source uses.
TEST(Determinism, TheRandomSourceDrawsItsDocumentedNumbers) {
    GameRandom random(42);
    std::vector<std::uint32_t> first(4);
    for (std::uint32_t& number : first) {
        number = random.Next();
    }
    EXPECT_EQ(first, (std::vector<std::uint32_t>{0xa15c02b7U, 0x7b47f409U, 0xba1d3330U, 0x83d2f293U}));
    EXPECT_EQ(random.Draws(), 4u);
    GameRandom resumed;
    resumed.Resume(42, 4);
    EXPECT_EQ(resumed, random) << "resuming gives the very next number";
    EXPECT_EQ(resumed.Next(), random.Next());
    // Range is unbiased and inclusive at both ends.
    GameRandom dice(7);
    std::vector<int> seen(6, 0);
    for (int i = 0; i < 6000; ++i) {
        const std::int32_t v = dice.Range(1, 6);
        ASSERT_GE(v, 1);
        ASSERT_LE(v, 6);
        seen[static_cast<std::size_t>(v - 1)] += 1;
    }
    for (const int count : seen) {
        EXPECT_NEAR(count, 1000, 150);
    }
    EXPECT_EQ(dice.Range(5, 5), 5);
}

TEST(GameLogText, RoundTripsAndRefusesWhatIsNoLog) {
    const GameLog log{18446744073709551615ULL,
                      123,
                      4321.5,
                      {{GameLog::Move::Kind::Drop, 4, -1, 0},
                       {GameLog::Move::Kind::Item, -1, -1, 1},
                       {GameLog::Move::Kind::Item, 17, -1, 2},
                       {GameLog::Move::Kind::Item, 0, -1, 3},
                       {GameLog::Move::Kind::Item, 12, 13, 4},
                       {GameLog::Move::Kind::Undo, 0, -1, 0}}};
    const std::string text = GameLog::Encode(log);
    EXPECT_EQ(text, "zoodrop-game 1\nseed 18446744073709551615\ndraws 123\nscore 4321.5\nmoves d4 i1 i2:17 i3:0 "
                    "i4:12:13 u\n");
    EXPECT_EQ(GameLog::Decode(text), log);
    const char* const bad[] = {
        "",
        "zoodrop-game 2\nseed 1\ndraws 0\nscore 0\nmoves\n",       // a later version
        "zoodrop-game 1\nseed -1\ndraws 0\nscore 0\nmoves\n",      // not a seed
        "zoodrop-game 1\nseed 1\ndraws 0\nscore nan\nmoves\n",     // not a score
        "zoodrop-game 1\nseed 1\ndraws 0\nscore 0\nmoves d5\n",    // no such column
        "zoodrop-game 1\nseed 1\ndraws 0\nscore 0\nmoves i4:3\n",  // an exchange needs two positions
        "zoodrop-game 1\nseed 1\ndraws 0\nscore 0\nmoves i2:35\n", // no such position
        "zoodrop-game 1\nseed 1\ndraws 0\nscore 0\n",              // no moves line
    };
    for (const char* badText : bad) {
        SCOPED_TRACE(badText);
        EXPECT_THROW(GameLog::Decode(badText), std::invalid_argument);
    }
}

} // namespace
