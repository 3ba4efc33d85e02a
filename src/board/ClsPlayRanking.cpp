// ClsPlay: entering a game into the local top-10 ranking (GameRanking), which also holds the
// unfinished game.

#include "board/ClsPlay.h"
#include "platform/time/LocalDateTime.h"
#include "rules/GameRanking.h"
#include "state/ClsGameCom.h"
#include "state/GameState.h"
#include "state/Guard.h"

namespace {

// Transitional: this file's code is not handed the game state yet.
GameState& gameState = GameState::Process();

} // namespace

void ClsPlay::GameScoreDataCheck(bool isPlayEnd) {
    Guarded("ClsPlay::GameScoreDataCheck Error=", [isPlayEnd] {
        if (RankGame(isPlayEnd)) {
            ClsGameCom::FileRankSave(); // whether or not a row changed
        }
    });
}

bool ClsPlay::RankGame(bool isPlayEnd) {
    return GameRanking::Rank(gameState.GameRankCurr, gameState.GamePlayCurr, isPlayEnd, LocalDateTime::Now());
}

bool ClsPlay::GameScoreDataCheckSub(bool isPlayEnd) {
    return GameRanking::Enter(gameState.GameRankCurr, gameState.GamePlayCurr, isPlayEnd, LocalDateTime::Now());
}

void ClsPlay::GameScoreDataDown(std::int32_t sIdx) { GameRanking::MoveDown(gameState.GameRankCurr, sIdx); }
