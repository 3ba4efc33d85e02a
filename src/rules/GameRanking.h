#pragma once
// The local top-10 ranking rule: a game enters (or, unfinished, follows its own row up) by its
// score, behind rows of an equal score. Works on the rows it is given; storing them is the
// caller's.

#include "platform/time/DateTime.h"
#include "state/GamePlayInfoS.h"
#include "state/GameRankInfo.h"

#include <cstdint>
#include <vector>

class GameRanking {
public:
    using Rows = std::vector<GameRankInfo>;

    // The whole update: false when the ranking is to stay as stored (a score below 2); otherwise
    // the game is entered, or the unfinished game's row becomes a finished one at the end.
    static bool Rank(Rows& rows, const GamePlayInfoS& game, bool isPlayEnd, DateTime now);
    // Enters the game; true when a row changed.
    static bool Enter(Rows& rows, const GamePlayInfoS& game, bool isPlayEnd, DateTime now);
    // Makes room at row `sIdx`; the last row is lost, rows keep their own CurrPlay below it.
    static void MoveDown(Rows& rows, std::int32_t sIdx);
};
