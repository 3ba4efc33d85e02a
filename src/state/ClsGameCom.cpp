#include "state/ClsGameCom.h"

#include "state/GameState.h"
#include "state/GuardedSave.h"
#include "state/LogMgr.h"
#include "state/SeededGame.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// Transitional: this file's code is not handed the game state yet.
GameState& gameState = GameState::Process();

} // namespace

void ClsGameCom::OnCreate() { ClaimInstance(instance); }

void ClsGameCom::FileGamePlayTotalSave() {
    GuardedSave("ClsGameCom::FileGamePlayTotalSave=",
                [](const SaveFiles& files) { files.WriteGamePlayTotal(gameState.GamePlayTotal); });
}

void ClsGameCom::FilePlaySettingSave() {
    GuardedSave("ClsPlayMenu::FilePlaySettingSave=",
                [](const SaveFiles& files) { files.WritePlaySetting(gameState.PlaySetting); });
}

void ClsGameCom::FileRankSave() {
    GuardedSave("ClsPlay::FileSetGameScoreSave Error=",
                [](const SaveFiles& files) { files.WriteRank(gameState.GameRankCurr); });
}

// A seeded game (the daily game, a replay played back) writes into its scratch folder: the
// player's files stay as the usual game left them.
std::string ClsGameCom::GameFolder() {
    const bool held = SeededGame::Current() && !gameState.G_RootPAthpersistentDataPath.empty();
    return held ? SeededGame::ScratchFolderOf(gameState.G_RootPAthpersistentDataPath)
                : gameState.G_RootPAthpersistentDataPath;
}

SaveFiles ClsGameCom::GameFiles() { return SaveFiles(GameFolder(), SyncWrites); }

SaveFiles ClsGameCom::GameFilesLoggedAs(std::string_view logPrefix) { return GameFiles().LoggedAs(logPrefix); }

GameEndJournal ClsGameCom::GameEnd() { return GameEndJournal(GameFolder(), SyncWrites); }

void ClsGameCom::FinishInterruptedGameEnd() {
    Guarded("ClsGameCom::FinishInterruptedGameEnd=", [] {
        GameEndJournal::Outcome outcome = GameEnd().RecoverOnce();
        if (outcome.totals) {
            gameState.GamePlayTotal = std::move(*outcome.totals);
        }
        if (outcome.ranking) {
            gameState.GameRankCurr = std::move(*outcome.ranking);
        }
    });
}

void ClsGameCom::TakeLeftoverGameEnd() {
    Guarded("ClsGameCom::TakeLeftoverGameEnd=", [] {
        GameEndJournal::TakeLeftoverInto(GameEnd().Leftover(), gameState.GamePlayTotal, gameState.GameRankCurr);
    });
}

void ClsGameCom::AddGameToTotals() {
    const GamePlayInfoS& game = gameState.GamePlayCurr;
    GamePlayInfoS& total = gameState.GamePlayTotal;
    if (game.Score_ > total.Score_) {
        total.Score_ = game.Score_;
    }
    total.RescueTot_ += game.RescueTot_;
    if (game.PlayRescueCount_) {
        // Totals read before any game (no menu yet) have no counts; they start at zero.
        std::vector<double>& counts =
            total.PlayRescueCount_ ? *total.PlayRescueCount_ : total.PlayRescueCount_.emplace();
        if (counts.size() < game.PlayRescueCount_->size()) {
            counts.resize(game.PlayRescueCount_->size(), 0.0);
        }
        for (std::size_t i = 0; i < game.PlayRescueCount_->size(); ++i) {
            counts[i] += (*game.PlayRescueCount_)[i];
        }
    }
}
