#pragma once
// The effects switch of the settings popup. Moving it acts at once (PlaySound reads the flag
// and the volume on every call); the file is written only by the settings' save button.

#include "screens/SettingSwitch.h"

class GameState;

class ClsSoundMgr : public SettingSwitch {
public:
    explicit ClsSoundMgr(GameState& game) : gameState(game) {}

    Handle<Slider> m_soundSlider;

    // Finds the slider and shows the stored state (which also rewrites SoundVolume).
    void Start() override;

    void SetV1(); // on: slider 1, SoundVolume 100, enabled pictures
    void SetV0(); // off: slider 0, SoundVolume 0, disabled pictures
    // The slider's change handler: value 1 switches effects on, anything else off.
    void SwitchSound();

private:
    GameState& gameState;
};
