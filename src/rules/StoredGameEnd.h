#pragma once
// The end of a stored game (game over or restart): the game in progress (GamePlayCurr) goes into
// the totals and the ranking, then its files are removed, in the order of GameEndJournal, so that
// a kill or a failed write between any two steps neither loses the game nor lets it be continued
// and counted a second time. Shared by the play scene and the simulator.

#include <string_view>

class GameState;

class StoredGameEnd {
public:
    // Ends the game in progress of `gameState`. Logged under `prefix` on a failure; memory is then
    // as the files say.
    static void Store(GameState& gameState, std::string_view prefix);
};
