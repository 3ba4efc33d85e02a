#pragma once
// The rescued-animal gallery beside the board: one slot (CellAni) per animal kind, kinds 1 to 11
// in the left column and 12 to 23 in the right, and a small animal (CellAniMove) flying from the
// merge position to its slot for every rescue. The merge step reports each rescue here.
//
// The flight layer's origin lies 300 units above the board panel's, and the two column layers
// lie at (-600, -300) and (600, -300) in flight-layer coordinates, all at the board's scale; the
// point tables below then start a flight on its board position and end it on its slot.

#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Vec2.h"

#include <cstdint>
#include <string>
#include <vector>

class CellAni;
class SceneObject;

class CellAniMgr : public Component {
public:
    using Template = Engine::Template;

    static inline Handle<CellAniMgr> instance;

    static constexpr std::int32_t LeftSlots = 11; // slots 0 to 10 stand in the left column
    static constexpr float SlotStep = 150;
    static constexpr float SlotBottom = -760; // column-layer coordinates
    static constexpr float SlotScale = 0.6f;
    static constexpr Vec2 LeftColumnOrigin{-600, -300}; // flight-layer coordinates
    static constexpr Vec2 RightColumnOrigin{600, -300};
    static constexpr float FlightLayerAboveBoard = 300;

    Template PfbCellAniL;
    Template PfbCellAniR;
    Handle<SceneObject> CellAniParentR;
    Handle<SceneObject> CellAniParentL;
    std::vector<Handle<CellAni>> ScriptCellAni;
    std::vector<std::string> SPRAnimal; // entry i for kind i + 1
    Handle<SceneObject> CellAniMoveLayer;
    std::vector<Vec2> CellAniMoveEndPos; // flight-layer coordinates, one per slot
    std::vector<Vec2> BaseCellPos;       // flight-layer coordinates, one per board position

    void OnCreate() override;
    // Builds the slots and both point tables.
    void Start() override;

    // One flight from board position Bidx_ to gallery slot Lvl_.
    void MergeCellAni(std::int32_t Bidx_, std::int32_t Lvl_);
    // Slot CellAniidx_ shows its new rescue count.
    void CellAniResetResqueCnt(std::int32_t CellAniidx_);
    // Every slot follows the counts again (after an undo restored older counts).
    void RefreshAllSlots();

    void CreateItem();
    void SetCellAniMoveEndPos();
    void SetBaseCellStartPos();

    // Where a flight to slot i ends, and where one from board position b starts.
    static Vec2 SlotEndPoint(std::int32_t i);
    static Vec2 BoardStartPoint(std::int32_t b, std::int32_t cols);
};
