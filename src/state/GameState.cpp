#include "state/GameState.h"

GameState& GameState::Process() {
    static GameState process;
    return process;
}

void GameState::StartFresh() {
    GameState& s = Process();
    const GameState fresh;
    s.G_UndoCount = fresh.G_UndoCount;
    s.GamePlayCurr = fresh.GamePlayCurr;
    s.GamePlayTotal = fresh.GamePlayTotal;
    s.GameRankCurr = fresh.GameRankCurr;
    s.ADInfo = fresh.ADInfo;
    s.PlaySetting = fresh.PlaySetting;
    s.SoundSetting = fresh.SoundSetting;
    s.G_RootPAthpersistentDataPath = fresh.G_RootPAthpersistentDataPath;
    s.G_Lang_S = fresh.G_Lang_S;
    s.G_ScreenW = fresh.G_ScreenW;
    s.G_ScreenH = fresh.G_ScreenH;
    s.G_Top_score = fresh.G_Top_score;
    s.G_leaderboard_score = fresh.G_leaderboard_score;
    s.G_UserID = fresh.G_UserID;
    s.G_msg = fresh.G_msg;
    s.G_CloudFlag = fresh.G_CloudFlag;
    s.G_CloudFlagSub = fresh.G_CloudFlagSub;
    s.VerFlag = fresh.VerFlag.load();
    s.VerKind = fresh.VerKind.load();
}

void GameState::SpendItemUse(int item) {
    ItemUse(GamePlayCurr, item) -= 1;
    ItemUse(GamePlayTotal, item) -= 1;
}
