// ClsPlay: entering a game into the local top-10 ranking (GameRanking), which also holds the
// unfinished game.

#include "board/ClsPlay.h"
#include "platform/time/LocalDateTime.h"
#include "rules/GameRanking.h"
#include "state/ClsGameCom.h"
#include "state/GameState.h"
#include "state/Guard.h"

void ClsPlay::GameScoreDataCheck(GameState& gameState, bool isPlayEnd) {
    Guarded("ClsPlay::GameScoreDataCheck Error=", [&gameState, isPlayEnd] {
        if (RankGame(gameState, isPlayEnd)) {
            ClsGameCom::FileRankSave(gameState); // whether or not a row changed
        }
    });
}

bool ClsPlay::RankGame(GameState& gameState, bool isPlayEnd) {
    return GameRanking::Rank(gameState.GameRankCurr, gameState.GamePlayCurr, isPlayEnd, LocalDateTime::Now());
}

bool ClsPlay::GameScoreDataCheckSub(GameState& gameState, bool isPlayEnd) {
    return GameRanking::Enter(gameState.GameRankCurr, gameState.GamePlayCurr, isPlayEnd, LocalDateTime::Now());
}

void ClsPlay::GameScoreDataDown(GameState& gameState, std::int32_t sIdx) {
    GameRanking::MoveDown(gameState.GameRankCurr, sIdx);
}
