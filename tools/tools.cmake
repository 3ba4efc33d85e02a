# Developer tools beside the game.
