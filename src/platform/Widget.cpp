#include "platform/Widget.h"

#include "platform/SceneObject.h"

void Widget::Draw(Canvas& /*canvas*/) const {}

void Widget::OnTap(Vec2 /*canvasPoint*/) {}

Rect Widget::WorldRect() const {
    const SceneObject& owner = Owner();
    return {owner.WorldPosition(), size * owner.WorldScale()};
}
