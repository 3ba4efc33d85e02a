#pragma once
// Draws the engine's scene only where it looks different: each frame is recorded into a
// DrawList first and compared with the last one drawn. An unchanged frame is not drawn (nor
// presented); on a target that keeps its pixels between frames (SDL's software renderer) a
// changed one is redrawn only inside the rectangles where commands came or went, clipped, when
// that is less than about half the screen; otherwise, or when the window asks for it (exposed,
// resized), the whole frame is drawn. The app's window loop uses it, so that a settled screen
// costs no drawing and an animal's step redraws only the animal.

#include "platform/engine/Color.h"
#include "platform/engine/DrawList.h"
#include "platform/engine/Rect.h"

#include <cstdint>
#include <optional>
#include <vector>

class Canvas;
class Engine;

class FramePainter {
public:
    // `targetKeepsPixels`: the canvas still shows the last frame drawn when the next one begins.
    explicit FramePainter(Color background, bool targetKeepsPixels = false)
        : background_(background), keepsPixels_(targetKeepsPixels) {}

    // Records the scene; draws it on `canvas` and returns true when it differs from the last frame
    // drawn or `repaint` is set. Nothing is drawn on `canvas` when it returns false.
    bool Paint(Engine& engine, Canvas& canvas, bool repaint);
    // Whether the target keeps its pixels from now on (it may change with the window's size).
    void SetTargetKeepsPixels(bool keeps) { keepsPixels_ = keeps; }
    std::uint64_t PaintedFrames() const { return painted_; }
    // The rectangles redrawn by the last Paint that drew part of the frame; empty after a whole one.
    const std::vector<Rect>& LastDamage() const { return damage_; }

    // The rectangles where two recordings can differ, merged and snapped to whole pixels; nullopt
    // when they differ in more than that (a changed order, a cleared screen) or in more than
    // `largest` of the canvas's area.
    static std::optional<std::vector<Rect>> Damage(const DrawList& before, const DrawList& after, Vec2 canvasSize,
                                                   float largest);

private:
    Color background_;
    bool keepsPixels_;
    std::optional<DrawList> last_;
    std::vector<Rect> damage_;
    std::uint64_t painted_ = 0;
};
