#include "state/ClsGameCom.h"

#include "state/ClsData.h"
#include "state/GuardedSave.h"
#include "state/LogMgr.h"

#include <string>

void ClsGameCom::OnCreate() { ClaimInstance(instance); }

void ClsGameCom::FileGamePlayTotalSave() {
    GuardedSave("ClsGameCom::FileGamePlayTotalSave=",
                [](const SaveFiles& files) { files.WriteGamePlayTotal(ClsData::GamePlayTotal); });
}

void ClsGameCom::FileRankSave() {
    GuardedSave("ClsPlay::FileSetGameScoreSave Error=",
                [](const SaveFiles& files) { files.WriteRank(ClsData::GameRankCurr); });
}

SaveFiles ClsGameCom::GameFiles() { return SaveFiles(ClsData::G_RootPAthpersistentDataPath, SyncWrites); }

SaveFiles ClsGameCom::GameFilesLoggedAs(std::string_view logPrefix) {
    return GameFiles().Queued(FileWriteQueue::Game(), [prefix = std::string(logPrefix)](const std::string& message) {
        LogMgr::Write(prefix + message, true, 1);
    });
}
