/*
 * Compares three records of the same board, its pieces, its positions and its stored image, and
 * collects a text for each disagreement instead of stopping at the first. The pieces are walked
 * first to count how many claim each position; the walk over the positions needs that finished
 * count. The rescue total is checked last, apart from the board. The play object is only read.
 */
#include "board/BoardCheck.h"

#include "board/ActCell.h"
#include "board/BaseCell.h"
#include "board/ClsPlay.h"
#include "state/GameState.h"

#include <cmath>
#include <numeric>

namespace {

std::string At(std::int32_t index) { return "position " + std::to_string(index) + ": "; }

} // namespace

std::vector<std::string> BoardCheck::Violations(const ClsPlay& play) {
    using CellState = ClsPlay::CellState;
    std::vector<std::string> out;
    const std::int32_t positions = play.PositionCount();
    // A wrong size is reported but does not end the check: positions past the image's end skip the
    // image comparison below, and surplus entries are not compared.
    if (static_cast<std::int32_t>(play.BeadCellData_.size()) != positions) {
        out.push_back("the board image has " + std::to_string(play.BeadCellData_.size()) + " entries");
    }
    const auto pool = static_cast<std::int32_t>(play.ActCellScript.size());
    // Counted from the pieces' side, because a position names a single piece and so could not
    // reveal a second one claiming it.
    std::vector<int> standing(static_cast<std::size_t>(positions), 0);
    for (std::int32_t a = 0; a < pool; ++a) {
        const ActCell& piece = play.PieceAt(a);
        if (piece.ActCellstate_ == CellState::EMPTY) {
            if (piece.ActCellBidx_ != -1) {
                out.push_back("idle piece " + std::to_string(a) + " stands on position " +
                              std::to_string(piece.ActCellBidx_));
            }
            continue;
        }
        // Neither EMPTY nor ACT, as for a piece that has entered but not yet fallen, so a check in
        // the middle of a turn reports it.
        if (piece.ActCellstate_ != CellState::ACT) {
            out.push_back("piece " + std::to_string(a) + " is still reserved after the turn");
            continue;
        }
        // The range test also protects the index into standing; a piece rejected here is counted
        // on no position.
        if (piece.ActCellBidx_ < 0 || piece.ActCellBidx_ >= positions) {
            out.push_back("piece " + std::to_string(a) + " is on the board without a position");
            continue;
        }
        standing[static_cast<std::size_t>(piece.ActCellBidx_)] += 1;
    }
    for (std::int32_t i = 0; i < positions; ++i) {
        // Indexes run along a row first: with 5 columns, index 7 is column 2, row 1.
        const BaseCell& position = play.PositionAt(i % play.Basecols, i / play.Basecols);
        const bool occupied = position.BaseCellstate_ == CellState::ACT;
        if (occupied) {
            const std::int32_t a = position.BaseCellAidx_;
            if (a < 0 || a >= pool) {
                out.push_back(At(i) + "occupied by piece " + std::to_string(a) + " outside the pool");
            } else {
                const ActCell& piece = play.PieceAt(a);
                if (piece.ActCellBidx_ != i || piece.ActCellstate_ != CellState::ACT) {
                    out.push_back(At(i) + "piece " + std::to_string(a) + " does not point back to it");
                }
                if (piece.ActCellvalue_ != position.BaseCellvalue_) {
                    out.push_back(At(i) + "level " + std::to_string(position.BaseCellvalue_) + " but piece level " +
                                  std::to_string(piece.ActCellvalue_));
                }
            }
            if (standing[static_cast<std::size_t>(i)] != 1) {
                out.push_back(At(i) + std::to_string(standing[static_cast<std::size_t>(i)]) + " pieces stand on it");
            }
        } else {
            if (position.BaseCellAidx_ != -1) {
                out.push_back(At(i) + "free but names piece " + std::to_string(position.BaseCellAidx_));
            }
            if (standing[static_cast<std::size_t>(i)] != 0) {
                out.push_back(At(i) + "free but a piece stands on it");
            }
        }
        if (static_cast<std::size_t>(i) >= play.BeadCellData_.size()) {
            continue;
        }
        const auto& entry = play.BeadCellData_[static_cast<std::size_t>(i)];
        if (!entry) {
            out.push_back(At(i) + "its image entry is empty");
            continue;
        }
        // The level is left out here and compared only for occupied positions, so a leftover level
        // in a free entry is no violation.
        if (entry->BeadCellidx_ != i || entry->Aidx_ != position.BaseCellAidx_ ||
            entry->state_ != position.BaseCellstate_) {
            out.push_back(At(i) + "image entry disagrees on index, piece or state");
        } else if (occupied && entry->Value_ != position.BaseCellvalue_) {
            out.push_back(At(i) + "image entry disagrees on level");
        }
    }
    const GameState& gameState = play.Game();
    const auto& counts = gameState.GamePlayCurr.PlayRescueCount_;
    // Absent counts sum to zero, so the total must then be zero too; the 0.0 start keeps the
    // addition in double.
    const double sum = counts ? std::accumulate(counts->begin(), counts->end(), 0.0) : 0.0;
    if (std::fabs(sum - gameState.GamePlayCurr.RescueTot_) > 1e-6) {
        out.push_back("rescued total " + std::to_string(gameState.GamePlayCurr.RescueTot_) +
                      " is not the sum of the counts " + std::to_string(sum));
    }
    return out;
}
