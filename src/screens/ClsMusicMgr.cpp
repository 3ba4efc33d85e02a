/*
 * Keeps the music slider, its pictures and the stored setting in step: Start goes from the stored
 * flag to the slider, SwitchMusic from the slider to the flag, and both end in SetV1 or SetV0.
 */
#include "screens/ClsMusicMgr.h"

#include "state/ClsData.h"
#include "state/Guard.h"

void ClsMusicMgr::Start() {
    Guarded("ClsMusicMgr::Start Error=", [this] {
        // Must come first, because SetV1 and SetV0 dereference this handle.
        m_musicSlider = FindOwnSlider();
        if (ClsData::SoundSetting.BgmEffect) {
            SetV1();
        } else {
            SetV0();
        }
    });
}

void ClsMusicMgr::SetV1() {
    ClsData::SoundSetting.BgmVolume = 100;
    Show(*m_musicSlider, true);
}

void ClsMusicMgr::SetV0() {
    ClsData::SoundSetting.BgmVolume = 0;
    Show(*m_musicSlider, false);
}

void ClsMusicMgr::SwitchMusic() {
    Guarded("ClsMusicMgr::SwitchMusic Error=", [this] {
        if (m_musicSlider->Value() == 1.0f) {
            ClsData::SoundSetting.BgmEffect = true;
            SetV1();
        } else {
            ClsData::SoundSetting.BgmEffect = false;
            SetV0();
        }
    });
}
