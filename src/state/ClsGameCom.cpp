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
