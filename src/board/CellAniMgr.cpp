/*
 * Builds the gallery slots from the picture list and works out beforehand where flights start and
 * end, so that a rescue needs only two table lookups and a new flying object. Start has to run
 * before the first MergeCellAni, since the point tables are empty until then. Slots, pictures and
 * end points share one zero-based index, the kind number minus one.
 */
#include "board/CellAniMgr.h"

#include "board/CellAni.h"
#include "board/CellAniMove.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "rules/BoardRules.h"
#include "state/Guard.h"

#include <string>

void CellAniMgr::OnCreate() {
    if (ClaimInstance(instance)) {
        ScriptCellAni.clear();
        CellAniMoveEndPos.clear();
        BaseCellPos.clear();
    }
}

void CellAniMgr::Start() {
    CreateItem();
    SetCellAniMoveEndPos();
    SetBaseCellStartPos();
}

// Slot 0 ends at (-600, -1060) and slot 10 at (-600, 440); slot 11 starts the right column at the
// bottom again, at (600, -1060).
Vec2 CellAniMgr::SlotEndPoint(std::int32_t i) {
    if (i < LeftSlots) {
        return {LeftColumnOrigin.x, LeftColumnOrigin.y + SlotBottom + SlotStep * static_cast<float>(i)};
    }
    return {RightColumnOrigin.x, RightColumnOrigin.y + SlotBottom + SlotStep * static_cast<float>(i - LeftSlots)};
}

// With 5 columns, position 7 is column 2, row 1, which gives the point (0, -805).
Vec2 CellAniMgr::BoardStartPoint(std::int32_t b, std::int32_t cols) {
    const std::int32_t column = b % cols;
    const std::int32_t row = b / cols;
    return {200.0f * static_cast<float>(column) - 400.0f, 200.0f * static_cast<float>(row) - 1005.0f};
}

void CellAniMgr::CreateItem() {
    Guarded("CellAniMgr::CreateItem Error=", [this] {
        ScriptCellAni.assign(SPRAnimal.size(), {});
        for (std::size_t i = 0; i < SPRAnimal.size(); ++i) {
            const bool left = static_cast<std::int32_t>(i) < LeftSlots;
            const auto step = static_cast<float>(left ? i : i - static_cast<std::size_t>(LeftSlots));
            SceneObject& parent = left ? *CellAniParentL : *CellAniParentR;
            // The name is more than a label: CellAni::Start parses it as the kind number, so entry
            // 0 must be named "1".
            SceneObject& slot =
                GetEngine().Instantiate(left ? PfbCellAniL : PfbCellAniR, parent, std::to_string(i + 1));
            // Relative to the column layer, so without the column origin that SlotEndPoint adds.
            // The two formulas must change together, or flights end beside their slots.
            slot.SetLocalPosition({0, SlotBottom + SlotStep * step});
            slot.SetScale(SlotScale);
            Handle<CellAni> script = slot.GetHandle<CellAni>();
            ScriptCellAni[i] = script;
            script->SetImage(SPRAnimal[i]);
        }
    });
}

void CellAniMgr::SetCellAniMoveEndPos() {
    Guarded("CellAniMgr::SetCellAniMoveEndPos Error=", [this] {
        CellAniMoveEndPos.clear();
        for (std::size_t i = 0; i < SPRAnimal.size(); ++i) {
            CellAniMoveEndPos.push_back(SlotEndPoint(static_cast<std::int32_t>(i)));
        }
    });
}

void CellAniMgr::SetBaseCellStartPos() {
    Guarded("CellAniMgr::SetBaseCellStartPos Error=", [this] {
        BaseCellPos.clear();
        const std::int32_t positions = BoardRules::Rows * BoardRules::Columns;
        for (std::int32_t b = 0; b < positions; ++b) {
            BaseCellPos.push_back(BoardStartPoint(b, BoardRules::Columns));
        }
    });
}

void CellAniMgr::MergeCellAni(std::int32_t Bidx_, std::int32_t Lvl_) {
    Guarded("CellAniMgr::MergeCellAni error=", [&] {
        // Everything the flight needs is looked up first: a bad index leaves no stray animal.
        const Vec2 start = BaseCellPos.at(static_cast<std::size_t>(Bidx_));
        const Vec2 end = CellAniMoveEndPos.at(static_cast<std::size_t>(Lvl_));
        const std::string picture = SPRAnimal.at(static_cast<std::size_t>(Lvl_));
        SceneObject& object = GetEngine().Instantiate(CellAniMove::Build, *CellAniMoveLayer, "CellAniMove");
        object.SetScale(SlotScale);
        object.SetLocalPosition(start);
        object.GetHandle<CellAniMove>()->StartMove(picture, start, end);
    });
}

// Takes the zero-based slot, not the kind: a rescue of kind 5 arrives here as 4.
void CellAniMgr::CellAniResetResqueCnt(std::int32_t CellAniidx_) {
    Guarded("CellAniMgr::CellAniResetResqueCnt Error=",
            [&] { ScriptCellAni.at(static_cast<std::size_t>(CellAniidx_))->SetResqueCnt(); });
}

// Each slot goes through its own guarded call, so one that fails does not keep the later ones from
// refreshing.
void CellAniMgr::RefreshAllSlots() {
    for (std::size_t i = 0; i < ScriptCellAni.size(); ++i) {
        CellAniResetResqueCnt(static_cast<std::int32_t>(i));
    }
}
