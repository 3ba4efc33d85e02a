#pragma once
// Brings a record that comes from outside the running game (a save file, a cloud load) into the
// ranges the game works with, before anything uses it: the rules index by animal level, count
// items down and add refills, and a stored value outside those ranges would be played, stored
// again and refused later, or overflow. Each Bound function corrects the record in place and
// returns what it corrected as one text for the caller's log line; empty when all was in range.

#include "state/ClsData.h"

#include <cstdint>
#include <string>
#include <vector>

class StoredRecordBounds {
public:
    // Stock of one item in the totals; the refill stops adding there.
    static constexpr std::int32_t ItemStockLimit = 9999;
    // Uses of one item within one game.
    static constexpr std::int32_t GameItemUses = 4;
    static constexpr std::int32_t UndoSteps = 10;

    // The game in progress (GamePlayCurr): coming animals outside 1..top level are drawn anew
    // (they become -1), the highest level is kept within 0..top level, the item uses within
    // 0..4, scores and counts finite and not negative, and the counts by kind no more than the
    // kinds (the entries past them are no animal's and are dropped).
    static std::string BoundGameRecord(GamePlayInfoS& game);
    // The totals (GamePlayTotal): the item stock within 0..ItemStockLimit, scores and counts
    // finite and not negative.
    static std::string BoundTotals(GamePlayInfoS& totals);
    // One ranking row: highest level within 0..top level, score and rescued count finite and not
    // negative.
    static std::string BoundRankRow(GameRankInfo& row);
    static std::string BoundUndoCount(std::int32_t& count);
    // The ranking table: filled rows first by falling score (equal scores keep their order),
    // empty rows (score 0) after them, and at most one row marked current, the one written last.
    static std::string NormaliseRanking(std::vector<GameRankInfo>& rows);
    // One refill timer: the remaining cool-down within 0..TimerSeconds (a finite number).
    static std::string BoundTimerRow(ADInfoStru& row);

    // The longest cool-down of a refill panel.
    static constexpr float TimerSeconds = 900;

    // `stock` + `amount`, never past ItemStockLimit (nor below 0).
    static std::int32_t AddToStock(std::int32_t stock, std::int32_t amount);

    // The highest animal level (the number of animal kinds).
    static std::int32_t TopLevel() { return ClsData::ReAniCnt; }
};
