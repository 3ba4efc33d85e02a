/*
 * Records each frame and replays it on the canvas only when it differs from the last one painted
 * or a repaint is requested.
 */
#include "platform/FramePainter.h"

#include "platform/Engine.h"

bool FramePainter::Paint(Engine& engine, Canvas& canvas, bool repaint) {
    DrawList next(canvas);
    next.Clear(background_);
    engine.Draw(next);
    if (!repaint && last_ && *last_ == next) {
        return false;
    }
    next.Replay(canvas);
    last_ = std::move(next);
    ++painted_;
    return true;
}
