/*
 * Translates between LangSelect and the two toggles. Each change handler acts only while its own
 * toggle is on, so the notice from the toggle being switched off changes nothing and the order of
 * the two notices does not matter.
 */
#include "screens/ClsSettings.h"

#include "screens/ClsPlayMenu.h"
#include "state/ClsData.h"
#include "state/Guard.h"

void ClsSettings::Start() {
    Guarded("ClsSettings::Start Error=", [this] {
        if (ClsData::PlaySetting.LangSelect == 1) {
            LangK->SetIsOn(true);
        } else {
            LangE->SetIsOn(true);
        }
    });
}

void ClsSettings::BtnLangKClick(bool /*Flag_*/) {
    Guarded("ClsSettings::BtnLangKClick Error=", [this] {
        if (LangK->IsOn()) {
            ClsData::PlaySetting.LangSelect = 1;
        }
    });
}

void ClsSettings::BtnLangEClick(bool /*Flag_*/) {
    Guarded("ClsSettings::BtnLangEClick Error=", [this] {
        if (LangE->IsOn()) {
            ClsData::PlaySetting.LangSelect = 0;
        }
    });
}

void ClsSettings::BtnPopUPCloseClick() {
    Guarded("ClsSettings::BtnPopUPCloseClick Error=", [this] {
        // Taken from the toggle once more, so LangSelect agrees with what the popup shows.
        ClsData::PlaySetting.LangSelect = LangK->IsOn() ? 1 : 0;
        ClsPlayMenu::instance->PopUpCloseClick();
    });
}
