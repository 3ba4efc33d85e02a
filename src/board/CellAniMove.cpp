/*
 * Runs one flight as two sequences side by side: IEMoveAni sets the position from the elapsed time
 * and ends the object's life, while IEPulse only changes the scale. Build must have set the
 * picture handle before StartMove uses it.
 */
#include "board/CellAniMove.h"

#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "state/Guard.h"

void CellAniMove::Build(SceneObject& object) {
    CellAniMove& flight = object.AddComponent<CellAniMove>();
    Image& image = object.AddChild("ImgMaxAnimal").AddComponent<Image>();
    image.size = {260, 260};
    flight.ImgMaxAnimal = image.Self<Image>();
}

void CellAniMove::StartMove(std::string sprite_, Vec2 SPos, Vec2 EndPos) {
    Guarded("CellAniMove::StartMove error=", [&] {
        ImgMaxAnimal->picture = sprite_;
        StartSequence(IEMoveAni(SPos, EndPos), "IEMoveAni");
        StartSequence(IEPulse(), "IEPulse");
    });
}

Sequence CellAniMove::IEMoveAni(Vec2 SPos, Vec2 EndPos) {
    const double startTime = GetEngine().Scheduler().Now();
    for (;;) {
        const double elapsed = GetEngine().Scheduler().Now() - startTime;
        if (elapsed > FlightSeconds) {
            Owner().Destroy(); // not put on the end point first
            co_return;
        }
        // The position follows the clock, not a frame count, so slow frames do not lengthen the
        // flight: after 0.5 s it is a quarter of the way.
        Owner().SetLocalPosition(SPos + (EndPos - SPos) * static_cast<float>(elapsed / FlightSeconds));
        co_await WaitFrame();
    }
}

// Has no exit of its own; the pulsing relies on IEMoveAni destroying the object.
Sequence CellAniMove::IEPulse() {
    for (;;) {
        Owner().SetScale(0.6f);
        co_await WaitSeconds(PulseSeconds);
        Owner().SetScale(0.4f);
        co_await WaitSeconds(PulseSeconds);
    }
}
