#include "state/ClsData.h"

void ClsData::ResetToInitialValues() {
    G_PlayCols = 5;
    G_PlayRows = 7;
    ReAniCnt = 23;
    G_UndoCount = 10;
    GamePlayCurr = {};
    GamePlayTotal = {};
    GameRankCurr = std::vector<GameRankInfo>(10);
    ADInfo = std::vector<ADInfoStru>(5);
    PlaySetting = {.FirstGame = true};
    SoundSetting = {};
    G_RootPAthpersistentDataPath.clear();
    G_Lang_S.clear();
    G_ScreenW = 1440;
    G_ScreenH = 2560;
    G_Top_score = 0;
    G_leaderboard_score = 0;
    G_UserID.clear();
    G_msg.clear();
    G_CloudFlag = 0;
    G_CloudFlagSub = 0;
    VerFlag = true;
    VerKind = 0;
    IsShowDebug = true;
    G_LogLevel = 3;
}
