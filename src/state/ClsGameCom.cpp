#include "state/ClsGameCom.h"

#include "state/ClsData.h"
#include "state/Guard.h"

#include <vector>

void ClsGameCom::OnCreate() { ClaimInstance(instance); }

void ClsGameCom::FileGamePlayTotalSave() {
    Guarded("ClsGameCom::FileGamePlayTotalSave=",
            [] { GameFiles().WriteGamePlayTotal(ClsData::GamePlayTotal); });
}

void ClsGameCom::FilePlaySettingSave() {
    Guarded("ClsPlayMenu::FilePlaySettingSave=", [] { SaveFiles::OfGame().WritePlaySetting(ClsData::PlaySetting); });
}

void ClsGameCom::FileRankSave() {
    Guarded("ClsPlay::FileSetGameScoreSave Error=", [] { GameFiles().WriteRank(ClsData::GameRankCurr); });
}

SaveFiles ClsGameCom::GameFiles() { return SaveFiles(ClsData::G_RootPAthpersistentDataPath, SyncWrites); }

void ClsGameCom::CurrAddTotal() {
    Guarded("ClsPlayObj::CurrAddTotal error=", [] {
        const ClsData::GamePlayInfoS& game = ClsData::GamePlayCurr;
        ClsData::GamePlayInfoS& total = ClsData::GamePlayTotal;
        if (game.Score_ > total.Score_) {
            total.Score_ = game.Score_;
        }
        total.RescueTot_ += game.RescueTot_;
        if (game.PlayRescueCount_) {
            // Totals read before any game (no menu yet) have no counts; they start at zero.
            std::vector<double>& counts = total.PlayRescueCount_ ? *total.PlayRescueCount_
                                                                 : total.PlayRescueCount_.emplace();
            if (counts.size() < game.PlayRescueCount_->size()) {
                counts.resize(game.PlayRescueCount_->size(), 0.0);
            }
            for (std::size_t i = 0; i < game.PlayRescueCount_->size(); ++i) {
                counts[i] += (*game.PlayRescueCount_)[i];
            }
        }
        FileGamePlayTotalSave();
    });
}
