#include "items/ClsItemPopupMgr.h"

#include "board/ClsPlay.h"
#include "state/Guard.h"

void ClsItemPopupMgr::OnCreate() { ClaimInstance(instance); }

void ClsItemPopupMgr::Start() {
    if (auto* popup = PanBonusPopUP.TryGet()) {
        popup->SetShown(false);
    }
}

// Filled in with the play screen.
void ClsItemPopupMgr::BonusOpenShakeClick() {}
// Filled in with the play screen.
void ClsItemPopupMgr::BonusOpenUpClick() {}
// Filled in with the play screen.
void ClsItemPopupMgr::BonusOpenDownClick() {}
// Filled in with the play screen.
void ClsItemPopupMgr::BonusOpenExchClick() {}
// Filled in with the play screen.
void ClsItemPopupMgr::BonusOpenShakeOKClick() {}

void ClsItemPopupMgr::BonusPopUpCloseClick() {
    Guarded("ClsItemPopupMgr::BonusPopUpCloseClick Error=", [this] {
        ClsPlay& play = *ClsPlay::instance;
        if (play.PlayState_ == ClsPlay::PlayState::Bonus4) {
            play.ExchCellDataCancel();
        }
        play.PlayState_ = ClsPlay::PlayState::IsPlay;
        if (auto* popup = PanBonusPopUP.TryGet()) {
            popup->SetShown(false);
        }
    });
}
