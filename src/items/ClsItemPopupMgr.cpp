/*
 * Runs the item popup and keeps it in step with the board's PlayState_. Each open handler passes
 * Open a fixed description of its item; Open fills the popup, arms the board and then shows the
 * panel. Closing goes the other way: an exchange selection is cancelled, the board returns to
 * IsPlay and the panel is hidden.
 */
#include "items/ClsItemPopupMgr.h"

#include "board/ClsPlay.h"
#include "state/GameState.h"
#include "state/Guard.h"

void ClsItemPopupMgr::OnCreate() { ClaimInstance(instance); }

void ClsItemPopupMgr::Start() {
    if (auto* popup = PanBonusPopUP.TryGet()) {
        popup->SetShown(false);
    }
}

// An item armed earlier is not closed first: its state is simply overwritten, and an exchange
// selection can outlive the switch.
void ClsItemPopupMgr::Open(const Opening& opening) {
    if (auto* icon = ItemIcon.TryGet()) {
        // at() throws when the item has no icon entry. This happens before the board is armed, so
        // the popup and PlayState_ stay as they were.
        icon->picture = SPRItem.at(opening.icon);
    }
    ShowConfirm(opening.confirm);
    txtTitle->text = TextTable::FromLanguageTable(gameState, opening.title);
    txtDesc->text = TextTable::FromLanguageTable(gameState, opening.description);
    // The state travels as a plain integer because the header does not include ClsPlay; here it
    // becomes the enum again.
    ClsPlay::instance->PlayState_ = static_cast<ClsPlay::PlayState>(opening.state);
    PanBonusPopUP->SetShown(true);
}

void ClsItemPopupMgr::ShowConfirm(bool shown) {
    if (auto* button = BtnOK.TryGet()) {
        button->Owner().SetShown(shown);
    }
}

void ClsItemPopupMgr::BonusOpenShakeClick() {
    Guarded("ClsItemPopupMgr::BonusOpenShakeClick Error=", [this] {
        // Only this item shows the confirm button, whose click leads to BonusShakeOKClick; the
        // other openings pass false and hide it. Icon 0 belongs to item 1.
        Open({0, true, TextId::NextAnimalChangeTitle, TextId::NextAnimalChangeDescription,
              static_cast<std::int32_t>(ClsPlay::PlayState::Bonus1)});
    });
}

void ClsItemPopupMgr::BonusOpenUpClick() {
    Guarded("ClsItemPopupMgr::BonusOpenUpClick Error=", [this] {
        Open({1, false, TextId::AnimalUpTitle, TextId::AnimalUpDescription,
              static_cast<std::int32_t>(ClsPlay::PlayState::Bonus2)});
    });
}

void ClsItemPopupMgr::BonusOpenDownClick() {
    Guarded("ClsItemPopupMgr::BonusOpenDownClick Error=", [this] {
        Open({2, false, TextId::AnimalDownTitle, TextId::AnimalDownDescription,
              static_cast<std::int32_t>(ClsPlay::PlayState::Bonus3)});
    });
}

void ClsItemPopupMgr::BonusOpenExchClick() {
    Guarded("ClsItemPopupMgr::BonusOpenExchClick Error=", [this] {
        Open({3, false, TextId::AnimalExchangeTitle, TextId::AnimalExchangeDescription,
              static_cast<std::int32_t>(ClsPlay::PlayState::Bonus4)});
    });
}

void ClsItemPopupMgr::BonusOpenShakeOKClick() {
    Guarded("ClsItemPopupMgr::BonusOpenShakeOKClick Error=", [] { ClsPlay::instance->BonusShakeOKClick(); });
}

void ClsItemPopupMgr::HidePopup() {
    if (auto* popup = PanBonusPopUP.TryGet()) {
        popup->SetShown(false);
    }
}

void ClsItemPopupMgr::BonusPopUpCloseClick() {
    Guarded("ClsItemPopupMgr::BonusPopUpCloseClick Error=", [this] {
        ClsPlay& play = *ClsPlay::instance;
        // An exchange selection left behind by opening another item is cancelled too: its
        // marks would stay on the board and its first animal would go stale with the next drop.
        if (play.PlayState_ == ClsPlay::PlayState::Bonus4 || play.HasExchangeSelection()) {
            play.ExchCellDataCancel();
        }
        // Must follow the check above, which reads PlayState_ to recognise an armed exchange.
        play.PlayState_ = ClsPlay::PlayState::IsPlay;
        if (auto* popup = PanBonusPopUP.TryGet()) {
            popup->SetShown(false);
        }
    });
}
