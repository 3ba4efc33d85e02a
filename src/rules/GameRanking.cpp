/*
 * Places a game's score in a list kept in descending order. Rank filters out tiny scores and calls
 * Enter, which first looks for the row marked CurrPlay and improves it in place, and otherwise
 * inserts a new row, using MoveDown to make room.
 */
#include "rules/GameRanking.h"

#include <utility>

namespace {

void WriteGameInto(GameRankInfo& row, const GamePlayInfoS& game, bool isPlayEnd, DateTime now) {
    row.RescueCnt = game.RescueTot_;
    row.Score = game.Score_;
    row.MaxValue_ = game.MaxValue_;
    row.WDate = now;
    row.CurrPlay = !isPlayEnd;
}

} // namespace

bool GameRanking::Rank(Rows& rows, const GamePlayInfoS& game, bool isPlayEnd, DateTime now) {
    if (game.Score_ < 2) {
        return false;
    }
    const bool changed = Enter(rows, game, isPlayEnd, now);
    if (!changed && isPlayEnd) {
        // The unfinished game's row, not improved, becomes an ordinary finished row.
        for (GameRankInfo& row : rows) {
            if (row.Score > 2) {
                row.CurrPlay = false;
            }
        }
    }
    // True even when Enter changed no row, as the marks may have been cleared above.
    return true;
}

bool GameRanking::Enter(Rows& rows, const GamePlayInfoS& game, bool isPlayEnd, DateTime now) {
    const double score = game.Score_;
    for (std::size_t p = 0; p < rows.size(); ++p) {
        if (!rows[p].CurrPlay) {
            continue;
        }
        // An equal or better stored score stays, mark included; returning here also keeps the same
        // game from being inserted a second time below.
        if (rows[p].Score >= score) {
            return false;
        }
        WriteGameInto(rows[p], game, isPlayEnd, now);
        // Moves up behind rows of an equal score.
        while (p > 0 && rows[p - 1].Score < score) {
            std::swap(rows[p - 1], rows[p]);
            --p;
        }
        return true;
    }
    for (std::size_t j = 0; j < rows.size(); ++j) {
        // A score of 0 marks an unused row, which is filled without moving anything.
        if (rows[j].Score == 0) {
            WriteGameInto(rows[j], game, isPlayEnd, now);
            return true;
        }
        // Strictly lower, so an equal score keeps its place above. Entering 45 into 50, 40, 30
        // stops at row 1 and gives 50, 45, 40.
        if (rows[j].Score < score) {
            if (j + 1 < rows.size()) {
                MoveDown(rows, static_cast<std::int32_t>(j));
            }
            WriteGameInto(rows[j], game, isPlayEnd, now);
            return true;
        }
    }
    return false;
}

void GameRanking::MoveDown(Rows& rows, std::int32_t sIdx) {
    if (rows.size() < 2 || sIdx < 0) {
        return;
    }
    // Runs from the bottom up so each row is copied before it is overwritten.
    for (auto i = static_cast<std::int32_t>(rows.size()) - 2; i >= sIdx; --i) {
        GameRankInfo& from = rows[static_cast<std::size_t>(i)];
        GameRankInfo& to = rows[static_cast<std::size_t>(i) + 1];
        if (from.Score > 0) {
            to.RescueCnt = from.RescueCnt;
            to.Score = from.Score;
            to.MaxValue_ = from.MaxValue_;
            to.WDate = from.WDate;
            from.CurrPlay = false; // the row below keeps its own mark
        }
    }
}
