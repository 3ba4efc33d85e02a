#include "state/ClsGameCom.h"

#include "state/ClsData.h"
#include "state/GuardedSave.h"
#include "state/LogMgr.h"

#include <memory>
#include <string>
#include <utility>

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
    // One routine, one line: a second file of the same call that fails too adds none. The
    // reports run on the frame loop only.
    auto logged = std::make_shared<bool>(false);
    return GameFiles().Queued(FileWriteQueue::Game(), [prefix = std::string(logPrefix), logged](const std::string& message) {
        if (!std::exchange(*logged, true)) {
            LogMgr::Write(prefix + message, true, 1);
        }
    });
}
