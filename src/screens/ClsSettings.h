#pragma once
// The language part of the settings popup: two exclusive toggles (Korean, English) and the
// popup's own close button. The toggles change LangSelect in memory at once; the texts change
// and the choice is stored only through the settings' save button (ClsMenuClick::BtnSaveSetting).

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Toggle.h"

class GameState;

class ClsSettings : public Component {
public:
    explicit ClsSettings(GameState& game) : gameState(game) {}

    Handle<Toggle> LangK;
    Handle<Toggle> LangE;

    // Turns on the toggle of the current language.
    void Start() override;

    // Value-change handlers of the toggles; the flag is not used, the toggle's state is read.
    void BtnLangKClick(bool Flag_);
    void BtnLangEClick(bool Flag_);
    // LangSelect from the Korean toggle, then the menu's popups close (nothing is saved).
    void BtnPopUPCloseClick();

private:
    GameState& gameState;
};
