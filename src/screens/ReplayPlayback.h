#pragma once
// Plays a replay back on the real play screen: the game starts from the replay's seed (as a
// SeededGame, so nothing of the player's saves is written) and each move is made through the
// screen's own entry points once the board is at rest: a drop is a tap on its column, an undo
// the undo button, an item its button and then its positions. A bar at the top pauses and
// resumes, steps one move while paused, and plays at 1x, 2x or 4x (the pause between two moves).
// Set the replay with Load before the play scene is built; the scene then adds the player.

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "rules/Replay.h"
#include "state/TextId.h"

#include <cstddef>
#include <optional>
#include <string>

class GameState;
class Label;
class SceneObject;

class ReplayPlayback : public Component {
public:
    // Seconds of game time between the end of one move and the next, at 1x.
    static constexpr double MoveGapSeconds = 0.6;
    // A replay file is a few kilobytes; a larger file is none.
    static constexpr std::size_t MaxFileBytes = std::size_t{1024} * 1024;

    // Checks a replay file's text and keeps it for the next play scene of `gameState`; on a refusal
    // returns the reason's text (ReplayUnreadable, or ReplayLaterRules for a later rules version)
    // and keeps nothing.
    static std::optional<TextId> Load(GameState& gameState, const std::string& text);
    // Keeps an already read replay for the next play scene and starts its SeededGame.
    static void Take(GameState& gameState, Replay replay);
    static bool HasPending() { return pending_.has_value(); }
    // Adds the player and its bar to a play scene being built (nothing without a pending replay).
    static void AddTo(SceneObject& root);

    void Start() override;
    void Update() override;
    bool NeedsNextFrame() const override { return !Finished(); }

    void TogglePause();
    void StepOnce();
    // 1, 2 or 4.
    void SetSpeed(int speed);

    bool Paused() const { return paused_; }
    int Speed() const { return speed_; }
    std::size_t MovesMade() const { return next_; }
    bool Finished() const { return next_ >= replay_.moves.size() && !exchangeSecond_; }
    const Replay& Played() const { return replay_; }

    Handle<Label> progress;

private:
    bool BoardAtRest() const;
    // Makes the next move (or the exchange's second tap).
    void MakeMove();
    void ShowProgress();

    static inline std::optional<Replay> pending_;

    Replay replay_;
    std::size_t next_ = 0;
    bool paused_ = false;
    bool stepRequested_ = false;
    int speed_ = 1;
    double wait_ = MoveGapSeconds;
    bool exchangeSecond_ = false; // the exchange's first animal is chosen, its neighbour is next
    int exchangeWith_ = -1;
};
