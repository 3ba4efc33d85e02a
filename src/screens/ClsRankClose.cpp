/*
 * Hides the ranking popup when its close handler is clicked and then plays the closing sound.
 */
#include "screens/ClsRankClose.h"

#include "state/ClsSoundManager.h"
#include "state/Guard.h"

void ClsRankClose::PopRankingCloseClick() {
    Guarded("ClsRankClose::PopRankingCloseClick Error=", [this] {
        PopUPRanking->SetShown(false);
        ClsSoundManager::instance->PlaySound("AClipClose");
    });
}
