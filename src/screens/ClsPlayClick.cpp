#include "screens/ClsPlayClick.h"

#include "app/GameScenes.h"
#include "board/ClsPlay.h"
#include "items/ClsItemPopupMgr.h"
#include "items/ClsItemText.h"
#include "platform/Engine.h"
#include "screens/ClsPlayHelp.h"
#include "screens/ClsPlayObj.h"
#include "screens/ClsSoundManager.h"
#include "state/ClsData.h"
#include "state/Guard.h"

namespace {

void PlaySound(const char* clip) {
    if (auto* sound = ClsSoundManager::instance.TryGet()) {
        sound->PlaySound(clip);
    }
}

void WithScreen(void (ClsPlayObj::*action)()) {
    if (auto* screen = ClsPlayObj::instance.TryGet()) {
        (screen->*action)();
    }
}

void WithHelp(void (ClsPlayHelp::*action)()) {
    if (auto* help = ClsPlayHelp::instance.TryGet()) {
        (help->*action)();
    }
}

// Both counters of an item: the uses left in this game and the stock.
bool ItemAvailable(std::int32_t ClsData::GamePlayInfoS::*counter) {
    return ClsData::GamePlayCurr.*counter > 0 && ClsData::GamePlayTotal.*counter > 0;
}

} // namespace

void ClsPlayClick::OnCreate() { ClaimInstance(instance); }

void ClsPlayClick::BtnHelpClick() {
    WithHelp(&ClsPlayHelp::PlayHelpWrite);
    PlaySound("AClipBtn");
    WithScreen(&ClsPlayObj::ShowPanHelp);
}

void ClsPlayClick::BtnHelp1Click() {
    PlaySound("AClipBtn");
    WithHelp(&ClsPlayHelp::ShowImg1);
}

void ClsPlayClick::BtnHelp2Click() {
    PlaySound("AClipBtn");
    WithHelp(&ClsPlayHelp::ShowImg2);
}

void ClsPlayClick::BtnHelp3Click() {
    PlaySound("AClipBtn");
    WithHelp(&ClsPlayHelp::ShowImg3);
}

void ClsPlayClick::BtnHideHelpClick() {
    PlaySound("AClipBtn");
    WithScreen(&ClsPlayObj::HidePanHelp);
}

void ClsPlayClick::UndoClick() {
    if (ClsData::G_UndoCount <= 0) {
        return;
    }
    // The restore rebuilds the whole board; it must not overlap a drop or an item.
    if (const auto* play = ClsPlay::instance.TryGet(); play != nullptr && play->IsPlayMoving) {
        return;
    }
    Guarded("ClsPlayClick::UndoClick Error=", [] {
        PlaySound("AClipBtn");
        ClsPlay::instance->UndoPlayData();
        ClsData::G_UndoCount -= 1;
        ClsPlayObj::instance->SetUndoText();
    });
}

void ClsPlayClick::GoTomenuClick() {
    Guarded("ClsPlayClick::GoTomenuClick Error=", [this] {
        PlaySound("AClipBtn");
        ClsPlay::GameScoreDataCheck(false);
        GetEngine().LoadScene(GameScenes::Menu);
    });
}

void ClsPlayClick::BtnShowPanRestartClick() {
    PlaySound("AClipBtn");
    WithScreen(&ClsPlayObj::ShowPanRestart);
}

void ClsPlayClick::BtnHidePanRestartClick() {
    PlaySound("AClipBtn");
    WithScreen(&ClsPlayObj::HidePanRestart);
}

void ClsPlayClick::GameRestartClick() {
    Guarded("ClsPlayClick::GameRestartClick Error=", [this] {
        PlaySound("AClipBtn");
        ClsPlay& play = *ClsPlay::instance;
        play.FileGamePlayInfoDelete();
        play.InitPlayData();
        GetEngine().LoadScene(GameScenes::Play);
    });
}

void ClsPlayClick::BonusOpenShakeClick() {
    if (!ItemAvailable(&ClsData::GamePlayInfoS::ItemUse1_)) {
        return;
    }
    Guarded("ClsPlayClick::BonusOpenShakeClick Error=", [] {
        ClsItemPopupMgr::instance->BonusOpenShakeClick();
        PlaySound("AClipBtn");
    });
}

void ClsPlayClick::BonusOpenShakeOKClick() {
    Guarded("ClsPlayClick::BonusOpenShakeOKClick Error=", [] {
        PlaySound("AClipBtn");
        ClsItemPopupMgr::instance->BonusOpenShakeOKClick();
        ClsData::GamePlayCurr.ItemUse1_ -= 1;
        ClsData::GamePlayTotal.ItemUse1_ -= 1;
        ClsPlay::instance->FileGamePlayCurrSave();
        ClsItemText::instance->SetBonusText1();
    });
}

void ClsPlayClick::BonusOpenUpClick() {
    if (!ItemAvailable(&ClsData::GamePlayInfoS::ItemUse2_)) {
        return;
    }
    Guarded("ClsPlayClick::BonusOpenUpClick Error=", [] {
        ClsItemPopupMgr::instance->BonusOpenUpClick();
        PlaySound("AClipBtn");
    });
}

void ClsPlayClick::BonusOpenDownClick() {
    if (!ItemAvailable(&ClsData::GamePlayInfoS::ItemUse3_)) {
        return;
    }
    Guarded("ClsPlayClick::BonusOpenDownClick Error=", [] {
        ClsItemPopupMgr::instance->BonusOpenDownClick();
        PlaySound("AClipBtn");
    });
}

void ClsPlayClick::BonusOpenExchClick() {
    if (!ItemAvailable(&ClsData::GamePlayInfoS::ItemUse4_)) {
        return;
    }
    Guarded("ClsPlayClick::BonusOpenExchClick Error=", [] {
        ClsItemPopupMgr::instance->BonusOpenExchClick();
        PlaySound("AClipBtn");
    });
}

void ClsPlayClick::BonusPopUpCloseClick() {
    Guarded("ClsPlayClick::BonusPopUpCloseClick Error=", [] {
        ClsItemPopupMgr::instance->BonusPopUpCloseClick();
        PlaySound("AClipClose");
    });
}

void ClsPlayClick::PopUpCloseClick() {
    Guarded("ClsPlayClick::PopUpCloseClick Error=", [] {
        ClsItemPopupMgr::instance->BonusPopUpCloseClick();
        PlaySound("AClipClose");
    });
}
