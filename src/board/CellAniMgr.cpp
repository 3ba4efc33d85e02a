#include "board/CellAniMgr.h"

void CellAniMgr::OnCreate() { ClaimInstance(instance); }

// Filled in with the play screen.
void CellAniMgr::MergeCellAni(std::int32_t, std::int32_t) {}

// Filled in with the play screen.
void CellAniMgr::CellAniResetResqueCnt(std::int32_t) {}
