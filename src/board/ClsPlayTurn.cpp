// ClsPlay: one turn: the moved pieces fall, equal neighbours merge into them, grown pieces fall
// again, until nothing merges or falls. Only moved pieces start merges.

#include "board/ActCell.h"
#include "board/BaseCell.h"
#include "board/ClsPlay.h"
#include "state/Guard.h"
#include "state/LogMgr.h"

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

Sequence ClsPlay::IEPlayStartTurn() {
    co_await IEMoveCellDown();
    co_await WaitSeconds(SlideSeconds);
    if (IsAddCellFlag) {
        // The new animal after next is drawn with the highest level from before this turn.
        AddActCellNew(true);
    }
    PlayStartTurnSubcnt = 0;
    co_await IEPlayStartTurnSub();
}

Sequence ClsPlay::IEMoveCellDown() {
    for (std::size_t i = 0; i < MoveActCell.size(); ++i) {
        const MoveActCellData moved = MoveActCell[i];
        FindEmptyBaseCellDown(moved.col, moved.row, moved.idx, static_cast<std::int32_t>(i));
    }
    co_await WaitFrame();
}

Sequence ClsPlay::IEPlayStartTurnSub() {
    PlayStartTurnSubcnt = 0;
    bool goOn = true;
    while (goOn) {
        co_await IEPlayStartTurnSub2();
        FindMoveCell();
        PlayStartTurnSubcnt += 1;
        if (PlayStartTurnSubcnt > TurnLoopBound) {
            LogMgr::Write("ClsPlay::PlayStartTurn SameMergeCell acnt >50 ", true, 1);
            goOn = false;
        } else if (MoveActCell.empty()) {
            goOn = false;
        }
        co_await WaitSeconds(0.1);
    }
}

Sequence ClsPlay::IEPlayStartTurnSub2() {
    PlayStartTurnSub2cnt = 0;
    bool goOn = true;
    while (goOn) {
        FindSameCellS();
        if (SameActCell.empty()) {
            goOn = false;
        } else {
            if (!SameMergeCell()) {
                PlayState_ = PlayState::IsEnd;
                SameActCell.clear();
                RescueGameOver();
                goOn = false;
            }
            SameActCell.clear();
            PlayStartTurnSub2cnt += 1;
            if (PlayStartTurnSub2cnt > TurnLoopBound) {
                goOn = false;
            }
        }
        co_await WaitSeconds(0.1);
    }
}

bool ClsPlay::FindEmptyBaseCellDown(std::int32_t col_, std::int32_t row_, std::int32_t DownCellIdx_,
                                    std::int32_t MoveActCellidx_) {
    bool moved = false;
    const bool ok = Guarded("ClsPlay::FindEmptyBaseCellDown error=", [&] {
        for (std::int32_t r = 0; r < row_; ++r) {
            BaseCell& target = PositionAt(col_, r);
            if (target.BaseCellstate_ != CellState::EMPTY) {
                continue;
            }
            MoveActCell.at(static_cast<std::size_t>(MoveActCellidx_)).row = r;
            ActCell& piece = PieceAt(DownCellIdx_);
            piece.StartMove(target.BaseCellx_, target.BaseCelly_);
            piece.ActCellBidx_ = target.BaseCellBeadidx_;
            piece.ActCellstate_ = CellState::ACT;
            target.BaseCellstate_ = CellState::ACT;
            target.BaseCellAidx_ = DownCellIdx_;
            target.BaseCellvalue_ = piece.ActCellvalue_;
            target.ClsPlayBeadCellDataSetData();
            if (row_ < Baserows) {
                PositionAt(col_, row_).Reset(); // a dropped piece comes from above and leaves nothing
            }
            moved = true;
            return;
        }
    });
    if (!ok) {
        PlayState_ = PlayState::IsEnd;
        return false;
    }
    return moved;
}

void ClsPlay::FindMoveCell() {
    Guarded("ClsPlay::FindMoveCell error=", [this] {
        MoveActCell.clear();
        if (Baserows < 2) {
            return;
        }
        // Bottom-up: a lower piece has fallen before the one above it is looked at.
        for (std::int32_t r = 1; r < Baserows; ++r) {
            for (std::int32_t c = 0; c < Basecols; ++c) {
                const BaseCell& position = PositionAt(c, r);
                if (position.BaseCellstate_ == CellState::ACT &&
                    PositionAt(c, r - 1).BaseCellstate_ == CellState::EMPTY) {
                    const std::int32_t piece = position.BaseCellAidx_;
                    MoveActCell.push_back({piece, c, r});
                    FindEmptyBaseCellDown(c, r, piece, static_cast<std::int32_t>(MoveActCell.size()) - 1);
                }
            }
        }
    });
}

void ClsPlay::FindSameCellS() {
    Guarded("ClsPlay::FindSameCellS error=", [this] {
        SameActCell.clear();
        for (std::size_t i = 0; i < MoveActCell.size(); ++i) {
            if (PieceAt(MoveActCell[i].idx).ActCellvalue_ >= 1) {
                FindSameCell(static_cast<std::int32_t>(i));
            }
        }
    });
}

void ClsPlay::FindSameCell(std::int32_t MoveActCellidx_) {
    const bool ok = Guarded("ClsPlay::FindSameCell error=", [&] {
        const MoveActCellData moved = MoveActCell.at(static_cast<std::size_t>(MoveActCellidx_));
        const std::int32_t v = PieceAt(moved.idx).ActCellvalue_;
        if (v < 0) {
            return;
        }
        const std::int32_t c = moved.col;
        const std::int32_t r = moved.row;
        std::vector<std::int32_t> list;
        auto look = [&](std::int32_t col, std::int32_t row) {
            if (col < 0 || col >= Basecols || row < 0 || row >= Baserows) {
                return;
            }
            const BaseCell& neighbour = PositionAt(col, row);
            if (neighbour.BaseCellvalue_ == v && GetFindSameActCell(neighbour.BaseCellAidx_)) {
                list.push_back(neighbour.BaseCellAidx_);
            }
        };
        look(c, r - 1); // below
        look(c - 1, r); // left
        look(c + 1, r); // right
        look(c, r + 1); // above
        if (!list.empty()) {
            SameActCell.push_back({moved.idx, std::move(list)});
        }
    });
    if (!ok) {
        PlayState_ = PlayState::IsEnd;
    }
}

bool ClsPlay::GetFindSameActCell(std::int32_t ACellidx_) { return ACellidx_ >= 0; }

bool ClsPlay::SameMergeCell() {
    bool applied = false;
    Guarded("ClsPlay::SameMergeCell error=", [&] {
        for (std::size_t e = 0; e < SameActCell.size(); ++e) {
            const SameActCellData merge = SameActCell[e];
            const std::int32_t b = merge.BaseActCell;
            if (b < 0 || static_cast<std::size_t>(b) >= ActCellScript.size() || merge.SameCell.empty()) {
                continue;
            }
            ActCell& base = PieceAt(b);
            if (base.ActCellBidx_ == -1) {
                continue; // absorbed by an earlier merge of this pass
            }
            std::int32_t n = 0;
            if (!SameMergeCellSub(merge, n)) {
                return; // failed: the game ends
            }
            if (n == 0) {
                continue;
            }
            std::int32_t col = -1;
            std::int32_t row = -1;
            if (!BaseCellIdxGetColRow(base.ActCellBidx_, col, row)) {
                return;
            }
            BaseCell& position = PositionAt(col, row);
            position.BaseCellvalue_ += n;
            position.ClsPlayBeadCellDataSetData();
            base.ActCellMergeM(n);
            // The grown piece drops into a gap its merge may have opened below it.
            std::int32_t entry = -1;
            for (std::size_t m = 0; m < MoveActCell.size(); ++m) {
                if (MoveActCell[m].idx == b) {
                    entry = static_cast<std::int32_t>(m);
                    break;
                }
            }
            if (base.ActCellstate_ != CellState::EMPTY && BaseCellIdxGetColRow(base.ActCellBidx_, col, row)) {
                FindEmptyBaseCellDown(col, row, b, entry);
            }
        }
        applied = true;
    });
    return applied;
}

bool ClsPlay::SameMergeCellSub(const SameActCellData& Sc_, std::int32_t& removed) {
    removed = 0;
    return Guarded("ClsPlay::SameMergeCellSub error=", [&] {
        for (const std::int32_t index : Sc_.SameCell) {
            ActCell& piece = PieceAt(index);
            if (piece.ActCellBidx_ == -1) {
                continue; // absorbed earlier in this pass
            }
            initBaseCellScript(piece.ActCellBidx_);
            piece.ActCellMergeR();
            removed += 1;
        }
    });
}

std::int32_t ClsPlay::FindActBaseCellCol(std::int32_t col_) {
    for (std::int32_t row = Baserows - 1; row >= 0; --row) {
        const BaseCell& position = PositionAt(col_, row);
        if (position.BaseCellstate_ == CellState::ACT) {
            return position.BaseCellvalue_;
        }
    }
    return -1;
}
