#pragma once
// The process-wide records a game reads and writes (GameState), taken and put back whole, so that
// the model's game and the play screen's game of a --check can run side by side in one process.

#include "state/ClsData.h"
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
        return {ClsData::GamePlayCurr, ClsData::GamePlayTotal, ClsData::GameRankCurr, ClsData::G_UndoCount,
                ClsData::G_RootPAthpersistentDataPath};
    }
    void PutBack() const {
        ClsData::GamePlayCurr = current;
        ClsData::GamePlayTotal = totals;
        ClsData::GameRankCurr = ranking;
        ClsData::G_UndoCount = undoCount;
        ClsData::G_RootPAthpersistentDataPath = dataPath;
    }
};
