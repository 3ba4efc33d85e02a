/*
 * Fills the panel's rectangle, corners scaled with its owner; zero alpha draws nothing.
 */
#include "platform/Panel.h"

#include "platform/Canvas.h"
#include "platform/SceneObject.h"

void Panel::Draw(Canvas& canvas) const {
    if (color.a == 0) {
        return;
    }
    canvas.FillRect(WorldRect(), color, cornerRadius * Owner().WorldScale());
}
