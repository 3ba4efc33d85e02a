/*
 * Turns menu button presses into calls on the scene's shared component instances. Most handlers
 * let the menu controller act first and play the sound after it, inside Guarded. The cloud
 * handlers instead pass their progress through two flags in gameState, set when a popup opens and
 * cleared when it is hidden.
 */
#include "screens/ClsMenuClick.h"

#include "online/CloudSave.h"
#include "online/GameGoogleManager.h"
#include "platform/engine/Engine.h"
#include "refill/ClsADMgr.h"
#include "screens/ClsPlayMenu.h"
#include "screens/ClsRankMgr.h"
#include "state/ClsSoundManager.h"
#include "state/GameState.h"
#include "state/Guard.h"
#include "state/SceneNames.h"

namespace {
void Play(const char* clip) { ClsSoundManager::instance->PlaySound(clip); }
} // namespace

void ClsMenuClick::BtnPlayStartClick() {
    Guarded("ClsMenuClick::BtnPlayStartClick Error=", [] {
        // The sound comes second, so an exception from the menu controller leaves the click
        // silent.
        ClsPlayMenu::instance->GamePlayClick5();
        Play("AClipBtn");
    });
}

void ClsMenuClick::BtnDailyGameClick() {
    Guarded("ClsMenuClick::BtnDailyGameClick Error=", [] {
        ClsPlayMenu::instance->DailyGameClick();
        Play("AClipBtn");
    });
}

void ClsMenuClick::BtnSettingClick() {
    Guarded("ClsMenuClick::BtnSettingClick Error=", [] {
        ClsPlayMenu::instance->PopupSettingOpenClick();
        Play("AClipPop");
    });
}

void ClsMenuClick::BtnRankingClick() {
    Guarded("ClsMenuClick::BtnRankingClick Error=", [this] {
        ClsPlayMenu::instance->PopupRankingOpenClick();
        ClsRankMgr::instance->RankReset();
        Play("AClipPop");
        // Comes last, so the popup is open and its list reset before the online calls; an
        // exception from them undoes neither.
        RankingLeaderboardCalls();
    });
}

void ClsMenuClick::RankingLeaderboardCalls() {
    GameGoogleManager::instance->checkLogon();
    // Zero or less is taken as a score not yet known; a positive one is not loaded again, though
    // the report below is made on each press.
    if (gameState.G_leaderboard_score <= 0) {
        GameGoogleManager::instance->LoadLeaderBoardScore();
    }
    GameGoogleManager::instance->ReportLeaderBoardScore();
}

void ClsMenuClick::BtnShopPopupClick() {
    Guarded("ClsMenuClick::BtnShopPopupClick Error=", [] {
        ClsADMgr::instance->SetAD1();
        ClsPlayMenu::instance->BtnShopPopupClick();
        Play("AClipPop");
        ClsADMgr::instance->SetAD2();
    });
}

void ClsMenuClick::BtnQuitPopupClick() {
    Guarded("ClsMenuClick::BtnQuitPopupClick Error=", [] {
        ClsPlayMenu::instance->BtnQuitPopupClick();
        Play("AClipPop");
    });
}

void ClsMenuClick::BtnQuitClick() {
    Guarded("ClsMenuClick::BtnQuitClick Error=", [this] { GetEngine().Environment().RequestQuit(); });
}

void ClsMenuClick::PopUpCloseClick() {
    Guarded("ClsMenuClick::PopUpCloseClick Error=", [] {
        ClsPlayMenu::instance->PopUpCloseClick();
        Play("AClipClose");
    });
}

// Runs outside Guarded, so an exception reaches the caller and skips the remaining steps. Both
// files are written before the popup closes.
void ClsMenuClick::BtnSaveSetting() {
    Play("AClipClose");
    ClsPlayMenu::FilePlaySettingSave(gameState);
    ClsPlayMenu::FileSoundSettingSave(gameState);
    ClsPlayMenu::instance->PopUpCloseClick();
    ClsSoundManager::instance->StartMusic(0);
    // The texts on the menu follow at once (not only at the next menu start).
    ClsPlayMenu::instance->ShowLanguage();
}

void ClsMenuClick::SaveToCloudPopupShow() {
    // The flags are set before the popup is shown, and CloudPopupHide later reads them to tell a
    // finished load from other endings.
    gameState.G_CloudFlag = CloudOperation::Save;
    gameState.G_CloudFlagSub = CloudOutcome::Confirming;
    CloudSave::instance->SaveToCloudPopupShow();
}

void ClsMenuClick::LoadFromCloudPopupShow() {
    gameState.G_CloudFlag = CloudOperation::Load;
    gameState.G_CloudFlagSub = CloudOutcome::Confirming;
    CloudSave::instance->LoadFromCloudPopupShow();
}

void ClsMenuClick::CloudPopupHide() {
    // A finished cloud load reloads the menu so that every label shows the loaded data.
    if (gameState.G_CloudFlag == CloudOperation::Load && gameState.G_CloudFlagSub == CloudOutcome::Succeeded) {
        // The handler does not return here: the top score, the flags and the popup are still dealt
        // with below.
        GetEngine().LoadScene(SceneNames::Menu);
    }
    ClsPlayMenu::instance->SetMenuTopScore();
    // Cleared only after the test above; otherwise a successful load would no longer be recognised
    // and the menu not reloaded.
    gameState.G_CloudFlag = CloudOperation::None;
    gameState.G_CloudFlagSub = CloudOutcome::Idle;
    // The same hide call ends both the save and the load popup.
    CloudSave::instance->SaveToCloudPopupHide();
}

void ClsMenuClick::CloudStart() { CloudSave::instance->CloudStart(); }
