#include "app/FrameStep.h"

#include "platform/engine/Engine.h"
#include "platform/sdl/SdlEventRouter.h"

FrameStep::FrameStep(Engine& engine, SdlEventRouter& router, Target target, Input input, Color bars, double now)
    : engine_(engine), router_(router), target_(std::move(target)), input_(std::move(input)), clock_(now),
      painter_(bars, target_.keepsPixels()) {}

FrameStep::Outcome FrameStep::Run(double frameStart, double slept) {
    router_.BeginFrame();
    input_.pump(router_);
    if (input_.extra) {
        input_.extra();
    }
    if (input_.quitRequested()) {
        router_.Quit();
    }
    if (router_.QuitReceived()) {
        return Outcome::Quit;
    }
    if (router_.Paused()) {
        return Outcome::Paused;
    }
    // The time away in the background never counts; what the target showed may be gone.
    const bool resumed = router_.TakeResumed();
    if (resumed) {
        clock_.Restart(frameStart);
        slept = 0;
    }
    engine_.RunFrame(clock_.Tick(frameStart, slept));
    const bool repaint = router_.TakeRepaint();
    if (repaint) { // a resize may change whether the target can redraw parts alone
        painter_.SetTargetKeepsPixels(target_.keepsPixels());
    }
    if (!painter_.Paint(engine_, target_.canvas(), repaint || resumed)) {
        return Outcome::Unchanged;
    }
    target_.present();
    return Outcome::Presented;
}
