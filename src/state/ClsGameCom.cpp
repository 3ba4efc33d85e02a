#include "state/ClsGameCom.h"

#include "state/ClsData.h"
#include "state/Guard.h"

void ClsGameCom::OnCreate() { ClaimInstance(instance); }

void ClsGameCom::FileGamePlayTotalSave() {
    Guarded("ClsGameCom::FileGamePlayTotalSave=",
            [] { GameFiles().WriteGamePlayTotal(ClsData::GamePlayTotal); });
}

void ClsGameCom::FileRankSave() {
    Guarded("ClsPlay::FileSetGameScoreSave Error=", [] { GameFiles().WriteRank(ClsData::GameRankCurr); });
}

SaveFiles ClsGameCom::GameFiles() { return SaveFiles(ClsData::G_RootPAthpersistentDataPath, SyncWrites); }

GameEndJournal ClsGameCom::GameEnd() { return GameEndJournal(ClsData::G_RootPAthpersistentDataPath, SyncWrites); }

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
