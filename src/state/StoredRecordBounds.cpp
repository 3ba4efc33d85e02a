/*
 * Checks stored values field by field, overwrites those out of range and describes the changes in
 * one text. Every public function that takes a record or table makes its own Corrections, passes
 * it through the helpers and returns its text, so nothing is shared between calls. The game record
 * and the totals have the same type and share the score and item helpers, differing in the item
 * limit and in the fields checked.
 */
#include "state/StoredRecordBounds.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

namespace {

// Collects the corrections of one record into one log text.
class Corrections {
public:
    void Clamp(const char* name, std::int32_t& value, std::int32_t low, std::int32_t high) {
        if (value < low || value > high) {
            // The text is built before the assignment below so that it shows the stored value: 7
            // item uses with a limit of 4 log "7 is outside 0..4, kept as 4".
            const std::int32_t bounded = std::clamp(value, low, high);
            Add(std::string(name) + " " + std::to_string(value) + " is outside " + std::to_string(low) + ".." +
                std::to_string(high) + ", kept as " + std::to_string(bounded));
            value = bounded;
        }
    }
    void NotNegative(const char* name, double& value) {
        // NaN is not less than 0, so the finite test has to catch it; infinity becomes 0 too.
        if (!std::isfinite(value) || value < 0) {
            Add(std::string(name) + " " + std::to_string(value) + " is not a count, kept as 0");
            value = 0;
        }
    }
    void Add(const std::string& text) { text_ += (text_.empty() ? "" : "; ") + text; }
    std::string Text() const { return text_; }

private:
    std::string text_;
};

// A coming animal: -1 and 0 mean "not chosen yet" and are drawn when the game goes on.
void BoundComingAnimal(Corrections& out, const char* name, std::int32_t& level) {
    if (level > StoredRecordBounds::TopLevel() || level < -1) {
        out.Add(std::string(name) + " " + std::to_string(level) + " is no animal level of 1.." +
                std::to_string(StoredRecordBounds::TopLevel()) + ", drawn anew");
        // Both -1 and 0 pass the test above unchanged; -5, for example, becomes -1.
        level = -1;
    }
}

void BoundScoresAndCounts(Corrections& out, GamePlayInfoS& record) {
    out.NotNegative("Score_", record.Score_);
    out.NotNegative("RescueTot_", record.RescueTot_);
    // A record without the counts by kind stays without them.
    if (!record.PlayRescueCount_) {
        return;
    }
    const auto kinds = static_cast<std::size_t>(StoredRecordBounds::TopLevel());
    if (record.PlayRescueCount_->size() > kinds) {
        out.Add("PlayRescueCount_ holds " + std::to_string(record.PlayRescueCount_->size()) +
                " entries, kept the first " + std::to_string(kinds));
        // This only shortens: a list with fewer entries than kinds is not padded. Cutting first
        // also keeps dropped entries out of the count of bad ones below.
        record.PlayRescueCount_->resize(kinds);
    }
    // Bad entries are counted to give one text for the whole list: 2, -1, NaN becomes 2, 0, 0 and
    // logs 2 entries.
    int bad = 0;
    for (double& count : *record.PlayRescueCount_) {
        if (!std::isfinite(count) || count < 0) {
            count = 0;
            ++bad;
        }
    }
    if (bad > 0) {
        out.Add("PlayRescueCount_ holds " + std::to_string(bad) + " entries that are no count, kept as 0");
    }
}

// The four item counts: uses left in a game, or the stock in the totals.
void BoundItemCounts(Corrections& out, GamePlayInfoS& record, std::int32_t high) {
    static constexpr const char* Names[] = {"ItemUse1_", "ItemUse2_", "ItemUse3_", "ItemUse4_"};
    for (int item = 1; item <= 4; ++item) {
        // ItemUse counts items from 1 and the names array from 0. It has to yield a reference,
        // since Clamp corrects the field through it.
        out.Clamp(Names[item - 1], ItemUse(record, item), 0, high);
    }
}

} // namespace

std::string StoredRecordBounds::BoundGameRecord(GamePlayInfoS& game) {
    Corrections out;
    BoundScoresAndCounts(out, game);
    out.Clamp("MaxValue_", game.MaxValue_, 0, TopLevel());
    BoundComingAnimal(out, "NextValue1_", game.NextValue1_);
    BoundComingAnimal(out, "NextValue2_", game.NextValue2_);
    BoundItemCounts(out, game, GameItemUses);
    return out.Text();
}

// The highest level and the coming animals are left unchecked here, unlike in BoundGameRecord.
std::string StoredRecordBounds::BoundTotals(GamePlayInfoS& totals) {
    Corrections out;
    BoundScoresAndCounts(out, totals);
    BoundItemCounts(out, totals, ItemStockLimit);
    return out.Text();
}

std::string StoredRecordBounds::BoundRankRow(GameRankInfo& row) {
    Corrections out;
    out.NotNegative("RescueCnt", row.RescueCnt);
    out.NotNegative("Score", row.Score);
    out.Clamp("MaxValue_", row.MaxValue_, 0, TopLevel());
    return out.Text();
}

std::string StoredRecordBounds::BoundUndoCount(std::int32_t& count) {
    Corrections out;
    out.Clamp("undo count", count, 0, UndoSteps);
    return out.Text();
}

std::string StoredRecordBounds::NormaliseRanking(std::vector<GameRankInfo>& rows) {
    Corrections out;
    // A NaN score fails this test and lands among the empty rows, so it never reaches the sort,
    // whose comparison it would break.
    const auto filled = [](const GameRankInfo& row) { return row.Score > 0; };
    const auto byScore = [](const GameRankInfo& a, const GameRankInfo& b) { return a.Score > b.Score; };
    // Scores 0, 50, 0, 80 become 50, 80, 0, 0 here, and the sort of the filled part then gives 80,
    // 50, 0, 0.
    const auto empty = std::stable_partition(rows.begin(), rows.end(), filled);
    if (!std::is_sorted(rows.begin(), empty, byScore) || !std::all_of(rows.begin(), empty, filled) ||
        std::any_of(empty, rows.end(), filled)) {
        out.Add("rows out of order, sorted by score");
    }
    std::stable_sort(rows.begin(), empty, byScore);
    // The end iterator stands for "none found yet". The search must follow the sort, because
    // moving rows would leave the iterator pointing at a different one.
    auto current = rows.end();
    int marked = 0;
    for (auto row = rows.begin(); row != rows.end(); ++row) {
        if (row->CurrPlay) {
            ++marked;
            // The comparison is strict, so of two marked rows with equal ticks the one higher in
            // the table wins.
            if (current == rows.end() || row->WDate.ticks > current->WDate.ticks) {
                current = row;
            }
        }
    }
    // With no mark or a single one the rows stay as they are; a table without a current row is
    // valid.
    if (marked > 1) {
        out.Add(std::to_string(marked) + " rows marked current, kept the one written last (score " +
                std::to_string(static_cast<long long>(current->Score)) + ")");
        for (auto row = rows.begin(); row != rows.end(); ++row) {
            row->CurrPlay = row == current;
        }
    }
    return out.Text();
}

std::string StoredRecordBounds::BoundTimerRow(ADInfoStru& row) {
    Corrections out;
    if (!std::isfinite(row.timeRest_) || row.timeRest_ < 0 || row.timeRest_ > TimerSeconds) {
        // Clamping handles finite values, so 1200 becomes 900 and -3 becomes 0. Infinity and NaN
        // become 0, which leaves no cool-down.
        const float bounded = std::isfinite(row.timeRest_) ? std::clamp(row.timeRest_, 0.0F, TimerSeconds) : 0.0F;
        out.Add("timeRest_ " + std::to_string(row.timeRest_) + " is outside 0.." +
                std::to_string(static_cast<int>(TimerSeconds)) + " s, kept as " + std::to_string(bounded));
        row.timeRest_ = bounded;
    }
    return out.Text();
}

std::int32_t StoredRecordBounds::AddToStock(std::int32_t stock, std::int32_t amount) {
    // The sum is taken in 64 bits because two large 32-bit values could overflow before the clamp.
    // A stock of 9990 plus 20 gives 10010, returned as 9999.
    const std::int64_t sum = static_cast<std::int64_t>(stock) + amount;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, 0, ItemStockLimit));
}
