#pragma once
// Process-wide game state: every member is static, set once at start and kept across scene
// changes. Read and write it directly from the frame loop; only VerFlag and VerKind are written
// from the version check's worker thread, so they are atomics. The record types have headers of
// their own (state/GamePlayInfoS.h and its neighbours), which the codec and the rules include.

#include "state/ADInfoStru.h"
#include "state/CloudFlags.h"
#include "state/GamePlayInfoS.h"
#include "state/GameRankInfo.h"
#include "state/PlaySettingStru.h"
#include "state/SoundSettingStru.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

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
    // One use of an item: lowers its counter in the game in progress and in the stock.
    static void SpendItemUse(int item);

    static std::int32_t G_PlayCols;
    static std::int32_t G_PlayRows;
    static std::int32_t ReAniCnt;
    static std::int32_t G_UndoCount;
    static GamePlayInfoS GamePlayCurr;
    static GamePlayInfoS GamePlayTotal;
    static std::vector<GameRankInfo> GameRankCurr;
    static std::vector<ADInfoStru> ADInfo;
    static PlaySettingStru PlaySetting;
    static SoundSettingStru SoundSetting;
    static std::string G_RootPAthpersistentDataPath;
    static std::vector<std::string> G_Lang_S;
    static float G_ScreenW;
    static float G_ScreenH;
    static double G_Top_score;
    static double G_leaderboard_score;
    static std::string G_UserID;
    static std::string G_msg;
    static CloudOperation G_CloudFlag;
    static CloudOutcome G_CloudFlagSub;
    static std::atomic<bool> VerFlag;
    static std::atomic<std::int32_t> VerKind;
    static bool IsShowDebug;
    static std::int32_t G_LogLevel;

    // Puts every member back to its start-of-process value (tests start each case from here).
    static void ResetToInitialValues();
};
