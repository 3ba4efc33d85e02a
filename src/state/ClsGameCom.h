#pragma once
// Writes the two files that several scenes share: the totals (GamePlayTotal) and the local
// ranking (GameRankCurr). Both writers only read the global state, so they are static; the
// component form keeps the `instance` that scenes call through.

#include "platform/Component.h"
#include "platform/Handle.h"
#include "state/GameEndJournal.h"
#include "state/SaveFiles.h"

class ClsGameCom : public Component {
public:
    static inline Handle<ClsGameCom> instance;

    // Whether writes are synced to the disk. Always true in the game; the simulator and the
    // benchmarks, which write thousands of games into a temporary folder, switch it off.
    static inline bool SyncWrites = true;

    void OnCreate() override;

    static void FileGamePlayTotalSave();
    static void FileRankSave();

    // The save files of the game's data directory, honouring SyncWrites.
    static SaveFiles GameFiles();
    // The end-of-game journal of the game's data directory, honouring SyncWrites.
    static GameEndJournal GameEnd();

    // Finishes the end of a game that an earlier process committed but did not finish
    // (GameEndJournal), and takes its totals and ranking into memory. The first scene of a process
    // that reads the totals, the ranking or a stored game calls it first; later calls do nothing.
    static void FinishInterruptedGameEnd();
};
