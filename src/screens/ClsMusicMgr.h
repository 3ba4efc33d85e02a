#pragma once
// The music switch of the settings popup. Moving it changes only the setting: the music starts
// or stops when the settings are saved or at the next menu start.

#include "screens/SettingSwitch.h"

class GameState;

class ClsMusicMgr : public SettingSwitch {
public:
    explicit ClsMusicMgr(GameState& game) : gameState(game) {}

    Handle<Slider> m_musicSlider;

    // Finds the slider and shows the stored state (which also rewrites BgmVolume).
    void Start() override;

    void SetV1(); // on: slider 1, BgmVolume 100, enabled pictures
    void SetV0(); // off: slider 0, BgmVolume 0, disabled pictures
    // The slider's change handler: value 1 switches music on, anything else off.
    void SwitchMusic();

private:
    GameState& gameState;
};
