/*
 * Turns button presses into calls on the play scene's other components. The screen, the help and
 * the sound are reached through TryGet and skipped when absent, while the handlers dereference the
 * board and the item popup directly inside Guarded blocks. A press that can be refused is checked
 * ahead of its Guarded block, so a refusal returns without a sound.
 */
#include "screens/ClsPlayClick.h"

#include "board/ClsPlay.h"
#include "items/ClsItemPopupMgr.h"
#include "items/ClsItemText.h"
#include "platform/engine/Engine.h"
#include "screens/ClsPlayHelp.h"
#include "screens/ClsPlayObj.h"
#include "state/ClsSoundManager.h"
#include "state/Guard.h"
#include "state/SceneNames.h"

namespace {

// Sound is optional here: without a sound manager the press still does its work, silently.
void PlaySound(const char* clip) {
    if (auto* sound = ClsSoundManager::instance.TryGet()) {
        sound->PlaySound(clip);
    }
}

// Takes a pointer to a ClsPlayObj method, so a handler names the action and the null check stays
// in one place.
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

} // namespace

void ClsPlayClick::OnCreate() { ClaimInstance(instance); }

bool ClsPlayClick::ItemAvailable(int item) const { return ClsPlay::ItemAvailable(gameState, item); }

bool ClsPlayClick::BoardIsStill() { return ClsPlay::BoardIsStill(); }

bool ClsPlayClick::UndoPressTaken() const { return ClsPlay::UndoPressTaken(gameState); }

// Makes no check of its own; UndoClick asks UndoPressTaken first.
void ClsPlayClick::TakeBackOneStep() { ClsPlay::instance->TakeBackOneStep(); }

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
    if (!UndoPressTaken()) {
        return;
    }
    Guarded("ClsPlayClick::UndoClick Error=", [] {
        PlaySound("AClipBtn");
        TakeBackOneStep();
    });
}

void ClsPlayClick::GoTomenuClick() {
    Guarded("ClsPlayClick::GoTomenuClick Error=", [this] {
        PlaySound("AClipBtn");
        // A throw in the score check skips LoadScene, because both sit in the same block.
        ClsPlay::GameScoreDataCheck(gameState, false);
        GetEngine().LoadScene(SceneNames::Menu);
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
        // The reload is requested last: a throw while deleting the file or resetting the data
        // leaves the current scene in place.
        play.FileGamePlayInfoDelete();
        play.InitPlayData();
        GetEngine().LoadScene(SceneNames::Play);
    });
}

void ClsPlayClick::BonusOpenShakeClick() {
    // The item number is fixed by the handler: 1 shake, 2 up, 3 down, 4 exchange. It must match
    // the popup method called below, or the stock of another item would decide.
    if (!ItemAvailable(1) || !BoardIsStill()) {
        return;
    }
    Guarded("ClsPlayClick::BonusOpenShakeClick Error=", [] {
        // The popup call precedes the click, so a throw while opening leaves the press silent. The
        // OK handler plays its click first.
        ClsItemPopupMgr::instance->BonusOpenShakeClick();
        PlaySound("AClipBtn");
    });
}

void ClsPlayClick::BonusOpenShakeOKClick() {
    if (!BoardIsStill()) {
        return; // the new next animal and its save wait for the turn to settle
    }
    Guarded("ClsPlayClick::BonusOpenShakeOKClick Error=", [] {
        PlaySound("AClipBtn");
        ClsItemPopupMgr::instance->BonusOpenShakeOKClick();
    });
}

void ClsPlayClick::BonusOpenUpClick() {
    if (!ItemAvailable(2) || !BoardIsStill()) {
        return;
    }
    Guarded("ClsPlayClick::BonusOpenUpClick Error=", [] {
        ClsItemPopupMgr::instance->BonusOpenUpClick();
        PlaySound("AClipBtn");
    });
}

void ClsPlayClick::BonusOpenDownClick() {
    if (!ItemAvailable(3) || !BoardIsStill()) {
        return;
    }
    Guarded("ClsPlayClick::BonusOpenDownClick Error=", [] {
        ClsItemPopupMgr::instance->BonusOpenDownClick();
        PlaySound("AClipBtn");
    });
}

void ClsPlayClick::BonusOpenExchClick() {
    if (!ItemAvailable(4) || !BoardIsStill()) {
        return;
    }
    Guarded("ClsPlayClick::BonusOpenExchClick Error=", [] {
        ClsItemPopupMgr::instance->BonusOpenExchClick();
        PlaySound("AClipBtn");
    });
}

void ClsPlayClick::BonusPopUpCloseClick() {
    // Closing has no check of the board or the stock, so it also works while a turn is resolving.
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
