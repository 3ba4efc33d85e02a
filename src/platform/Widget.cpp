/*
 * Defaults for widgets that draw nothing, ignore taps and never change by themselves, plus the
 * placement derived from the owner's world transform.
 */
#include "platform/engine/Widget.h"

#include "platform/engine/SceneObject.h"

#include <limits>

void Widget::Draw(Canvas& /*canvas*/) const {}

void Widget::OnTap(Vec2 /*canvasPoint*/) {}

double Widget::SecondsUntilChange(double /*now*/) const { return std::numeric_limits<double>::infinity(); }

Rect Widget::WorldRect() const {
    const SceneObject& owner = Owner();
    return {owner.WorldPosition(), size * owner.WorldScale()};
}
