#include "state/ClsData.h"

std::int32_t ClsData::G_PlayCols = 5;
std::int32_t ClsData::G_PlayRows = 7;
std::int32_t ClsData::ReAniCnt = 23;
std::int32_t ClsData::G_UndoCount = 10;
ClsData::GamePlayInfoS ClsData::GamePlayCurr{};
ClsData::GamePlayInfoS ClsData::GamePlayTotal{};
std::vector<ClsData::GameRankInfo> ClsData::GameRankCurr(10);
std::vector<ClsData::ADInfoStru> ClsData::ADInfo(5);
ClsData::PlaySettingStru ClsData::PlaySetting{.FirstGame = true};
ClsData::SoundSettingStru ClsData::SoundSetting{};
std::string ClsData::G_RootPAthpersistentDataPath;
std::vector<std::string> ClsData::G_Lang_S;
float ClsData::G_ScreenW = 1440;
float ClsData::G_ScreenH = 2560;
double ClsData::G_Top_score = 0;
double ClsData::G_leaderboard_score = 0;
std::string ClsData::G_UserID;
std::string ClsData::G_msg;
CloudOperation ClsData::G_CloudFlag = CloudOperation::None;
CloudOutcome ClsData::G_CloudFlagSub = CloudOutcome::Idle;
std::atomic<bool> ClsData::VerFlag{true};
std::atomic<std::int32_t> ClsData::VerKind{0};
bool ClsData::IsShowDebug = true;
std::int32_t ClsData::G_LogLevel = 3;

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
    G_CloudFlag = CloudOperation::None;
    G_CloudFlagSub = CloudOutcome::Idle;
    VerFlag = true;
    VerKind = 0;
    IsShowDebug = true;
    G_LogLevel = 3;
}

void ClsData::SpendItemUse(int item) {
    ItemUse(GamePlayCurr, item) -= 1;
    ItemUse(GamePlayTotal, item) -= 1;
}
