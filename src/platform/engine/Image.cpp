/*
 * Draws a rectangle as a picture or a plain block. The rectangle is first fitted to the picture's
 * proportions, then cut to the filled share, so the share counts from the edge of the fitted
 * picture and not of the widget.
 */
#include "platform/engine/Image.h"

#include "platform/engine/Canvas.h"
#include "platform/engine/DrawnState.h"
#include "platform/engine/SceneObject.h"

#include <algorithm>

void Image::Draw(Canvas& canvas) const {
    Rect dest = WorldRect();
    const float amount = std::clamp(fillAmount, 0.0f, 1.0f);
    Rect source{{0.5f, 0.5f}, {1, 1}};
    if (!picture.empty() && preserveAspect) {
        Vec2 native = canvas.PictureSize(picture);
        if (native.x > 0 && native.y > 0) {
            // The smaller ratio keeps the whole picture inside: 200x100 in a 100x100 rectangle
            // gives min(0.5, 1) and is drawn 100x50.
            float fit = std::min(dest.size.x / native.x, dest.size.y / native.y);
            dest.size = native * fit;
        }
    }
    if (fill == Fill::LeftToRight) {
        // The edge is read before the width shrinks, and the centre then moves to keep it in
        // place. With left -100, width 200 and amount 0.25, the width becomes 50 and the centre
        // -75; the source shrinks alike, so the picture is uncovered, not squeezed.
        const float left = dest.Left();
        dest.size.x *= amount;
        dest.centre.x = left + dest.size.x / 2;
        source = {{amount / 2, 0.5f}, {amount, 1}};
    } else if (fill == Fill::BottomToTop) {
        const float bottom = dest.Bottom();
        dest.size.y *= amount;
        dest.centre.y = bottom + dest.size.y / 2;
        source = {{0.5f, amount / 2}, {1, amount}};
    }
    if (dest.size.x <= 0 || dest.size.y <= 0) {
        return;
    }
    if (picture.empty()) {
        canvas.FillRect(dest, tint, cornerRadius * Owner().WorldScale());
    } else {
        canvas.DrawPicture(picture, dest, 0, tint, source);
    }
}

bool Image::DescribeDrawing(DrawnState& state) const {
    DescribePlacement(state);
    state.SetText(picture);
    state.Add(tint);
    state.Add(fillAmount);
    state.Add(static_cast<std::uint32_t>(fill));
    state.Add(cornerRadius);
    state.Add(preserveAspect);
    return true;
}
