/*
 * Start and SwitchMusic both finish in SetV1 or SetV0, which rewrite BgmVolume and the slider's
 * look together. SwitchMusic stores BgmEffect as well, the flag Start reads; Start has to find the
 * slider before the other methods use it.
 */
#include "screens/ClsMusicMgr.h"

#include "state/GameState.h"
#include "state/Guard.h"

void ClsMusicMgr::Start() {
    Guarded("ClsMusicMgr::Start Error=", [this] {
        m_musicSlider = FindOwnSlider();
        if (gameState.SoundSetting.BgmEffect) {
            SetV1();
        } else {
            SetV0();
        }
    });
}

void ClsMusicMgr::SetV1() {
    gameState.SoundSetting.BgmVolume = 100;
    Show(*m_musicSlider, true);
}

void ClsMusicMgr::SetV0() {
    gameState.SoundSetting.BgmVolume = 0;
    Show(*m_musicSlider, false);
}

void ClsMusicMgr::SwitchMusic() {
    Guarded("ClsMusicMgr::SwitchMusic Error=", [this] {
        if (m_musicSlider->Value() == 1.0f) {
            gameState.SoundSetting.BgmEffect = true;
            SetV1();
        } else {
            gameState.SoundSetting.BgmEffect = false;
            SetV0();
        }
    });
}
