#pragma once
// One fixed board position of the play scene. Holds which piece stands there and has the board
// (ClsPlay) mirror it into the board image after every change; its tap target calls OnClick,
// which hands every tap on the board to ClsPlay::PositionTapped.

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

    void OnClick();
    void SetBaseCellData(std::int32_t Bidx_, std::int32_t Aidx_, std::int32_t value_, std::int32_t col_,
                         std::int32_t row_, float x_, float y_, double score_, CellState state_);
    // Has the board write this position into its board image entry.
    void ClsPlayBeadCellDataSetData();
    // Free: no piece, level -1, score -1, EMPTY; mirrored.
    void Reset();
};
