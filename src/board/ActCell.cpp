/*
 * Shows one piece's state on screen and animates it, while the decisions come from outside.
 * Setting the level leads to SetSprite, which fetches the look from ClsPlay and hands it to the
 * Animator. Slide, blink, badge and merge pop are named sequences that run over several frames, so
 * a reset can stop each by its name before the piece is used again. View parts are looked up
 * through TryGet at each use, and an absent one is skipped.
 */
#include "board/ActCell.h"

#include "board/CellAniMgr.h"
#include "board/ClsPlay.h"
#include "board/ScoreRise.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "rules/BoardRules.h"
#include "state/ClsSoundManager.h"
#include "state/Guard.h"

#include <string>

namespace {

// Animations measure time on the engine's scheduler, so they follow a manually stepped clock as
// well.
double FrameClock(const Component& component) { return component.GetEngine().Scheduler().Now(); }

void FlyToGallery(std::int32_t bidx, std::int32_t slot) {
    if (auto* gallery = CellAniMgr::instance.TryGet()) {
        gallery->MergeCellAni(bidx, slot);
    }
}

} // namespace

void ActCell::Start() {
    if (auto* badge = txtB.TryGet()) {
        badge->Owner().SetShown(false);
    }
}

// --- properties

void ActCell::ActCellValue(std::int32_t value) {
    // The level must be stored first, because SetSprite reads it for both the number and the look.
    ActCellvalue_ = value;
    SetSprite();
}

Vec2 ActCell::LocalPosition() const { return Owner().LocalPosition(); }

void ActCell::LocalPosition(Vec2 position) { Owner().SetLocalPosition(position); }

// --- resets

void ActCell::initActCellScript() {
    ResetView(CellState::EMPTY, ParkedPoint, false, "ActCell::initActCellScript error=");
}

void ActCell::initActCellScript1() {
    ResetView(CellState::Next, Next1Point, true, "ActCell::initActCellScript1 error=");
}

void ActCell::initActCellScript2() {
    ResetView(CellState::Next, Next2Point, false, "ActCell::initActCellScript2 error=");
}

void ActCell::ResetView(CellState state, Vec2 point, bool shown, const char* prefix) {
    Guarded(prefix, [&] {
        // A slide, blink or badge of the piece's last use must not run into its next one.
        StopSequence(MoveSequenceName);
        StopSequence(BlinkSequenceName);
        StopSequence(BadgeSequenceName);
        StopSequence(MergePopSequenceName);
        // A stopped pop never reaches its own ending, so the picture's scale and the glow are put
        // back here.
        EndMergePop();
        ShowPart(ObjCandidate, false);
        if (state == CellState::EMPTY) {
            Owner().SetScale(1.0f); // a badge cut short leaves no enlarged board piece
        }
        // Position and level are cleared, but ActCellActidx_ stays, as the piece keeps its index
        // across resets.
        ActCellBidx_ = -1;
        ActCellvalue_ = -1;
        SetNumberText("");
        ShowPart(ObjB1, false);
        // The blink may have been stopped in its hidden half, so the decoration is switched on
        // again.
        ShowPart(ObjB2, true);
        if (auto* badge = txtB.TryGet()) {
            badge->Owner().SetShown(false);
        }
        ActCellstate_ = state;
        LocalPosition(point);
        Owner().SetShown(shown);
    });
}

// Changes the data only: the number stays blank and the look unchanged until SetSprite runs.
void ActCell::SetActCellData(std::int32_t Aidx_, std::int32_t Bidx_, std::int32_t value_, CellState state_) {
    Guarded("ActCell::SetActCellData error=", [&] {
        ActCellActidx_ = Aidx_;
        ActCellBidx_ = Bidx_;
        ActCellvalue_ = value_;
        ActCellstate_ = state_;
        SetNumberText("");
    });
}

// --- showing

void ActCell::SetSprite() {
    Owner().SetShown(true);
    SetNumberText(std::to_string(ActCellvalue_));
    // The look is asked for even when the piece has no view parts, so ClsPlay::instance must be
    // set before a level is shown.
    std::shared_ptr<const Look> look = ClsPlay::instance->CellAniCtrl(ActCellvalue_);
    if (auto* part = AniP.TryGet()) {
        if (auto* animator = part->GetComponent<Animator>()) {
            animator->SetLook(std::move(look));
        }
    }
}

void ActCell::SetPosition(Vec2 vct_) {
    LocalPosition(vct_);
    Owner().SetShown(true);
}

void ActCell::StartMove(float x, float y) {
    // Two slides at once would both write the position. The new one starts from wherever the old
    // one left the piece.
    StopSequence(MoveSequenceName);
    StartSequence(IEMoveCell(x, y), MoveSequenceName);
}

Sequence ActCell::IEMoveCell(float x, float y) {
    const Vec2 start = LocalPosition();
    const Vec2 end{x, y};
    const double startTime = FrameClock(*this);
    PlayEffect("AClipCellDown");
    for (;;) {
        const double elapsed = FrameClock(*this) - startTime;
        if (elapsed > SlideSeconds) {
            // The last frame before the limit usually falls short of the target, so the exact end
            // point is set here.
            LocalPosition(end);
            co_return;
        }
        // From (0, 0) to (100, 200), 0.15 s into the 0.3 s slide gives a fraction of 0.5 and the
        // point (50, 100).
        LocalPosition(start + (end - start) * static_cast<float>(elapsed / SlideSeconds));
        co_await WaitFrame();
    }
}

// --- merging

void ActCell::PlayMergeSound() { PlayEffect("AClipCellMerge"); }

void ActCell::ShowMerge(std::int32_t level, std::int32_t count, double gain) {
    Guarded("ActCell::ActCellMergeM error=", [&] {
        ShowScoreGain(gain, false);
        StartMergePop();
        for (std::int32_t k = 0; k < count; ++k) {
            // Slots count from 0 and levels from 1. With level 3 and count 2 the flights go to
            // slots 2 and 3, and the piece then becomes level 5.
            FlyToGallery(ActCellBidx_, level - 1 + k);
        }
        ActCellValue(level + count);
    });
}

// The level is left as it is, since no higher animal exists; a top level of 23 flies to slot 22.
void ActCell::ShowTopRescue(double gain, std::int32_t topLevel) {
    Guarded("ActCell::ActCellMergeM error=", [&] {
        ShowScoreGain(gain, true);
        FlyToGallery(ActCellBidx_, topLevel - 1);
    });
}

void ActCell::ActCellMergeR() {
    PlayEffect("AClipCellHide");
    initActCellScript();
}

double ActCell::GetScore(std::int32_t mvalue_) { return BoardRules::ScoreOf(mvalue_); }

// --- exchange marks and item badge

void ActCell::SetExchSelectedCell() { ShowPart(ObjB1, true); }

void ActCell::SetExchSelectingCell() {
    ShowPart(ObjCandidate, true);
    StartSequence(IESelectingCell(), BlinkSequenceName);
}

// The blink is stopped before ObjB2 is shown, so the decoration cannot stay hidden.
void ActCell::ExchSelectCancel() {
    ShowPart(ObjB1, false);
    ShowPart(ObjCandidate, false);
    StopSequence(BlinkSequenceName);
    ShowPart(ObjB2, true);
}

// Has no end of its own: it blinks once a second until ExchSelectCancel or a reset stops it.
Sequence ActCell::IESelectingCell() {
    for (;;) {
        ShowPart(ObjB2, false);
        co_await WaitSeconds(0.5);
        ShowPart(ObjB2, true);
        co_await WaitSeconds(0.5);
    }
}

void ActCell::ActBonusUP() {
    ShowBadge("UP");
    StartSequence(IEActBonusUP(), BadgeSequenceName);
}

void ActCell::ActBonusDown() {
    ShowBadge("DOWN");
    // Both badges share one sequence and its name, as only the text differs, so a reset stops
    // either.
    StartSequence(IEActBonusUP(), BadgeSequenceName);
}

// Enlarges the whole piece for 0.5 s and leaves the badge up 0.2 s longer, 0.7 s in all.
Sequence ActCell::IEActBonusUP() {
    Owner().SetScale(1.2f);
    co_await WaitSeconds(0.5);
    Owner().SetScale(1.0f);
    co_await WaitSeconds(0.2);
    if (auto* badge = txtB.TryGet()) {
        badge->Owner().SetShown(false);
    }
}

// --- view helpers

void ActCell::SetNumberText(const std::string& text) {
    if (auto* label = ActNum.TryGet()) {
        label->text = text;
    }
}

void ActCell::ShowPart(const Handle<SceneObject>& part, bool shown) {
    if (auto* object = part.TryGet()) {
        object->SetShown(shown);
    }
}

void ActCell::ShowBadge(const std::string& text) {
    if (auto* badge = txtB.TryGet()) {
        badge->text = text;
        badge->Owner().SetShown(true);
    }
}

void ActCell::StartMergePop() {
    StopSequence(MergePopSequenceName);
    StartSequence(IEMergePop(), MergePopSequenceName);
}

Sequence ActCell::IEMergePop() {
    const double startTime = FrameClock(*this);
    ShowPart(ObjMergeGlow, true);
    for (;;) {
        const double t = (FrameClock(*this) - startTime) / MergePopSeconds;
        if (t >= 1) {
            EndMergePop();
            co_return;
        }
        if (auto* animal = AniP.TryGet()) {
            // The picture starts at 1.3 times its size and shrinks evenly: after 0.125 s of 0.25
            // s, t is 0.5 and the scale 1.15. Only AniP is scaled, so the pop does not disturb the
            // badge's scaling of the piece.
            animal->SetScale(1.0f + 0.3f * static_cast<float>(1 - t));
        }
        co_await WaitFrame();
    }
}

void ActCell::EndMergePop() {
    if (auto* animal = AniP.TryGet()) {
        animal->SetScale(1.0f);
    }
    ShowPart(ObjMergeGlow, false);
}

void ActCell::ShowScoreGain(double gain, bool topRescue) {
    if (SceneObject* layer = Owner().Parent(); layer != nullptr && gain > 0) {
        // The score is spawned on the parent layer, not on the piece, so parking or hiding the
        // piece does not take it along.
        ScoreRise::Spawn(*layer, LocalPosition() + Vec2{0, 40}, gain, topRescue);
    }
}

void ActCell::PlayEffect(const std::string& clip) {
    if (auto* sound = ClsSoundManager::instance.TryGet()) {
        sound->PlaySound(clip);
    }
}
