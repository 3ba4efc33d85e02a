#pragma once
// What widgets draw on: the virtual phone screen in canvas coordinates (origin at the centre,
// y up, one unit per virtual pixel). The SDL back-end implements it for the window and for
// offscreen surfaces; tests use a recording or measuring fake.

#include "platform/engine/Color.h"
#include "platform/engine/Rect.h"
#include "platform/engine/Vec2.h"

#include <atomic>
#include <cstdint>
#include <string_view>

class Canvas {
public:
    virtual ~Canvas() = default;

    virtual Vec2 Size() const = 0;
    virtual void Clear(Color color) = 0;
    virtual void FillRect(const Rect& rect, Color color, float cornerRadius) = 0;
    // Draws the part `source` (fractions 0..1 of the picture, y up) of a named picture into `dest`.
    virtual void DrawPicture(std::string_view picture, const Rect& dest, float rotationDegrees, Color tint,
                             const Rect& source) = 0;
    // Size of a picture in its own pixels; zero when unknown.
    virtual Vec2 PictureSize(std::string_view picture) const = 0;
    virtual float MeasureText(std::string_view utf8, float fontSize) const = 0;
    virtual float LineHeight(float fontSize) const = 0;
    // One line of text whose top-left corner is at `topLeft`.
    virtual void DrawText(std::string_view utf8, Vec2 topLeft, float fontSize, Color color) = 0;
    // DrawText for a line its caller measured on this canvas already (`width`, MeasureText's).
    virtual void DrawMeasuredText(std::string_view utf8, Vec2 topLeft, float fontSize, Color color, float /*width*/) {
        DrawText(utf8, topLeft, fontSize, color);
    }
    // Limits drawing to `rect` (whole canvas pixels) until called with nullptr; Clear is not limited.
    // Canvases that cannot clip ignore it (their users then draw whole frames only).
    virtual void SetClip(const Rect* /*rect*/) {}
    // Whether a clip on whole canvas pixels limits drawing to exactly those pixels. A scaled
    // target rounds each clip to its own pixels, so that two clips side by side may leave a line
    // between them: drawing a fill in clipped pieces is then not the same as drawing it whole.
    virtual bool ClipsExactly() const { return true; }
    // Whether a picture or text line drawn under a clip gives, inside it, the same pixels as drawn
    // whole. A renderer that works out a cut picture's sampling anew for the part left (SDL's
    // software renderer) does not: a partly redrawn frame then redraws cut pictures whole.
    virtual bool CutsPicturesExactly() const { return false; }
    // Names this canvas's measures (text widths, line heights, picture sizes), which never change
    // in its life (a canvas with other measures is another canvas): what widgets laid out on a
    // canvas of the same key they may keep.
    virtual std::uint64_t MeasuresKey() const { return measuresKey_; }

private:
    static std::uint64_t NextMeasuresKey() {
        static std::atomic<std::uint64_t> last{0};
        return ++last;
    }
    std::uint64_t measuresKey_ = NextMeasuresKey();
};
