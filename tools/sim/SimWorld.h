#pragma once
// The records a game reads and writes in the simulator's GameState, taken and put back whole, so
// that the model's game and the play screen's game of a --check can run side by side on it.

#include "state/ClsGameCom.h"
#include "state/GameState.h"

#include <string>
#include <vector>

struct SimWorld {
    GamePlayInfoS current;
    GamePlayInfoS totals;
    std::vector<GameRankInfo> ranking;
    std::int32_t undoCount = 10;
    std::string dataPath;
    static SimWorld Take(const GameState& gameState) {
        return {gameState.GamePlayCurr, gameState.GamePlayTotal, gameState.GameRankCurr, gameState.G_UndoCount,
                gameState.G_RootPAthpersistentDataPath};
    }
    void PutBack(GameState& gameState) const {
        gameState.GamePlayCurr = current;
        gameState.GamePlayTotal = totals;
        gameState.GameRankCurr = ranking;
        gameState.G_UndoCount = undoCount;
        ClsGameCom::UseDataFolder(gameState, dataPath);
    }
};
