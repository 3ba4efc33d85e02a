#include "platform/engine/Widget.h"

#include "platform/engine/SceneObject.h"

#include <algorithm>
#include <limits>

void Widget::Draw(Canvas& /*canvas*/) const {}

void Widget::OnTap(Vec2 /*canvasPoint*/) {}

double Widget::SecondsUntilChange(double /*now*/) const { return std::numeric_limits<double>::infinity(); }

Rect Widget::HitRect(float screenWidth) const {
    Rect rect = WorldRect();
    if (IsControl()) {
        const float side = screenWidth * MinimumHitShare;
        rect.size = {std::max(rect.size.x, side), std::max(rect.size.y, side)};
    }
    return rect;
}

Rect Widget::WorldRect() const {
    const SceneObject& owner = Owner();
    return {owner.WorldPosition(), size * owner.WorldScale()};
}
