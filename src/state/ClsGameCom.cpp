/*
 * Connects the game state in memory with its files on disk. GameFiles and GameEnd both get their
 * directory from GameFolder, so a seeded game diverts its saves and its end-of-game journal
 * together. The journal routines bring stored totals and ranking back into memory, while
 * AddGameToTotals changes memory only.
 */
#include "state/ClsGameCom.h"

#include "state/GameState.h"
#include "state/GuardedSave.h"
#include "state/LogMgr.h"
#include "state/SeededGame.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

void ClsGameCom::OnCreate() { ClaimInstance(instance); }

void ClsGameCom::UseDataFolder(GameState& game, std::string folder) {
    // The log gets its copy first, because the move on the next line leaves `folder` without a
    // dependable value.
    LogMgr::SetDataFolder(folder);
    game.G_RootPAthpersistentDataPath = std::move(folder);
}

void ClsGameCom::FileGamePlayTotalSave(const GameState& game) {
    GuardedSave(game, "ClsGameCom::FileGamePlayTotalSave=", [&game](const SaveFiles& files) {
        files.WriteGamePlayTotal(game.GamePlayTotal);
    });
}

void ClsGameCom::FilePlaySettingSave(const GameState& game) {
    GuardedSave(game, "ClsPlayMenu::FilePlaySettingSave=", [&game](const SaveFiles& files) {
        files.WritePlaySetting(game.PlaySetting);
    });
}

void ClsGameCom::FileRankSave(const GameState& game) {
    GuardedSave(game, "ClsPlay::FileSetGameScoreSave Error=", [&game](const SaveFiles& files) {
        files.WriteRank(game.GameRankCurr);
    });
}

// A seeded game (the daily game, a replay played back) writes into its scratch folder: the
// player's files stay as the usual game left them.
std::string ClsGameCom::GameFolder(const GameState& game) {
    // With no data folder set, even a seeded game gets the empty path back; no scratch folder is
    // derived from it.
    const bool held = SeededGame::Current() && !game.G_RootPAthpersistentDataPath.empty();
    return held ? SeededGame::ScratchFolderOf(game.G_RootPAthpersistentDataPath) : game.G_RootPAthpersistentDataPath;
}

SaveFiles ClsGameCom::GameFiles(const GameState& game) { return SaveFiles(GameFolder(game), SyncWrites); }

SaveFiles ClsGameCom::GameFilesLoggedAs(const GameState& game, std::string_view logPrefix) {
    return GameFiles(game).LoggedAs(logPrefix);
}

GameEndJournal ClsGameCom::GameEnd(const GameState& game) { return GameEndJournal(GameFolder(game), SyncWrites); }

void ClsGameCom::FinishInterruptedGameEnd(GameState& game) {
    Guarded("ClsGameCom::FinishInterruptedGameEnd=", [&game] {
        // Only the first recovery in a process does any work. Later calls return an empty outcome,
        // so both checks below fail and the totals and ranking in memory stay untouched.
        GameEndJournal::Outcome outcome = GameEnd(game).RecoverOnce();
        if (outcome.totals) {
            game.GamePlayTotal = std::move(*outcome.totals);
        }
        if (outcome.ranking) {
            game.GameRankCurr = std::move(*outcome.ranking);
        }
    });
}

void ClsGameCom::TakeLeftoverGameEnd(GameState& game) {
    Guarded("ClsGameCom::TakeLeftoverGameEnd=", [&game] {
        GameEndJournal::TakeLeftoverInto(GameEnd(game).Leftover(), game.GamePlayTotal, game.GameRankCurr);
    });
}

void ClsGameCom::AddGameToTotals(GameState& game) {
    const GamePlayInfoS& current = game.GamePlayCurr;
    GamePlayInfoS& total = game.GamePlayTotal;
    // The score is a maximum, while the rescue figures are sums: with a total of 900 and 40
    // rescued, a game of 700 and 12 leaves 900 and 52.
    if (current.Score_ > total.Score_) {
        total.Score_ = current.Score_;
    }
    total.RescueTot_ += current.RescueTot_;
    if (current.PlayRescueCount_) {
        // Totals read before any game (no menu yet) have no counts; they start at zero.
        std::vector<double>& counts =
            total.PlayRescueCount_ ? *total.PlayRescueCount_ : total.PlayRescueCount_.emplace();
        // The list only grows. Three stored counts and five current ones give two new zeros before
        // adding; a longer stored list keeps its tail unchanged.
        if (counts.size() < current.PlayRescueCount_->size()) {
            counts.resize(current.PlayRescueCount_->size(), 0.0);
        }
        for (std::size_t i = 0; i < current.PlayRescueCount_->size(); ++i) {
            counts[i] += (*current.PlayRescueCount_)[i];
        }
    }
}
