#pragma once
// Maps canvas coordinates (origin at the centre, y up, one unit per virtual pixel) to the
// pixels of a render target (origin at the top-left corner, y down) and back. The window and
// the offscreen back-end draw through it; with a render target of the virtual screen's own size
// it is a pure change of origin and direction.

#include "platform/engine/Rect.h"
#include "platform/engine/Vec2.h"

// A rectangle in target pixels: top-left corner and size, y down.
struct PixelRect {
    float x = 0;
    float y = 0;
    float w = 0;
    float h = 0;
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

class CanvasTransform {
public:
    CanvasTransform(Vec2 canvasSize, Vec2 targetSize)
        : canvasSize_(canvasSize), targetSize_(targetSize), scale_{canvasSize.x > 0 ? targetSize.x / canvasSize.x : 1,
                                                                   canvasSize.y > 0 ? targetSize.y / canvasSize.y : 1} {
    }

    Vec2 CanvasSize() const { return canvasSize_; }
    Vec2 TargetSize() const { return targetSize_; }
    Vec2 Scale() const { return scale_; }

    Vec2 ToPixels(Vec2 p) const { return {(p.x + canvasSize_.x / 2) * scale_.x, (canvasSize_.y / 2 - p.y) * scale_.y}; }
    Vec2 ToCanvas(Vec2 pixel) const {
        return {pixel.x / scale_.x - canvasSize_.x / 2, canvasSize_.y / 2 - pixel.y / scale_.y};
    }
    PixelRect RectToPixels(const Rect& r) const {
        const Vec2 topLeft = ToPixels({r.Left(), r.Top()});
        return {topLeft.x, topLeft.y, r.size.x * scale_.x, r.size.y * scale_.y};
    }
    // A length along x (font sizes, corner radii), in target pixels.
    float LengthToPixels(float length) const { return length * scale_.x; }

private:
    Vec2 canvasSize_;
    Vec2 targetSize_;
    Vec2 scale_;
};
