#pragma once
// Process-wide game state: every member is static, set once at start and kept across scene
// changes. Read and write it directly from the frame loop; only VerFlag and VerKind are written
// from the version check's worker thread, so they are atomics. Each saved record lists its
// fields once, in stored order, in Fields() (see RecordField).

#include "platform/time/DateTime.h"
#include "state/CloudFlags.h"
#include "state/RecordField.h"

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class ClsData {
public:
    struct PlaySettingStru {
        bool FirstGame = false;
        bool TestMode = false;
        bool IsGameCompleted = false;
        bool IsTutorialMode = false;
        bool IsUseTurningFource = false;
        std::int32_t LangSelect = 0;
        std::int32_t JoyPos = 0;
        friend bool operator==(const PlaySettingStru&, const PlaySettingStru&) = default;

        static constexpr auto Fields() {
            using R = PlaySettingStru;
            return std::tuple(Field("FirstGame", &R::FirstGame), Field("TestMode", &R::TestMode),
                              Field("IsGameCompleted", &R::IsGameCompleted),
                              Field("IsTutorialMode", &R::IsTutorialMode),
                              Field("IsUseTurningFource", &R::IsUseTurningFource), Field("LangSelect", &R::LangSelect),
                              Field("JoyPos", &R::JoyPos));
        }
    };

    struct SoundSettingStru {
        bool SoundEffect = false;
        bool BgmEffect = false;
        float SoundVolume = 0;
        float BgmVolume = 0;
        std::int32_t GameSpeed = 0;
        friend bool operator==(const SoundSettingStru&, const SoundSettingStru&) = default;

        static constexpr auto Fields() {
            using R = SoundSettingStru;
            return std::tuple(Field("SoundEffect", &R::SoundEffect), Field("BgmEffect", &R::BgmEffect),
                              Field("SoundVolume", &R::SoundVolume), Field("BgmVolume", &R::BgmVolume),
                              Field("GameSpeed", &R::GameSpeed));
        }
    };

    // Two roles: GamePlayCurr (the game in progress) and GamePlayTotal (totals of all games).
    struct GamePlayInfoS {
        double Score_ = 0;
        double RescueTot_ = 0;
        std::int32_t MaxValue_ = 0;
        std::int32_t NextValue1_ = 0;
        std::int32_t NextValue2_ = 0;
        std::int32_t ItemUse1_ = 0;
        std::int32_t ItemUse2_ = 0;
        std::int32_t ItemUse3_ = 0;
        std::int32_t ItemUse4_ = 0;
        std::optional<std::vector<double>> PlayRescueCount_; // absent until a game sets it
        friend bool operator==(const GamePlayInfoS&, const GamePlayInfoS&) = default;

        static constexpr auto Fields() {
            using R = GamePlayInfoS;
            return std::tuple(Field("Score_", &R::Score_), Field("RescueTot_", &R::RescueTot_),
                              Field("MaxValue_", &R::MaxValue_), Field("NextValue1_", &R::NextValue1_),
                              Field("NextValue2_", &R::NextValue2_), Field("ItemUse1_", &R::ItemUse1_),
                              Field("ItemUse2_", &R::ItemUse2_), Field("ItemUse3_", &R::ItemUse3_),
                              Field("ItemUse4_", &R::ItemUse4_), Field("PlayRescueCount_", &R::PlayRescueCount_));
        }
    };

    struct GameRankInfo {
        double RescueCnt = 0;
        double Score = 0;
        std::int32_t MaxValue_ = 0;
        bool CurrPlay = false;
        DateTime WDate;

        GameRankInfo() = default;
        GameRankInfo(double rescueCnt, double score, std::int32_t maxValue, bool currPlay, DateTime wDate)
            : RescueCnt(rescueCnt), Score(score), MaxValue_(maxValue), CurrPlay(currPlay), WDate(wDate) {}
        friend bool operator==(const GameRankInfo&, const GameRankInfo&) = default;

        static constexpr auto Fields() {
            using R = GameRankInfo;
            return std::tuple(Field("RescueCnt", &R::RescueCnt), Field("Score", &R::Score),
                              Field("MaxValue_", &R::MaxValue_), Field("CurrPlay", &R::CurrPlay),
                              Field("WDate", &R::WDate));
        }
    };

    struct ADInfoStru {
        std::int32_t Kind_ = 0;
        float timeStd_ = 0;
        float timeRest_ = 0;
        std::optional<std::string> SDate; // absent until the timers are first saved
        friend bool operator==(const ADInfoStru&, const ADInfoStru&) = default;

        static constexpr auto Fields() {
            using R = ADInfoStru;
            return std::tuple(Field("Kind_", &R::Kind_), Field("timeStd_", &R::timeStd_),
                              Field("timeRest_", &R::timeRest_), Field("SDate", &R::SDate));
        }
    };

    // The four item counters of a game record by item number: 1 Shake, 2 Up, 3 Down, 4 Exchange.
    // Any other number throws std::out_of_range.
    static constexpr int ItemKinds = 4;
    static std::int32_t& ItemUse(GamePlayInfoS& record, int item);
    static std::int32_t ItemUse(const GamePlayInfoS& record, int item);
    // Sets all four counters to `uses`.
    static void SetItemUses(GamePlayInfoS& record, std::int32_t uses);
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
