#pragma once
// Builds the play scene ("GamePlay"): background, log manager, sound player, the board area
// with its board panel (TransParent), the board controller ClsPlay with its position and piece
// templates, the top bar's score labels and the game-over popup of ClsPlayObj. The play screen
// adds its bars, gallery, undo and item buttons and the other popups to the same builder.

#include "platform/engine/Vec2.h"

class GameState;
class SceneObject;

class PlayScene {
public:
    // Where the board panel's origin lies on the 1440 x 2560 canvas.
    static constexpr Vec2 BoardOrigin{0, -100};

    static void Build(SceneObject& root, GameState& gameState);

    // A board position: a cell-shaped tap target carrying BaseCell.
    static void PositionTemplate(SceneObject& object);
    // An animal piece: ActCell with its value label, badge, animated animal and exchange marks.
    static void PieceTemplate(SceneObject& object);
};
