/*
 * Holds the data of one board position, filled in as a whole by SetBaseCellData and emptied of its
 * piece by Reset.
 */
#include "board/BaseCell.h"

void BaseCell::Start() { WorkFlag = false; }

void BaseCell::SetBaseCellData(std::int32_t Bidx_, std::int32_t Aidx_, std::int32_t value_, std::int32_t col_,
                               std::int32_t row_, float x_, float y_, double score_, CellState state_) {
    BaseCellBeadidx_ = Bidx_;
    BaseCellAidx_ = Aidx_;
    BaseCellvalue_ = value_;
    BaseCellcol_ = col_;
    BaseCellrow_ = row_;
    BaseCellx_ = x_;
    BaseCelly_ = y_;
    BaseCellscore_ = score_;
    BaseCellstate_ = state_;
}

// Index, column, row and coordinates are kept, because the position itself stays where it is.
void BaseCell::Reset() {
    BaseCellAidx_ = -1;
    BaseCellvalue_ = -1;
    BaseCellscore_ = -1;
    BaseCellstate_ = CellState::EMPTY;
}
