#pragma once
// Draws the engine's scene only where it looks different. The frame is kept as a DrawList, each
// shown widget's commands in a run of their own. While the scene's shape stays the same, a frame
// asks each widget for its drawn state (Widget::DescribeDrawing) and records again only those
// whose state changed (and those that cannot tell); the changed widgets' old and new commands are
// where the frame differs. Otherwise (a new shape, a repaint) the whole frame is recorded and
// compared with the last one drawn. An unchanged frame is not drawn (nor presented); on a target
// that keeps its pixels between frames (SDL's software renderer, the page's WebGL canvas) a
// changed one is redrawn only inside the rectangles where commands came or went, clipped, when
// that is less than about half the screen; otherwise, or when the window asks for it (exposed,
// resized), the whole frame is drawn. The app's window loop uses it, so that a settled screen
// costs no drawing and an animal's step redraws only the animal.

#include "platform/engine/Color.h"
#include "platform/engine/DrawList.h"
#include "platform/engine/DrawnState.h"
#include "platform/engine/Rect.h"

#include <cstdint>
#include <optional>
#include <vector>

class Canvas;
class Engine;
class Widget;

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

    // The rectangles where two recordings can differ, merged and snapped to whole pixels, and
    // grown until no picture or text line is cut when `wholePictures` (Canvas::CutsPicturesExactly);
    // nullopt when they differ in more than that (a changed order, a cleared screen) or in more
    // than `largest` of the canvas's area.
    static std::optional<std::vector<Rect>> Damage(const DrawList& before, const DrawList& after, Vec2 canvasSize,
                                                   float largest, bool wholePictures = true);

private:
    // One shown widget: where its commands are in the kept frame, and the state they were drawn from.
    struct Entry {
        Widget* widget = nullptr;
        std::size_t first = 0;
        std::size_t count = 0;
        bool described = false; // the widget told its state
        DrawnState state;
    };
    // Records every shown widget into `frame` after the background, noting each one's commands.
    void RecordWhole(Engine& engine, DrawList& frame, std::vector<Entry>& entries);
    // Whether the kept frame was recorded from the same widgets on the same canvas.
    bool SameWidgets(const std::vector<Widget*>& widgets, const Canvas& canvas) const;
    // Records again the widgets whose state changed and puts their commands into the kept frame;
    // returns the bounds of the commands that went and came, or nullopt when a clear is among them.
    std::optional<std::vector<Rect>> RecordChanges(Engine& engine, const Canvas& canvas);
    void Draw(Canvas& canvas, std::optional<std::vector<Rect>> parts);

    Color background_;
    bool keepsPixels_;
    std::optional<DrawList> last_;
    std::vector<Entry> entries_;
    std::uint64_t shape_ = 0;
    std::uint64_t measures_ = 0;
    Vec2 size_;
    DrawnState now_; // the state being asked, reused
    std::vector<Rect> damage_;
    std::uint64_t painted_ = 0;
};
