/*
 * Keeps the slider, the SoundEffect flag and SoundVolume in agreement. Start goes from the flag to
 * slider and volume, SwitchSound from the slider to flag and volume.
 */
#include "screens/ClsSoundMgr.h"

#include "state/GameState.h"
#include "state/Guard.h"

void ClsSoundMgr::Start() {
    Guarded("ClsSoundMgr::Start Error=", [this] {
        // Has to come first, since SetV1 and SetV0 both dereference the slider.
        m_soundSlider = FindOwnSlider();
        if (gameState.SoundSetting.SoundEffect) {
            SetV1();
        } else {
            SetV0();
        }
    });
}

void ClsSoundMgr::SetV1() {
    gameState.SoundSetting.SoundVolume = 100;
    Show(*m_soundSlider, true);
}

void ClsSoundMgr::SetV0() {
    gameState.SoundSetting.SoundVolume = 0;
    Show(*m_soundSlider, false);
}

void ClsSoundMgr::SwitchSound() {
    Guarded("ClsSoundMgr::SwitchSound Error=", [this] {
        // An exact comparison: 0.5 counts as off.
        if (m_soundSlider->Value() == 1.0f) {
            gameState.SoundSetting.SoundEffect = true;
            SetV1();
        } else {
            gameState.SoundSetting.SoundEffect = false;
            SetV0();
        }
    });
}
