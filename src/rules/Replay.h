#pragma once
// A replay file: one game as its seed and moves, the version of the rules it was played under,
// and the final score and board it reached. A short versioned text (docs/GAME-LOG.md):
//
//   zoodrop-replay 1
//   rules 1
//   seed 1234567
//   moves d2 d0 i2:17 u d4
//   score 808
//   board 3 5 -1 ... (35 levels, position 0 first, -1 free)
//
// Verify plays the moves on the rules model from the seed and says whether the score and the
// board follow; a replay of a later rules version is refused with the versions named.

#include "state/GameLog.h"

#include <cstdint>
#include <string>
#include <vector>

struct Replay {
    static constexpr int FileVersion = 1;

    int rulesVersion = 1;
    std::uint64_t seed = 0;
    std::vector<GameLog::Move> moves;
    double score = 0;
    std::vector<std::int32_t> board; // 35 levels at the end, -1 for a free position

    friend bool operator==(const Replay&, const Replay&) = default;

    static std::string Encode(const Replay& replay);
    // Throws std::invalid_argument for anything that is no replay file of this version.
    static Replay Decode(const std::string& text);

    // The replay of a game played from `seed` with `moves`: its final score and board as the
    // model gives them (for a game that ended, the board and score at its end).
    static Replay Record(std::uint64_t seed, const std::vector<GameLog::Move>& moves);

    struct Verdict {
        bool follows = false;
        std::string message;
    };
    static Verdict Verify(const Replay& replay);
};
