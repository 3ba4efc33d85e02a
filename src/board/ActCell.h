#pragma once
// One animal piece: a board piece of the pool, or one of the two next-animal displays. The
// rules decide where it goes and what it is worth; the piece shows its animal (look, value,
// badge, exchange marks), slides to its position and shows its merges.
//
// The view parts are set by the piece template. A piece built without them (the simulator's
// lean pieces) keeps its model and skips the drawing.

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Label.h"
#include "platform/engine/Sequence.h"
#include "platform/engine/Vec2.h"
#include "state/BoardModel.h"

#include <cstdint>
#include <string>

class SceneObject;

class ActCell : public Component {
public:
    using CellState = ClsPlayModel::CellState;

    static constexpr const char* MoveSequenceName = "IEMoveCell";
    static constexpr const char* BlinkSequenceName = "IESelectingCell";
    static constexpr const char* BadgeSequenceName = "IEActBonusUP";
    static constexpr const char* MergePopSequenceName = "IEMergePop";
    static constexpr double SlideSeconds = 0.3;
    static constexpr Vec2 ParkedPoint{5000, 5000};
    static constexpr Vec2 Next1Point{0, 850};
    static constexpr Vec2 Next2Point{400, 900};

    Handle<Label> ActNum;     // the animal's value; empty after a reset
    Handle<Label> txtB;       // the item badge "UP" / "DOWN"
    Handle<SceneObject> AniP; // carries the Animator that draws the animal
    CellState ActCellstate_ = CellState::EMPTY;
    std::int32_t ActCellActidx_ = -1;
    std::int32_t ActCellBidx_ = -1;
    std::int32_t ActCellvalue_ = -1;
    Handle<SceneObject> ObjB1; // selection ring of the first exchange piece
    Handle<SceneObject> ObjB2; // decoration; blinks on exchange candidates
    // Optional marks of the layout: shown while the piece is an exchange candidate, and the
    // short glow of a merge. Feedback only; the rules never read them.
    Handle<SceneObject> ObjCandidate;
    Handle<SceneObject> ObjMergeGlow;
    static constexpr double MergePopSeconds = 0.25;

    void Start() override;

    // Properties
    std::int32_t _idx() const { return ActCellActidx_; }
    CellState State() const { return ActCellstate_; }
    void State(CellState state) { ActCellstate_ = state; }
    std::int32_t Bidx() const { return ActCellBidx_; }
    void Bidx(std::int32_t bidx) { ActCellBidx_ = bidx; }
    std::int32_t ActCellValue() const { return ActCellvalue_; }
    void ActCellValue(std::int32_t value); // stores the level, then SetSprite()
    Vec2 LocalPosition() const;
    void LocalPosition(Vec2 position);

    void initActCellScript();  // back to the pool: parked and hidden
    void initActCellScript1(); // the next-animal display
    void initActCellScript2(); // the display of the animal after it
    void SetActCellData(std::int32_t Aidx_, std::int32_t Bidx_, std::int32_t value_, CellState state_);
    void SetSprite();
    void SetPosition(Vec2 vct_);

    // Starts the 0.3 s slide to (x, y), replacing a slide still under way; not waited for.
    void StartMove(float x, float y);
    Sequence IEMoveCell(float x, float y);

    // The merge as the rules resolved it: the sound as it starts; then the score rising, the pop,
    // the animals flying to the gallery and the new level, `count` pieces of `level` absorbed.
    void PlayMergeSound();
    void ShowMerge(std::int32_t level, std::int32_t count, double gain);
    // A merge past the top animal: the piece flies to the gallery's top slot (it leaves next).
    void ShowTopRescue(double gain, std::int32_t topLevel);
    // The piece leaves the board (absorbed or rescued): its sound, back to the pool.
    void ActCellMergeR();
    static double GetScore(std::int32_t mvalue_);

    void SetExchSelectedCell();
    void SetExchSelectingCell();
    void ExchSelectCancel();
    Sequence IESelectingCell();
    void ActBonusUP();
    void ActBonusDown();
    Sequence IEActBonusUP();

private:
    void ResetView(CellState state, Vec2 point, bool shown, const char* prefix);
    void SetNumberText(const std::string& text);
    void ShowPart(const Handle<SceneObject>& part, bool shown);
    void ShowBadge(const std::string& text);
    // A short pop of the animal picture and the merge glow; the piece itself keeps its scale.
    void StartMergePop();
    Sequence IEMergePop();
    void EndMergePop();
    void ShowScoreGain(double gain, bool topRescue);
    static void PlayEffect(const std::string& clip);
};
