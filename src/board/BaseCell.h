#pragma once
// One fixed board position of the play scene: shows which piece the rules put there (ClsPlay sets
// its fields as it shows a move). Its tap target's handler is set by ClsPlay when it builds the
// board and goes straight to ClsPlay::PositionTapped.

#include "platform/engine/Component.h"
#include "state/BoardModel.h"

#include <cstdint>

class BaseCell : public Component {
public:
    using CellState = ClsPlayModel::CellState;

    bool WorkFlag = false; // a tap on this position is being handled
    std::int32_t BaseCellBeadidx_ = 0;
    std::int32_t BaseCellAidx_ = -1;
    std::int32_t BaseCellvalue_ = 0;
    std::int32_t BaseCellrow_ = 0;
    std::int32_t BaseCellcol_ = 0;
    float BaseCellx_ = 0;
    float BaseCelly_ = 0;
    double BaseCellscore_ = 0;
    CellState BaseCellstate_ = CellState::EMPTY;

    void Start() override;

    void SetBaseCellData(std::int32_t Bidx_, std::int32_t Aidx_, std::int32_t value_, std::int32_t col_,
                         std::int32_t row_, float x_, float y_, double score_, CellState state_);
    // Free: no piece, level -1, score -1, EMPTY.
    void Reset();
};
