#pragma once
// One game of the board rules (BoardRules) with the game's files, as the play scene keeps them
// but without any engine: the start reads the stored game (continued when its score is above 2),
// every move's Stored events write the board image, the game record, the undo count and the
// game log, item uses lower the stock, and a game over goes into the totals and the ranking
// (StoredGameEnd). The records of the GameState it is given follow the model after every move.

#include "rules/BoardRules.h"
#include "state/SaveFiles.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

class GameState;

class SimGame {
public:
    // `storeGames` false skips the files of a game in progress (fast play); the totals and the
    // ranking are still written at each game's end. Save files go to DIR/Data. The game's
    // records are those of `gameState`, which outlives it.
    SimGame(GameState& gameState, const std::string& dataDirectory, bool storeGames);

    // The start of the play scene: the stored game continued when its score is above 2,
    // otherwise a new game from NewGameSeed. `readFiles` false takes the files as absent (a
    // game over has just deleted them).
    void Load(bool readFiles = true);

    BoardRules& Rules() { return rules_; }
    const BoardRules& Rules() const { return rules_; }

    // A tap on a column, the coming animals first forced where given.
    BoardRules::Turn Drop(std::int32_t col, std::optional<std::int32_t> next = {},
                          std::optional<std::int32_t> next2 = {});
    // The undo button: nothing after game over or without undos left.
    BoardRules::Turn Undo();
    // An item armed and applied; an item whose counters are spent does nothing.
    BoardRules::Turn Item(BoardRules::Item item, std::int32_t at, std::int32_t with);

    // The seed of each new game (the game's own random source).
    std::function<std::uint64_t()> NewGameSeed = [] { return std::uint64_t{1}; };

private:
    void Process(const BoardRules::Turn& turn);
    void Follow();

    GameState& gameState_;
    std::string dataDirectory_;
    SaveFiles files_;
    bool storeGames_;
    BoardRules rules_;
};
