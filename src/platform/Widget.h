#pragma once
// Base of everything drawn on the canvas or tapped. A widget is centred on its object's world
// position and sized `size` times the object's world scale.

#include "platform/Component.h"
#include "platform/Rect.h"

class Canvas;

class Widget : public Component {
public:
    Vec2 size{100, 100};

    virtual void Draw(Canvas& canvas) const;
    virtual bool TakesTaps() const { return false; }
    virtual void OnTap(Vec2 canvasPoint);
    Rect WorldRect() const;
};
