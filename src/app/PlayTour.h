#pragma once
// The play screen's pages of `zoodrop --tour DIR`: a fresh game, a game in the middle with
// gallery slots unlocked and rescued animals in flight, each item armed, the undo button, game
// over (also with a new best score), a rescue off the top, the restart popup and the three help
// pages, at 1440, 1080 and 720 pixels wide.

#include "app/TourSteps.h"

#include <vector>

class GameState;

class PlayTour {
public:
    static void AddSteps(std::vector<TourSteps::Step>& steps);

    // Stores a game in the middle (as a previous run would leave it) in the data folder of
    // `gameState` for the next play scene.
    static void StoreGameInTheMiddle(const GameState& gameState);
    // Stores a board with one free position and no merge left: the next drop ends the game.
    static void StoreAlmostFullBoard(const GameState& gameState);
    // Stores two top-but-one animals with a free position between them, and that animal next.
    static void StoreTopRescue(const GameState& gameState);
};
