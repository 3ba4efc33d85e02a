/*
 * Keeps LangSelect and the two language toggles in step. Start carries the setting to the toggles,
 * where 1 selects LangK and any other value LangE; the handlers and the close button carry the
 * toggles back to the setting.
 */
#include "screens/ClsSettings.h"

#include "screens/ClsPlayMenu.h"
#include "state/GameState.h"
#include "state/Guard.h"

void ClsSettings::Start() {
    Guarded("ClsSettings::Start Error=", [this] {
        if (gameState.PlaySetting.LangSelect == 1) {
            LangK->SetIsOn(true);
        } else {
            LangE->SetIsOn(true);
        }
    });
}

void ClsSettings::BtnLangKClick(bool /*Flag_*/) {
    Guarded("ClsSettings::BtnLangKClick Error=", [this] {
        // Only a toggle that is now on writes the setting; one that has just gone off leaves it
        // alone.
        if (LangK->IsOn()) {
            gameState.PlaySetting.LangSelect = 1;
        }
    });
}

void ClsSettings::BtnLangEClick(bool /*Flag_*/) {
    Guarded("ClsSettings::BtnLangEClick Error=", [this] {
        if (LangE->IsOn()) {
            gameState.PlaySetting.LangSelect = 0;
        }
    });
}

void ClsSettings::BtnPopUPCloseClick() {
    Guarded("ClsSettings::BtnPopUPCloseClick Error=", [this] {
        gameState.PlaySetting.LangSelect = LangK->IsOn() ? 1 : 0;
        ClsPlayMenu::instance->PopUpCloseClick();
    });
}
