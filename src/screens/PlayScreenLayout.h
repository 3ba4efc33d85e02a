#pragma once
// The play screen around the board, built into the play scene after the board: the top bar
// (menu, restart and help buttons, score and best score, rescued counts), the rescued-animal
// gallery and its flight layer, the undo button, the four item buttons with their counters, and
// the popups (item, game over, restart, help). It creates and wires ClsPlayObj, ClsPlayClick,
// ClsPlayHelp, and fills the fields of the gallery, the item popup and the counters.
//
// Everything is designed on the 1440-wide canvas; ClsPlayObj scales the blocks by the width
// table, and the positions here follow the same table so that nothing leaves the screen.

#include "platform/engine/Vec2.h"

class GameState;
class SceneObject;

class PlayScreenLayout {
public:
    static void Build(SceneObject& root, Vec2 screen, GameState& gameState);

    // The template of a gallery slot (CellAni); the board builds its flying animals itself.
    static void SlotTemplate(SceneObject& object, GameState& gameState);

    // Where the board area and the top bar stand on a screen of this size.
    static Vec2 BoardAreaPosition(Vec2 screen);
    static float TopBarY(Vec2 screen);
};
