#pragma once
// The full play screen (the game's own play scene on the headless harness, 60 frames a second)
// driven by the same moves as a SimGame, so that `--check` can compare the model with the game
// on sampled games: a tap on a column is the bottom position's tap handler, an item is armed as
// its popup arms it and its positions are tapped, the undo and the next-animal change go through
// the buttons' rule parts. Each move runs frames until the board is still again.

#include "board/ClsPlay.h"
#include "platform/engine/HeadlessHarness.h"
#include "rules/BoardRules.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class GameState;

class SimScreen {
public:
    // The harness's own data folder starts with the files of `fromDataDirectory`/Data, if given.
    // `newGameSeed` gives the seed of each new game, as SimGame's does. The screen plays on
    // `gameState`, which outlives it.
    SimScreen(GameState& gameState, const std::optional<std::string>& fromDataDirectory,
              std::function<std::uint64_t()> newGameSeed);
    ~SimScreen();
    SimScreen(const SimScreen&) = delete;
    SimScreen& operator=(const SimScreen&) = delete;

    void Load();
    void Drop(std::int32_t col, std::optional<std::int32_t> next = {}, std::optional<std::int32_t> next2 = {});
    void Undo();
    void Item(BoardRules::Item item, std::int32_t at, std::int32_t with);

    ClsPlay& Play() const { return *ClsPlay::instance; }
    bool IsOver() const { return Play().PlayState_ == ClsPlay::PlayState::IsEnd; }

    // What differs between the screen's game and the model's, "" when nothing does: the board
    // image, the game record, the undo count, whether the game is over.
    std::string Difference(const BoardRules& rules) const;

private:
    void Settle();
    void TapPosition(std::int32_t index);

    GameState& gameState_;
    std::unique_ptr<HeadlessHarness> harness_;
    bool started_ = false;
};
