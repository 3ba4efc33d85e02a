#pragma once
// A game played from a given seed apart from the player's usual game: the daily game, or a replay
// played back. While one is on, the game's writes (the game in progress, its end, the totals,
// the ranking) go to a scratch folder beside the data folder, so the player's save files stay
// exactly as they were; the play scene starts the seed's game instead of continuing the stored
// one. The menu ends it when it starts again.

#include <cstdint>
#include <optional>
#include <string>

class GameState;

class SeededGame {
public:
    struct Game {
        std::uint64_t seed = 0;
        // The UTC day ("2027-01-03") of a daily game; empty for a replay played back.
        std::string dailyDate;
    };

    // Starts holding the player's saves of `state` (its data folder) for `game` (the scratch
    // folder starts empty).
    static void Begin(const GameState& state, Game game);
    // Ends the seeded game; the saves are the player's again. Nothing when none is on.
    static void End();
    static const std::optional<Game>& Current() { return current_; }
    static bool IsDaily() { return current_ && !current_->dailyDate.empty(); }

    // Where the game writes while a seeded game is on: a sibling "SeededGame" of `dataFolder`.
    static std::string ScratchFolderOf(const std::string& dataFolder);

private:
    static inline std::optional<Game> current_;
};
