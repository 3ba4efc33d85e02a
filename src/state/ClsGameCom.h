#pragma once
// Writes the two files that several scenes share: the totals (GamePlayTotal) and the local
// ranking (GameRankCurr). Both writers only read the global state, so they are static; the
// component form keeps the `instance` that scenes call through.

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "state/GameEndJournal.h"
#include "state/SaveFiles.h"

#include <string>
#include <string_view>

class ClsGameCom : public Component {
public:
    static inline Handle<ClsGameCom> instance;

    // Whether writes are synced to the disk. Always true in the game; the simulator and the
    // rule benchmarks, which write thousands of games into a temporary folder, switch it off.
    static inline bool SyncWrites = true;

    void OnCreate() override;

    // The play settings file; logged as the menu's routine, whose name it keeps.
    static void FilePlaySettingSave();
    static void FileGamePlayTotalSave();
    static void FileRankSave();
    // Best score, rescued total and counts by kind of the game in progress into GamePlayTotal
    // (memory only; the end of a game stores it through GameEndJournal).
    static void AddGameToTotals();

    // The folder the game's files are read from and written to: the data directory, or the
    // scratch folder of a seeded game (SeededGame).
    static std::string GameFolder();
    // The save files of GameFolder(), honouring SyncWrites.
    static SaveFiles GameFiles();
    // The same for one call of the writing routine whose log prefix is `logPrefix`: writes go
    // through the game's write queue, and the first that fails is logged as "<logPrefix><message>".
    static SaveFiles GameFilesLoggedAs(std::string_view logPrefix);
    // The end-of-game journal of the game's data directory, honouring SyncWrites.
    static GameEndJournal GameEnd();

    // Finishes the end of a game that an earlier process committed but did not finish
    // (GameEndJournal), and takes its totals and ranking into memory. The first scene of a process
    // that reads the totals, the ranking or a stored game calls it first; later calls do nothing.
    static void FinishInterruptedGameEnd();
    // Takes an end that is committed but still unfinished (its recovery failed too) into the
    // totals and the ranking in memory (GameEndJournal::TakeLeftoverInto), so that the next end,
    // which replaces it, carries it on. Called by each end before it adds its own game.
    static void TakeLeftoverGameEnd();
};
