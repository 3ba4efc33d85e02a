#pragma once
// The board's enumerations and records. ClsPlay derives from ClsPlayModel, so the names read
// ClsPlay::CellState, ClsPlay::BeadCellData, ...; the save layer needs them without the engine.

#include "state/RecordField.h"

#include <cstdint>
#include <vector>

struct ClsPlayModel {
    enum class CellState : std::int32_t { EMPTY = 0, ACT = 1, Next = 2 };

    enum class PlayState : std::int32_t {
        IsPlay = 0,
        IsMove = 1,
        IsPause = 2,
        IsEnd = 3,
        Bonus1 = 4,
        Bonus2 = 5,
        Bonus3 = 6,
        Bonus4 = 7
    };

    enum class BonusSubState : std::int32_t { Step0 = 0, Step1 = 1, Step2 = 2 };

    // Saved image of one board position; the array of them is the board image.
    struct BeadCellData {
        std::int32_t BeadCellidx_ = 0;
        std::int32_t Aidx_ = -1;
        std::int32_t Value_ = 0;
        std::int32_t row_ = 0;
        std::int32_t col_ = 0;
        float x_ = 0;
        float y_ = 0;
        double Score_ = 0;
        CellState state_ = CellState::EMPTY;

        BeadCellData() = default;
        // Column before row, unlike the member order.
        BeadCellData(std::int32_t bidx, std::int32_t aidx, std::int32_t value, std::int32_t col, std::int32_t row,
                     float x, float y, double score, CellState state)
            : BeadCellidx_(bidx), Aidx_(aidx), Value_(value), row_(row), col_(col), x_(x), y_(y), Score_(score),
              state_(state) {}

        friend bool operator==(const BeadCellData&, const BeadCellData&) = default;

        static constexpr auto Fields() {
            using R = BeadCellData;
            return std::tuple(Field("BeadCellidx_", &R::BeadCellidx_), Field("Aidx_", &R::Aidx_),
                              Field("Value_", &R::Value_), Field("row_", &R::row_), Field("col_", &R::col_),
                              Field("x_", &R::x_), Field("y_", &R::y_), Field("Score_", &R::Score_),
                              Field("state_", &R::state_));
        }
    };

    // A piece moved in the current step; row is Baserows for a piece about to drop.
    struct MoveActCellData {
        std::int32_t idx = 0;
        std::int32_t col = 0;
        std::int32_t row = 0;
    };

    // A merge found in the current pass: the absorbing piece and the pieces of its equal
    // neighbours (below, left, right, above).
    struct SameActCellData {
        std::int32_t BaseActCell = 0;
        std::vector<std::int32_t> SameCell;
    };

    // One position chosen for the exchange item; every field -1 when empty.
    struct ExchCellData {
        std::int32_t Bidx = -1;
        std::int32_t Aidx = -1;
        std::int32_t col = -1;
        std::int32_t row = -1;
        std::int32_t Value = -1;

        ExchCellData() = default;
        ExchCellData(std::int32_t bidx, std::int32_t aidx, std::int32_t column, std::int32_t rowIndex,
                     std::int32_t value)
            : Bidx(bidx), Aidx(aidx), col(column), row(rowIndex), Value(value) {}

        friend bool operator==(const ExchCellData&, const ExchCellData&) = default;
    };
};
