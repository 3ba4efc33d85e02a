/*
 * Fills the widget's rectangle with one colour; a fully transparent one, the default, draws
 * nothing, whether or not the panel blocks taps.
 */
#include "platform/engine/Panel.h"

#include "platform/engine/Canvas.h"
#include "platform/engine/DrawnState.h"
#include "platform/engine/SceneObject.h"

void Panel::Draw(Canvas& canvas) const {
    if (color.a == 0) {
        return;
    }
    canvas.FillRect(WorldRect(), color, cornerRadius * Owner().WorldScale());
}

bool Panel::DescribeDrawing(DrawnState& state) const {
    DescribePlacement(state);
    state.Add(color);
    state.Add(cornerRadius);
    return true;
}
