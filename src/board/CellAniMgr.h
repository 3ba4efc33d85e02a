#pragma once
// The rescued-animal gallery beside the board: one slot per animal kind, and a small animal
// flying from the merge position to its slot for every rescue. The merge step reports each
// rescue here. The slots (CellAni) and flights (CellAniMove) come with the play screen.

#include "platform/Component.h"
#include "platform/Handle.h"

#include <cstdint>

class CellAniMgr : public Component {
public:
    static inline Handle<CellAniMgr> instance;

    void OnCreate() override;

    // One flight from board position Bidx_ to gallery slot Lvl_.
    void MergeCellAni(std::int32_t Bidx_, std::int32_t Lvl_);
    // Slot CellAniidx_ shows its new rescue count.
    void CellAniResetResqueCnt(std::int32_t CellAniidx_);
};
