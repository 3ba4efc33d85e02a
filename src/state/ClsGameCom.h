#pragma once
// Writes the files that several scenes share: the settings, the totals (GamePlayTotal) and the
// local ranking (GameRankCurr), and finds the folder a game writes to. Each routine works on the
// game state it is given, so they are static; the component form keeps the `instance` that
// scenes call through.

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "state/GameEndJournal.h"
#include "state/SaveFiles.h"

#include <string>
#include <string_view>

class GameState;

class ClsGameCom : public Component {
public:
    static inline Handle<ClsGameCom> instance;

    // Whether writes are synced to the disk. Always true in the game; the simulator and the
    // rule benchmarks, which write thousands of games into a temporary folder, switch it off.
    static inline bool SyncWrites = true;

    void OnCreate() override;

    // Sets the game's data folder and the log's to `folder`: the one place both are set, so
    // that the error log stays beside the game's files.
    static void UseDataFolder(GameState& game, std::string folder);

    // The play settings file; logged as the menu's routine, whose name it keeps.
    static void FilePlaySettingSave(const GameState& game);
    static void FileGamePlayTotalSave(const GameState& game);
    static void FileRankSave(const GameState& game);
    // Best score, rescued total and counts by kind of the game in progress into GamePlayTotal
    // (memory only; the end of a game stores it through GameEndJournal).
    static void AddGameToTotals(GameState& game);

    // The folder the game's files are read from and written to: the data directory, or the
    // scratch folder of a seeded game (SeededGame).
    static std::string GameFolder(const GameState& game);
    // The save files of GameFolder(), honouring SyncWrites.
    static SaveFiles GameFiles(const GameState& game);
    // The same for one call of the writing routine whose log prefix is `logPrefix`: writes go
    // through the game's write queue, and the first that fails is logged as "<logPrefix><message>".
    static SaveFiles GameFilesLoggedAs(const GameState& game, std::string_view logPrefix);
    // The end-of-game journal of the game's data directory, honouring SyncWrites.
    static GameEndJournal GameEnd(const GameState& game);

    // Finishes the end of a game that an earlier process committed but did not finish
    // (GameEndJournal), and takes its totals and ranking into memory. The first scene of a process
    // that reads the totals, the ranking or a stored game calls it first; later calls do nothing.
    static void FinishInterruptedGameEnd(GameState& game);
    // Takes an end that is committed but still unfinished (its recovery failed too) into the
    // totals and the ranking in memory (GameEndJournal::TakeLeftoverInto), so that the next end,
    // which replaces it, carries it on. Called by each end before it adds its own game.
    static void TakeLeftoverGameEnd(GameState& game);
};
