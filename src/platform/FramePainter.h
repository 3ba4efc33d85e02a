#pragma once
// Draws the engine's scene only when it looks different: each frame is recorded into a
// DrawList first and drawn on the real canvas (to be presented) only when the recording differs
// from the last one drawn there, or when the window asks for a repaint (exposed, resized). The
// app's window loop uses it, so that a settled screen costs no drawing and no presenting.

#include "platform/Color.h"
#include "platform/DrawList.h"

#include <cstdint>
#include <optional>

class Canvas;
class Engine;

class FramePainter {
public:
    explicit FramePainter(Color background) : background_(background) {}

    // Records the scene; draws it on `canvas` and returns true when it differs from the last frame
    // drawn or `repaint` is set. Nothing is drawn on `canvas` when it returns false.
    bool Paint(Engine& engine, Canvas& canvas, bool repaint);
    std::uint64_t PaintedFrames() const { return painted_; }

private:
    Color background_;
    std::optional<DrawList> last_;
    std::uint64_t painted_ = 0;
};
