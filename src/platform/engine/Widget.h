#pragma once
// Base of everything drawn on the canvas or tapped. A widget is centred on its object's world
// position and sized `size` times the object's world scale.

#include "platform/engine/Component.h"
#include "platform/engine/Rect.h"

class Canvas;
class DrawnState;

class Widget : public Component {
public:
    Vec2 size{100, 100};

    virtual void Draw(Canvas& canvas) const;
    // Writes what this frame's drawing is made from into `state` (cleared): the same state as in
    // an earlier frame must mean the same drawing on the same canvas. False: the widget cannot
    // tell, and is recorded again every frame (the base's answer, for widgets that draw nothing
    // and for any Draw without a state of its own).
    virtual bool DescribeDrawing(DrawnState& state) const;
    // Controls (buttons, toggles, sliders) take taps on at least this share of the screen's width
    // on each side around their centre, however small their art: 44 CSS px on a 360-wide phone.
    static constexpr float MinimumHitShare = 192.0F / 1440.0F;

    virtual bool TakesTaps() const { return false; }
    // Whether the widget is a control a finger aims at (its hit area grows to the minimum), not a
    // backdrop that takes taps only on its own rectangle.
    virtual bool IsControl() const { return false; }
    virtual void OnTap(Vec2 canvasPoint);
    // Seconds of frame clock until the widget looks different by itself (an animation's next
    // frame); infinity for widgets that change only when their fields do.
    virtual double SecondsUntilChange(double now) const;
    Rect WorldRect() const;
    // WorldRect, grown to the minimum hit area of a control on a screen `screenWidth` wide.
    Rect HitRect(float screenWidth) const;

protected:
    // Adds the widget's place on the canvas (world position and scale) and size.
    void DescribePlacement(DrawnState& state) const;
};
