// Turns on a continued board: falls, merges, chains, rescue off the top and the upgrade of the
// small animals, each checked against the board, the score and the rescue counts it must give.

#include "BoardFixture.h"
#include "CaseName.h"
#include "state/GameState.h"

#include <utility>

namespace {

// Plays a table of single turns and short tap sequences, and compares the complete result of each.
// Every row goes through the one parameterized test: its board and highest level are stored, the
// scene is started on them, the taps are made in order, and the outcome is read from the board and
// the game record. The store has to come before the scene start, because the start is what picks
// the stored game up.
struct Tap {
    std::int32_t col;
    std::int32_t next;
};

struct TurnCase {
    const char* name;
    // Rows are written top first, with a dot for an empty place. A short row such as "1" leaves
    // the columns to its right empty, and {} is an empty board.
    BoardPicture board;
    // Decides whether the small animals are still due for a raise: on "12 . 1 2 ." a 12 dropped in
    // column 0 turns the 1 into a 2 when this is 12, but leaves it alone when this is 13, since
    // that level was reached before.
    std::int32_t maxValue; // highest level of the stored game
    std::vector<Tap> taps;
    BoardPicture expected;
    double scoreGained;
    std::vector<std::pair<int, double>> rescuedKinds; // (kind, count)
    std::int32_t expectedMax;
};

constexpr double StartScore = 100; // above 2, so the stored game is continued

// An absorption at level n gives 2^n points and one rescue of kind n, and lifts the absorber one
// level: a 5 between two 5s gains 32, then 64, and ends as a 7. The 22 that absorbs two differs:
// it gains 2^23 = 8388608 in all and counts a single 23.
const TurnCase Cases[] = {
    {"a drop lands one above the column's top",
     {"2 . . . .", "1 . . . ."},
     2,
     {{0, 3}},
     {"3 . . . .", "2 . . . .", "1 . . . ."},
     0,
     {},
     2},
    {"an equal top merges into the lower position",
     {"2 . . . .", "1 . . . ."},
     2,
     {{0, 2}},
     {"3 . . . .", "1 . . . ."},
     4,
     {{2, 1}},
     3},
    {"the middle dropped last absorbs left then right; the sides close up",
     {"1 . 2 . .", "5 . 5 . ."},
     5,
     {{1, 5}},
     {"1 7 2 . ."},
     32 + 64,
     {{5, 1}, {6, 1}},
     7},
    {"a diagonal equal animal is not merged", {"3 1 . . ."}, 3, {{1, 3}}, {". 3 . . .", "3 1 . . ."}, 0, {}, 3},
    {"a grown animal merges again with its new equal",
     {"3 . . . .", "4 . . . ."},
     4,
     {{0, 3}},
     {"5 . . . ."},
     8 + 16,
     {{3, 1}, {4, 1}},
     5},
    {"two moved pieces that touch merge once, the earlier absorbing",
     {"6 . . . .", "6 . . . .", "2 . . . ."},
     6,
     {{1, 2}},
     {"7 3 . . ."},
     4 + 64,
     {{2, 1}, {6, 1}},
     7},
    {"unmoved equal neighbours stay apart", {"4 4 . . ."}, 4, {{4, 1}}, {"4 4 . . 1"}, 0, {}, 4},
    {"a moved level-0 piece starts no merge", {}, 1, {{3, 0}, {3, 0}}, {". . . 0 .", ". . . 0 ."}, 0, {}, 1},
    {"22 absorbing two is rescued off the top", {"22 . 22 . ."}, 22, {{1, 22}}, {}, 8388608, {{23, 1}}, 23},
    {"22 absorbing one becomes 23 and stays", {"22 . . . ."}, 22, {{0, 22}}, {"23 . . . ."}, 4194304, {{22, 1}}, 23},
    {"reaching 13 raises level 1 to 2, which merges with a 2",
     {"12 . 1 2 ."},
     12,
     {{0, 12}},
     {"13 . 3 . ."},
     4096 + 4,
     {{12, 1}, {2, 1}},
     13},
    {"a second 13 raises nothing", {"12 . 1 2 ."}, 13, {{0, 12}}, {"13 . 1 2 ."}, 4096, {{12, 1}}, 13},
    {"reaching 16 raises levels 1 to 3 to 4",
     {". . 3 . .", "15 . 1 . 2"},
     15,
     {{0, 15}},
     {"16 . 5 . 4"},
     32768 + 16,
     {{15, 1}, {4, 1}},
     16},
    {"a tap on a full column changes nothing",
     {"1", "2", "1", "2", "1", "2", "1"},
     2,
     {{0, 3}},
     {"1 . . . .", "2 . . . .", "1 . . . .", "2 . . . .", "1 . . . .", "2 . . . .", "1 . . . ."},
     0,
     {},
     2},
};

class TurnTest : public BoardFixture, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(TurnTest, GivesTheBoardScoreAndCounts) {
    const TurnCase& c = GetParam();
    StoreGame(c.board, Record(StartScore, c.maxValue));
    StartPlayScene();
    ASSERT_EQ(Play().PlayState_, ClsPlay::PlayState::IsPlay);
    for (const Tap& tap : c.taps) {
        TapColumn(tap.col, tap.next);
    }
    EXPECT_EQ(Picture(), c.expected);
    const GamePlayInfoS& game = gameState.GamePlayCurr;
    EXPECT_DOUBLE_EQ(game.Score_, StartScore + c.scoreGained);
    // Kinds a row does not list must stay at 0, so a surplus rescue fails the comparison too. Kind
    // k sits at index k - 1: a rescued 5 is counts[4].
    std::vector<double> counts(23, 0.0);
    double rescued = 0;
    for (const auto& [kind, count] : c.rescuedKinds) {
        counts[static_cast<std::size_t>(kind - 1)] = count;
        rescued += count;
    }
    EXPECT_EQ(game.PlayRescueCount_.value(), counts);
    EXPECT_DOUBLE_EQ(game.RescueTot_, rescued);
    EXPECT_EQ(game.MaxValue_, c.expectedMax);
    EXPECT_EQ(Play().PlayState_, ClsPlay::PlayState::IsPlay);
    ExpectConsistentBoard();
}

INSTANTIATE_TEST_SUITE_P(Board, TurnTest, ::testing::ValuesIn(Cases), CaseName<TurnCase>);

} // namespace
