// ClsPlay: entering a game into the local top-10 ranking (GameRanking), which also holds the
// unfinished game.

#include "board/ClsPlay.h"
#include "platform/time/LocalDateTime.h"
#include "rules/GameRanking.h"
#include "state/ClsData.h"
#include "state/ClsGameCom.h"
#include "state/Guard.h"

void ClsPlay::GameScoreDataCheck(bool isPlayEnd) {
    Guarded("ClsPlay::GameScoreDataCheck Error=", [isPlayEnd] {
        if (RankGame(isPlayEnd)) {
            ClsGameCom::FileRankSave(); // whether or not a row changed
        }
    });
}

bool ClsPlay::RankGame(bool isPlayEnd) {
    return GameRanking::Rank(ClsData::GameRankCurr, ClsData::GamePlayCurr, isPlayEnd, LocalDateTime::Now());
}

bool ClsPlay::GameScoreDataCheckSub(bool isPlayEnd) {
    return GameRanking::Enter(ClsData::GameRankCurr, ClsData::GamePlayCurr, isPlayEnd, LocalDateTime::Now());
}

void ClsPlay::GameScoreDataDown(std::int32_t sIdx) { GameRanking::MoveDown(ClsData::GameRankCurr, sIdx); }
