#pragma once
// A play scene on the headless harness for the board tests: a stored game laid out from a
// picture of its rows, taps on columns with the dropped level forced, and the board read back
// in the same picture form.
//
// Board pictures list rows from the top down to row 0, five tokens each: "." for a free
// position or the animal's level ("3 . . 12 ."). Fewer rows than seven are the bottom rows.

#include "board/ClsPlay.h"
#include "platform/engine/HeadlessHarness.h"
#include "state/GamePlayInfoS.h"
#include "state/GameState.h"
#include "state/SaveFiles.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

using BoardPicture = std::vector<std::string>;

class BoardFixture : public ::testing::Test {
    // The test's game state; NextRun replaces it in place, so that `gameState` and the scenes
    // built from then on reach the next run's state. Declared first: it outlives the engine.
    std::optional<GameState> state_{std::in_place};

protected:
    GameState& gameState = *state_;

    void SetUp() override;
    // A next start of the game on the same data folder: the game state starts over (the scenes
    // are built with the new one); the test sets it up as the menu would.
    void NextRun();
    void TearDown() override;

    HeadlessHarness& Harness() { return *harness_; }
    ClsPlay& Play() { return *ClsPlay::instance; }
    std::string DataPath() const;
    SaveFiles Files() const { return SaveFiles(DataPath(), false); }

    // A game record as a continued game has it: the given score, highest level and coming animals.
    static GamePlayInfoS Record(double score, std::int32_t maxValue, std::int32_t next1 = 1, std::int32_t next2 = 1);
    // The board image of a picture; pieces take pool indexes in position order.
    static ClsPlay::BoardImage Image(const BoardPicture& picture);
    // Stores the game's files, as a previous run would have left them.
    void StoreGame(const BoardPicture& picture, const GamePlayInfoS& record,
                   std::optional<std::int32_t> undoCount = std::nullopt);

    // Builds the play scene (or builds it again, as leaving and reopening the play screen does).
    void StartPlayScene();
    // Taps column `col` with the dropped level forced to `next`, then runs until the turn settles.
    void TapColumn(std::int32_t col, std::optional<std::int32_t> next = std::nullopt);
    // The same without the tap routing: the position's handler is called directly.
    void ClickColumn(std::int32_t col, std::optional<std::int32_t> next = std::nullopt);
    void RunUntilSettled();

    // The board as a picture of its occupied rows (empty board: no rows), from the positions.
    BoardPicture Picture();
    std::vector<std::string> ErrorLogLines() const;
    // Every board invariant holds (BoardCheck) and the picture's levels agree with the image.
    void ExpectConsistentBoard();

private:
    std::unique_ptr<HeadlessHarness> harness_;
};
