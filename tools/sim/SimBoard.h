#pragma once
// The real board rules without a screen: a lean play scene (ClsPlay with positions and pieces
// that carry only their models) on an engine whose clock jumps from one wake-up to the next.
// Every wait of the rules is a whole multiple of 0.1 s or a single frame, so a frame of 0.1 s
// is always a wake-up of some Sequence: the rules see the same order of events as at 60 fps,
// only without the idle frames in between. While a turn settles only the Sequence scheduler
// runs (the board's components have no per-frame work); scene loads run whole engine frames.

#include "board/ClsPlay.h"
#include "platform/engine/Engine.h"
#include "platform/engine/HeadlessEnvironment.h"
#include "platform/engine/RecordingAudio.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class GameState;

class SimBoard {
public:
    static constexpr double FrameSeconds = 0.1;
    static constexpr const char* SceneName = "GamePlay";

    // `storeGames` false skips the three files of a game in progress (fast play); the totals and
    // the ranking are still written at each game's end, unsynced. The board plays on
    // `gameState`, which outlives the simulator.
    SimBoard(GameState& gameState, const std::string& dataDirectory, bool storeGames);
    ~SimBoard();
    SimBoard(const SimBoard&) = delete;
    SimBoard& operator=(const SimBoard&) = delete;

    // Loads the board scene anew, as the app does when the play screen opens: a stored game with
    // a score above 2 is continued, otherwise a new game starts.
    void LoadScene();

    ClsPlay& Play() const;

    // Taps the bottom position of a column, as a player would; `next` first sets the level the
    // tap drops (NextValue1_) and `next2` the one after it (NextValue2_). Then runs the clock
    // until the turn has settled. False when the tap was refused (a turn still running).
    // `observer` runs before the tap and after every frame of the turn.
    using FrameObserver = std::function<void()>;
    bool TapColumn(std::int32_t col, std::optional<std::int32_t> next = {}, std::optional<std::int32_t> next2 = {},
                   const FrameObserver& observer = {});

    // Runs frames until no rule Sequence is busy (IsPlayMoving false). Returns the frames run.
    int Settle(const FrameObserver& observer = {});

    std::uint64_t Frames() const { return frames_; }

private:
    static void BuildScene(SceneObject& root, GameState& gameState);

    GameState& gameState_;
    HeadlessEnvironment environment_;
    RecordingAudio audio_;
    std::unique_ptr<Engine> engine_;
    bool storeGames_;
    std::uint64_t frames_ = 0;
    // The clock of the settling frames; it continues the engine's own after every scene load.
    std::uint64_t clockFrame_ = 0;
    double clockNow_ = 0;
};
