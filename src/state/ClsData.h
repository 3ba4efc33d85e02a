#pragma once
// The game's fixed sizes and the record types under the names the code has always used. The
// state that changes lives in GameState; the record types have headers of their own
// (state/GamePlayInfoS.h and its neighbours).

#include "state/ADInfoStru.h"
#include "state/GamePlayInfoS.h"
#include "state/GameRankInfo.h"
#include "state/PlaySettingStru.h"
#include "state/SoundSettingStru.h"

#include <cstdint>

class ClsData {
public:
    // The record types, under the names the code has always used.
    using PlaySettingStru = ::PlaySettingStru;
    using SoundSettingStru = ::SoundSettingStru;
    using GamePlayInfoS = ::GamePlayInfoS;
    using GameRankInfo = ::GameRankInfo;
    using ADInfoStru = ::ADInfoStru;

    // The four item counters of a game record by item number: 1 Shake, 2 Up, 3 Down, 4 Exchange.
    // Any other number throws std::out_of_range.
    static constexpr int ItemKinds = GamePlayInfoS::ItemKinds;
    static std::int32_t& ItemUse(GamePlayInfoS& record, int item) { return ::ItemUse(record, item); }
    static std::int32_t ItemUse(const GamePlayInfoS& record, int item) { return ::ItemUse(record, item); }
    // Sets all four counters to `uses`.
    static void SetItemUses(GamePlayInfoS& record, std::int32_t uses) { ::SetItemUses(record, uses); }
    // The board size (the menu sets 5 x 7 for every game) and the number of animal kinds.
    static std::int32_t G_PlayCols;
    static std::int32_t G_PlayRows;
    static constexpr std::int32_t ReAniCnt = 23;
};
