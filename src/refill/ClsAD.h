#pragma once
// One refill panel of the menu's shop: its item's title and description in the current
// language, the remaining cool-down as text and as a filling bar (refreshed every second), and
// the tap that grants one item when the cool-down has run out.

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Image.h"
#include "platform/engine/Label.h"
#include "platform/engine/Sequence.h"

class GameState;

class ClsAD : public Component {
public:
    explicit ClsAD(GameState& game) : gameState(game) {}

    int Kind_ = 1; // 1 to 4, the item of this panel
    Handle<Label> txttimeRest_;
    Handle<Label> txtTitle_;
    Handle<Label> txtDesc_;
    Handle<Image> ImgRestTime;

    void SetAD1();
    void SetAD2();
    void OnClick();

    Sequence SetRestTime();
    // One display step of SetRestTime.
    void ShowRestTime();

private:
    GameState& gameState;
};
