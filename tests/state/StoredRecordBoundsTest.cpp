// Records from outside the running game brought into the game's ranges: which values stand,
// which are corrected to what, and that each correction is named for the log line.

#include "state/StoredRecordBounds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// The ends of the 32-bit range show that a bound also holds where adding to or negating the value
// would overflow.
constexpr std::int32_t Max = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t Min = std::numeric_limits<std::int32_t>::min();

TEST(StoredRecordBounds, ComingAnimalsOutsideTheLevelsAreDrawnAnewOthersStand) {
    struct Case {
        std::int32_t stored, kept;
    };
    // The values from -1 to 23 stand and everything else becomes -1: 23 is kept, 24 is not, and -2
    // is corrected although -1 is allowed.
    for (const Case c : {Case{-1, -1}, {0, 0}, {1, 1}, {23, 23}, {24, -1}, {99, -1}, {-2, -1}, {Max, -1}, {Min, -1}}) {
        SCOPED_TRACE(c.stored);
        GamePlayInfoS game;
        game.NextValue1_ = c.stored;
        // A valid neighbour, to show that correcting one field leaves the other alone.
        game.NextValue2_ = 5;
        const std::string note = StoredRecordBounds::BoundGameRecord(game);
        EXPECT_EQ(game.NextValue1_, c.kept);
        EXPECT_EQ(game.NextValue2_, 5);
        // The note names the field exactly when its value changed, so a stored -1 that stays -1 is
        // not logged as a correction.
        EXPECT_EQ(note.find("NextValue1_") != std::string::npos, c.kept != c.stored) << note;
    }
}

TEST(StoredRecordBounds, CountsAreKeptWithinWhatTheGameCanUse) {
    GamePlayInfoS game;
    game.ItemUse1_ = Max;
    game.ItemUse2_ = Min;
    game.ItemUse3_ = 4;
    game.MaxValue_ = 99;
    // Every ordered comparison with NaN is false, so a plain check against a lower and an upper
    // bound would let it through. It has to be caught on its own and becomes 0.
    game.Score_ = std::nan("");
    game.RescueTot_ = -3;
    game.PlayRescueCount_ = std::vector<double>(23, 1.0);
    (*game.PlayRescueCount_)[4] = std::numeric_limits<double>::infinity();
    // Copied before the game record is corrected, so BoundTotals further down starts from the same
    // raw values.
    GamePlayInfoS totals = game;

    const std::string gameNote = StoredRecordBounds::BoundGameRecord(game);
    // Within a game the item counts run from 0 to 4: the largest integer becomes 4, the smallest
    // 0, and a stored 4 stands.
    EXPECT_EQ(game.ItemUse1_, 4);
    EXPECT_EQ(game.ItemUse2_, 0);
    EXPECT_EQ(game.ItemUse3_, 4);
    EXPECT_EQ(game.MaxValue_, 23);
    EXPECT_EQ(game.Score_, 0);
    EXPECT_EQ(game.RescueTot_, 0);
    EXPECT_EQ((*game.PlayRescueCount_)[4], 0);
    EXPECT_EQ((*game.PlayRescueCount_)[5], 1);
    // The note quotes the stored values, not the corrected ones, so the log still tells what the
    // file held.
    for (const char* name : {"ItemUse1_ 2147483647", "ItemUse2_ -2147483648", "MaxValue_ 99", "Score_", "RescueTot_",
                             "PlayRescueCount_ holds 1"}) {
        EXPECT_NE(gameNote.find(name), std::string::npos) << name << " in " << gameNote;
    }
    EXPECT_EQ(gameNote.find("ItemUse3_"), std::string::npos);

    StoredRecordBounds::BoundTotals(totals);
    // The same fields have other limits in the totals: an item count may go up to ItemStockLimit
    // instead of 4, and MaxValue_ is left as it is.
    EXPECT_EQ(totals.ItemUse1_, StoredRecordBounds::ItemStockLimit);
    EXPECT_EQ(totals.ItemUse2_, 0);
    EXPECT_EQ(totals.MaxValue_, 99) << "not used in the totals";

    std::int32_t undo = Max;
    EXPECT_NE(StoredRecordBounds::BoundUndoCount(undo), "");
    EXPECT_EQ(undo, 10);

    // Each field is judged on its own: the NaN becomes 0 and 24 becomes 23, while the score of 1e6
    // stands.
    GameRankInfo row(std::nan(""), 1e6, 24, true, {});
    EXPECT_NE(StoredRecordBounds::BoundRankRow(row), "");
    EXPECT_EQ(row.RescueCnt, 0);
    EXPECT_EQ(row.Score, 1e6);
    EXPECT_EQ(row.MaxValue_, 23);
    GameRankInfo fine(3, 100, 23, false, {});
    EXPECT_EQ(StoredRecordBounds::BoundRankRow(fine), "");
}

// Values the game never writes but a file may hold: more counts by kind than kinds, a ranking
// out of order with two rows marked current, a cool-down of 1e30 s.
TEST(StoredRecordBounds, ShapesTheGameNeverWritesAreNormalised) {
    GamePlayInfoS game;
    game.RescueTot_ = 23;
    // There are 23 kinds, so 300 entries are cut to the first 23 in the game record and in the
    // totals alike.
    game.PlayRescueCount_ = std::vector<double>(300, 1.0);
    GamePlayInfoS totals = game;
    EXPECT_NE(StoredRecordBounds::BoundGameRecord(game).find("PlayRescueCount_ holds 300 entries, kept the first 23"),
              std::string::npos);
    EXPECT_EQ(game.PlayRescueCount_->size(), 23u);
    StoredRecordBounds::BoundTotals(totals);
    EXPECT_EQ(totals.PlayRescueCount_->size(), 23u);

    const auto at = [](std::int64_t ticks) { return DateTime{ticks, DateTimeKind::Local}; };
    // By score the order becomes 400, 400, 90, 50, 0. Two rows are marked current, at ticks 5 and
    // 9; the later one, with score 90, keeps its mark and the row with 50 loses it.
    std::vector<GameRankInfo> rows = {{1, 50, 2, true, at(5)},
                                      {2, 0, 0, false, {}},
                                      {3, 400, 6, false, at(1)},
                                      {4, 90, 3, true, at(9)},
                                      {5, 400, 5, false, at(2)}};
    const std::string note = StoredRecordBounds::NormaliseRanking(rows);
    EXPECT_NE(note.find("rows out of order"), std::string::npos) << note;
    EXPECT_NE(note.find("2 rows marked current, kept the one written last (score 90)"), std::string::npos) << note;
    const std::vector<GameRankInfo> expected = {{3, 400, 6, false, at(1)},
                                                {5, 400, 5, false, at(2)},
                                                {4, 90, 3, true, at(9)},
                                                {1, 50, 2, false, at(5)},
                                                {2, 0, 0, false, {}}};
    EXPECT_EQ(rows, expected);
    // A second pass must find nothing to do, otherwise every start would log a correction again.
    EXPECT_EQ(StoredRecordBounds::NormaliseRanking(rows), "") << "an ordered table stands";

    struct Case {
        float stored, kept;
    };
    // The range is 0 to 900 with both ends included: 901 becomes 900, -5 becomes 0, and 12.5 keeps
    // its fraction.
    for (const Case c : {Case{1e30F, 900},
                         {901, 900},
                         {-5, 0},
                         {std::nanf(""), 0},
                         {-INFINITY, 0},
                         {0, 0},
                         {900, 900},
                         {12.5F, 12.5F}}) {
        SCOPED_TRACE(c.stored);
        ADInfoStru timer{2, 900, c.stored, std::nullopt};
        const std::string timerNote = StoredRecordBounds::BoundTimerRow(timer);
        EXPECT_EQ(timer.timeRest_, c.kept);
        // NaN never equals its corrected value 0, so this comparison expects a note for it as
        // well.
        EXPECT_EQ(timerNote.empty(), c.stored == c.kept) << timerNote;
    }
}

TEST(StoredRecordBounds, TheRefillSaturatesAtTheStockLimit) {
    const std::int32_t limit = StoredRecordBounds::ItemStockLimit;
    EXPECT_EQ(StoredRecordBounds::AddToStock(98, 1), 99);
    EXPECT_EQ(StoredRecordBounds::AddToStock(limit, 1), limit);
    // Max + 1 does not fit in 32 bits and signed overflow is undefined, so the sum must not be
    // formed in that type before it is limited. At the other end, Min + 1 is still negative and
    // gives 0.
    EXPECT_EQ(StoredRecordBounds::AddToStock(Max, 1), limit);
    EXPECT_EQ(StoredRecordBounds::AddToStock(Min, 1), 0);
}

} // namespace
