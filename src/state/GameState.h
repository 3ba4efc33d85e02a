#pragma once
// The game's state that outlives a scene: settings, the records of the game in progress and of
// all games (with the item stock), the ranking rows, the refill timers, the data folder, the
// services' answers and the version check's result. One object per game, owned by the game core
// (GameCore) and handed down by reference to what reads or writes it; tests, the simulator and
// the benchmarks own one of their own. The data folder is set through ClsGameCom::UseDataFolder,
// which points the error log (LogMgr, process infrastructure) at the same folder. Only VerFlag
// and VerKind are written from the version check's worker thread, so they are atomics;
// everything else belongs to the frame loop.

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

class GameState {
public:
    GameState() = default;
    GameState(const GameState&) = delete;
    GameState& operator=(const GameState&) = delete;

    // One use of an item: lowers its counter in the game in progress and in the stock.
    void SpendItemUse(int item);

    std::int32_t G_UndoCount = 10;
    GamePlayInfoS GamePlayCurr{};
    GamePlayInfoS GamePlayTotal{};
    std::vector<GameRankInfo> GameRankCurr = std::vector<GameRankInfo>(10);
    std::vector<ADInfoStru> ADInfo = std::vector<ADInfoStru>(5);
    PlaySettingStru PlaySetting{.FirstGame = true};
    SoundSettingStru SoundSetting{};
    std::string G_RootPAthpersistentDataPath;
    std::vector<std::string> G_Lang_S;
    float G_ScreenW = 1440;
    float G_ScreenH = 2560;
    double G_Top_score = 0;
    double G_leaderboard_score = 0;
    std::string G_UserID;
    std::string G_msg;
    CloudOperation G_CloudFlag = CloudOperation::None;
    CloudOutcome G_CloudFlagSub = CloudOutcome::Idle;
    std::atomic<bool> VerFlag{true};
    std::atomic<std::int32_t> VerKind{0};
};
