#include "state/ClsGameCom.h"

#include "state/ClsData.h"
#include "state/GuardedSave.h"
#include "state/LogMgr.h"
#include "state/SeededGame.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

void ClsGameCom::OnCreate() { ClaimInstance(instance); }

void ClsGameCom::FileGamePlayTotalSave() {
    GuardedSave("ClsGameCom::FileGamePlayTotalSave=",
                [](const SaveFiles& files) { files.WriteGamePlayTotal(ClsData::GamePlayTotal); });
}

void ClsGameCom::FilePlaySettingSave() {
    GuardedSave("ClsPlayMenu::FilePlaySettingSave=",
                [](const SaveFiles& files) { files.WritePlaySetting(ClsData::PlaySetting); });
}

void ClsGameCom::FileRankSave() {
    GuardedSave("ClsPlay::FileSetGameScoreSave Error=",
                [](const SaveFiles& files) { files.WriteRank(ClsData::GameRankCurr); });
}

// A seeded game (the daily game, a replay played back) writes into its scratch folder: the
// player's files stay as the usual game left them.
std::string ClsGameCom::GameFolder() {
    const bool held = SeededGame::Current() && !ClsData::G_RootPAthpersistentDataPath.empty();
    return held ? SeededGame::ScratchFolderOf(ClsData::G_RootPAthpersistentDataPath)
                : ClsData::G_RootPAthpersistentDataPath;
}

SaveFiles ClsGameCom::GameFiles() { return SaveFiles(GameFolder(), SyncWrites); }

SaveFiles ClsGameCom::GameFilesLoggedAs(std::string_view logPrefix) {
    // One routine, one line: a second file of the same call that fails too adds none. The
    // reports run on the frame loop only.
    auto logged = std::make_shared<bool>(false);
    return GameFiles().Queued(FileWriteQueue::Game(),
                              [prefix = std::string(logPrefix), logged](const std::string& message) {
                                  if (!std::exchange(*logged, true)) {
                                      LogMgr::Write(prefix + message, true, 1);
                                  }
                              });
}

GameEndJournal ClsGameCom::GameEnd() { return GameEndJournal(GameFolder(), SyncWrites); }

void ClsGameCom::FinishInterruptedGameEnd() {
    Guarded("ClsGameCom::FinishInterruptedGameEnd=", [] {
        GameEndJournal::Outcome outcome = GameEnd().RecoverOnce();
        if (outcome.totals) {
            ClsData::GamePlayTotal = std::move(*outcome.totals);
        }
        if (outcome.ranking) {
            ClsData::GameRankCurr = std::move(*outcome.ranking);
        }
    });
}

void ClsGameCom::TakeLeftoverGameEnd() {
    Guarded("ClsGameCom::TakeLeftoverGameEnd=", [] {
        GameEndJournal::TakeLeftoverInto(GameEnd().Leftover(), ClsData::GamePlayTotal, ClsData::GameRankCurr);
    });
}

void ClsGameCom::AddGameToTotals() {
    const GamePlayInfoS& game = ClsData::GamePlayCurr;
    GamePlayInfoS& total = ClsData::GamePlayTotal;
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
