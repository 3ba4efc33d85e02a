/*
 * Supplies the defaults of a widget that draws nothing, ignores taps and never changes by itself,
 * and derives its rectangles from the owner's placement, so a widget needs an owner before these
 * are asked.
 */
#include "platform/engine/Widget.h"

#include "platform/engine/DrawnState.h"
#include "platform/engine/SceneObject.h"

#include <algorithm>
#include <limits>

void Widget::Draw(Canvas& /*canvas*/) const {}

void Widget::OnTap(Vec2 /*canvasPoint*/) {}

bool Widget::DescribeDrawing(DrawnState& /*state*/) const { return false; }

void Widget::DescribePlacement(DrawnState& state) const {
    const SceneObject::Placement world = Owner().WorldPlacement();
    state.Add(world.position);
    state.Add(world.scale);
    state.Add(size);
}

double Widget::SecondsUntilChange(double /*now*/) const { return std::numeric_limits<double>::infinity(); }

Rect Widget::HitRect(float screenWidth) const {
    Rect rect = WorldRect();
    if (IsControl()) {
        // Both sides use the screen's width: at 1440 the minimum is 192, so a 100x250 control is
        // hit on 192x250 around the same centre.
        const float side = screenWidth * MinimumHitShare;
        rect.size = {std::max(rect.size.x, side), std::max(rect.size.y, side)};
    }
    return rect;
}

Rect Widget::WorldRect() const {
    const SceneObject::Placement world = Owner().WorldPlacement();
    return {world.position, size * world.scale};
}
