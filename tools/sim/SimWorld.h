#pragma once
// The process-wide records a game reads and writes (GameState), taken and put back whole, so that
// the model's game and the play screen's game of a --check can run side by side in one process.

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
    // Transitional: the process's game state, until the simulator is handed one.
    static inline GameState& gameState = GameState::Process();

    static SimWorld Take() {
        return {gameState.GamePlayCurr, gameState.GamePlayTotal, gameState.GameRankCurr, gameState.G_UndoCount,
                gameState.G_RootPAthpersistentDataPath};
    }
    void PutBack() const {
        gameState.GamePlayCurr = current;
        gameState.GamePlayTotal = totals;
        gameState.GameRankCurr = ranking;
        gameState.G_UndoCount = undoCount;
        ClsGameCom::UseDataFolder(gameState, dataPath);
    }
};
