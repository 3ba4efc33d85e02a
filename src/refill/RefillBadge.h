#pragma once
// The look of a refill panel's state: its "+1" badge while the item can be taken, its
// hourglass while the panel cools down. Reads the panel's timer every frame; changes nothing.

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/SceneObject.h"

class GameState;

class RefillBadge : public Component {
public:
    explicit RefillBadge(GameState& game) : gameState(game) {}

    int Kind_ = 1;
    Handle<SceneObject> ready;
    Handle<SceneObject> cooling;

    void OnCreate() override { Refresh(); }
    void Update() override { Refresh(); }

private:
    GameState& gameState;
    void Refresh();
};
