// ClsPlay: entering a game into the local top-10 ranking, which also holds the unfinished game.

#include "board/ClsPlay.h"
#include "platform/time/LocalDateTime.h"
#include "state/ClsGameCom.h"
#include "state/Guard.h"

#include <utility>

namespace {

void WriteGameInto(ClsData::GameRankInfo& row, bool isPlayEnd) {
    const ClsData::GamePlayInfoS& game = ClsData::GamePlayCurr;
    row.RescueCnt = game.RescueTot_;
    row.Score = game.Score_;
    row.MaxValue_ = game.MaxValue_;
    row.WDate = LocalDateTime::Now();
    row.CurrPlay = !isPlayEnd;
}

} // namespace

void ClsPlay::GameScoreDataCheck(bool isPlayEnd) {
    Guarded("ClsPlay::GameScoreDataCheck Error=", [isPlayEnd] {
        if (RankGame(isPlayEnd)) {
            ClsGameCom::FileRankSave(); // whether or not a row changed
        }
    });
}

bool ClsPlay::RankGame(bool isPlayEnd) {
    if (ClsData::GamePlayCurr.Score_ < 2) {
        return false;
    }
    const bool changed = GameScoreDataCheckSub(isPlayEnd);
    if (!changed && isPlayEnd) {
        // The unfinished game's row, not improved, becomes an ordinary finished row.
        for (ClsData::GameRankInfo& row : ClsData::GameRankCurr) {
            if (row.Score > 2) {
                row.CurrPlay = false;
            }
        }
    }
    return true;
}

bool ClsPlay::GameScoreDataCheckSub(bool isPlayEnd) {
    std::vector<ClsData::GameRankInfo>& rows = ClsData::GameRankCurr;
    const double score = ClsData::GamePlayCurr.Score_;
    for (std::size_t p = 0; p < rows.size(); ++p) {
        if (!rows[p].CurrPlay) {
            continue;
        }
        if (rows[p].Score >= score) {
            return false;
        }
        WriteGameInto(rows[p], isPlayEnd);
        // Moves up behind rows of an equal score.
        while (p > 0 && rows[p - 1].Score < score) {
            std::swap(rows[p - 1], rows[p]);
            --p;
        }
        return true;
    }
    for (std::size_t j = 0; j < rows.size(); ++j) {
        if (rows[j].Score == 0) {
            WriteGameInto(rows[j], isPlayEnd);
            return true;
        }
        if (rows[j].Score < score) {
            if (j + 1 < rows.size()) {
                GameScoreDataDown(static_cast<std::int32_t>(j));
            }
            WriteGameInto(rows[j], isPlayEnd);
            return true;
        }
    }
    return false;
}

void ClsPlay::GameScoreDataDown(std::int32_t sIdx) {
    std::vector<ClsData::GameRankInfo>& rows = ClsData::GameRankCurr;
    if (rows.size() < 2 || sIdx < 0) {
        return;
    }
    for (auto i = static_cast<std::int32_t>(rows.size()) - 2; i >= sIdx; --i) {
        ClsData::GameRankInfo& from = rows[static_cast<std::size_t>(i)];
        ClsData::GameRankInfo& to = rows[static_cast<std::size_t>(i) + 1];
        if (from.Score > 0) {
            to.RescueCnt = from.RescueCnt;
            to.Score = from.Score;
            to.MaxValue_ = from.MaxValue_;
            to.WDate = from.WDate;
            from.CurrPlay = false; // the row below keeps its own mark
        }
    }
}
