#pragma once
// The handlers of the play screen's buttons. It keeps no state: each handler plays its button
// sound and forwards to the board rules (ClsPlay), the undo, the item popup (ClsItemPopupMgr)
// or the screen (ClsPlayObj, ClsPlayHelp). The layout binds each button to the handler of the
// same role.

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

class GameState;

class ClsPlayClick : public Component {
public:
    explicit ClsPlayClick(GameState& game) : gameState(game) {}

    static inline Handle<ClsPlayClick> instance;

    void OnCreate() override;

    void BtnHelpClick();
    void BtnHelp1Click();
    void BtnHelp2Click();
    void BtnHelp3Click();
    void BtnHideHelpClick();
    // Nothing happens when no undo is left or while a drop or an item is resolving.
    void UndoClick();
    void GoTomenuClick();
    void BtnShowPanRestartClick();
    void BtnHidePanRestartClick();
    void GameRestartClick();
    // The item openers do nothing unless the game's counter and the stock are both above 0.
    void BonusOpenShakeClick();
    void BonusOpenShakeOKClick();
    void BonusOpenUpClick();
    void BonusOpenDownClick();
    void BonusOpenExchClick();
    void BonusPopUpCloseClick();
    void PopUpCloseClick();

    // The rule parts of the handlers, kept by the board (ClsPlay); the same calls here.
    // Whether item 1 to 4 may be armed: its game counter and its stock are both above 0.
    bool ItemAvailable(int item) const;
    // Whether an undo press is taken: undos left and the board at rest.
    bool UndoPressTaken() const;
    // No turn or item is resolving: arming an item, confirming the shake (which saves the board)
    // and undoing wait for the board to settle, as board taps do.
    static bool BoardIsStill();
    // The press after its guard: restore, one undo less, the caption.
    static void TakeBackOneStep();

private:
    GameState& gameState;
};
