#pragma once
// A value between a minimum and a maximum with a change notification. A 0..1 whole-number
// slider is a switch: a tap flips it; otherwise a tap sets the value under the finger.

#include "platform/engine/Widget.h"

#include <functional>

class Slider : public Widget {
public:
    std::function<void(float)> onValueChanged;
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;

    float Value() const { return value_; }
    void SetValue(float value);
    void SetValueWithoutNotify(float value);

    bool TakesTaps() const override { return true; }

    bool IsControl() const override { return true; }
    void OnTap(Vec2 canvasPoint) override;

private:
    float Clamp(float value) const;
    float value_ = 0;
};
