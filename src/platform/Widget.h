#pragma once
// Base of everything drawn on the canvas or tapped. A widget is centred on its object's world
// position and sized `size` times the object's world scale.

#include "platform/engine/Component.h"
#include "platform/engine/Rect.h"

class Canvas;

class Widget : public Component {
public:
    Vec2 size{100, 100};

    virtual void Draw(Canvas& canvas) const;
    virtual bool TakesTaps() const { return false; }
    virtual void OnTap(Vec2 canvasPoint);
    // Seconds of frame clock until the widget looks different by itself (an animation's next
    // frame); infinity for widgets that change only when their fields do.
    virtual double SecondsUntilChange(double now) const;
    Rect WorldRect() const;
};
