/*
 * Passes the click to two shared instances, so both must exist by then.
 */
#include "online/ClsRankLeaderBoardOpen.h"

#include "online/GameGoogleManager.h"
#include "state/ClsSoundManager.h"

void ClsRankLeaderBoardOpen::LeaderBoardOpenClick() {
    GameGoogleManager::instance->ShowLeaderboardUI();
    ClsSoundManager::instance->PlaySound("AClipPop");
}
